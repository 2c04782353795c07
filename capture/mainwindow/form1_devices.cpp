// TForm1: the left tool bar's device panels (camera and turntable) and the window's reactions to the
// cameras, the turntable and the camera arm.
#include "mainwindow/form1.h"

#include "camera/camera.h"
#include "camera/camera_event.h"
#include "camera/camera_manager.h"
#include "camera/canon/canon_camera_detector.h"
#include "camera/nikon/nikon_camera_detector.h"
#include "camera/simulated/mock_camera_detector.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/message_box.h"
#include "core/resource_strings.h"
#include "core/ui_model.h"
#include "core/uievents.h"
#include "imageview/image_view.h"
#include "imageview/image_view_widget.h"
#include "imageview/undo_redo.h"
#include "look/components.h"
#include "look/bgra_controls.h"
#include "look/custom_drawn_buttons.h"
#include "look/custom_drawn_check_boxes.h"
#include "look/please_wait_form.h"
#include "look/standard_controls.h"
#include "look/take_sample_picture_form.h"
#include "mainwindow/arm_panel.h"
#include "mainwindow/camera_panel.h"
#include "mainwindow/camera_tabs.h"
#include "mainwindow/camera_ui_listener.h"
#include "mainwindow/error_panel.h"
#include "mainwindow/lights_panel.h"
#include "mainwindow/lights_standby.h"
#include "mainwindow/live_view_overlays.h"
#include "mainwindow/main_actions.h"
#include "mainwindow/picture_taking.h"
#include "mainwindow/preset_record.h"
#include "mainwindow/presets_panel.h"
#include "mainwindow/remove_background_tool.h"
#include "mainwindow/program_panel.h"
#include "mainwindow/arrow_edit.h"
#include "mainwindow/text_watermark_tool_panel.h"
#include "mainwindow/theme_colors.h"
#include "mainwindow/tool_image.h"
#include "mainwindow/tool_switcher.h"
#include "mainwindow/turntable_panel.h"
#include "platform/platform.h"
#include "platform/platform_detector.h"
#include "platform/platform_events.h"
#include "programs/background_removal_runner.h"
#include "programs/preset_details.h"
#include "programs/ui/clipora_toolbar_forms.h"
#include "programs/ui/super_focus_toolbar_form.h"
#include "publish/ui/video_creator_form.h"
#include "toolbars/adjust_colors_tool_bar_form.h"
#include "toolbars/tool_bar_controls.h"
#include "platform/platform_manager.h"
#include "platform/platform_runtime.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTextBrowser>
#include <QTimer>

namespace {

constexpr TResourceString rsCameraMode{"mainunit.rscameramode", "Camera mode: %s"};

constexpr TResourceString rsCameraDisconnected{
    "mainunit.rscameradisconnected",
    "Camera disconnected!\r\nPlease stop your presentation by clicking red \"stop\" button or continue by "
    "clicking green \"play\" button"};
constexpr TResourceString rsCameraDisconnectedCaption{"mainunit.rscameradisconnectedcaption",
                                                      "CAUTION! Camera disconnected"};
constexpr TResourceString rsMulticameraWarning{
    "mainunit.rsmulticamerawarning",
    "You have Live View (PreEdit) operations active.\r\nThese operations are not visible in All Camera view, but "
    "will be applied to the taken pictures.\r\n\r\nIMPORTANT: Crop and Resize operations work properly ONLY if "
    "picture dimensions are the same for all cameras."};
constexpr TResourceString rsMulticamera{"mainunit.rsmulticamera", "Multicamera"};
constexpr TResourceString rsCameraVideoMode{
    "mainunit.rscameravideomode",
    "Current camera mode is set to Video. For taking pictures, Manual mode is recommended."};
constexpr TResourceString rsCameraModeNotManual{"mainunit.rscameramodenotmanual",
                                                "Current camera mode is set to %s. Please change it to Manual!"};
constexpr TResourceString rsNoCameraForFunction{"mainunit.rsnocameraforfunction",
                                                "This function is not available. Please connect Camera first."};
constexpr TResourceString rsCameraError{"mainunit.rscameraerror", "Camera Error"};
constexpr TResourceString rsSeriesStoppedTurntableGone{
    "mainunit.rsseriesstoppedturntablegone",
    "The turntable was disconnected: the series has stopped. The pictures taken are kept."};
constexpr TResourceString rsSecondBackgroundRemovalOffTurntableGone{
    "mainunit.rssecondbackgroundremovaloffturntablegone",
    "The turntable was disconnected: Background Removal (CLIPORA) is switched off."};
constexpr TResourceString rsBatteryLevel{"mainunit.rsbatterylevel", "Battery level"};
constexpr TResourceString rsDetecting{"mainunit.rsdetecting", "Detecting Camera and Platform..."};
constexpr TResourceString rsDetectingHint{"mainunit.rsdetectinghint",
                                          "if the device is not detected:\r\nunplug it, restart, plug back and retry"};

} // namespace

void TForm1::BuildPanels() {
    TUIModel& model = devices_.Model;
    tools_ = std::make_unique<TToolSwitcher>(model, pnlLeftToolsContainer_, pnlRightToolsContainer_, pnlLeftToolbar_,
                                             pnlRightToolbar_);
    cameraPanel_ = std::make_unique<TCameraPanel>(pnlLeftToolbar_, devices_, currentPreset_.get());
    turntablePanel_ = std::make_unique<TTurntablePanel>(pnlLeftToolbar_, devices_, currentPreset_.get());
    TToolSwitcher::TTool& camera =
        tools_->AddTool("imgCameraTool", "pnlCameraTool", true, cameraPanel_->CameraControlPanel, tr("Camera"));
    camera.LeftMode = 1;
    TToolSwitcher::TTool& platform = tools_->AddTool("imgPlatformTool", "pnlPlatformTool", true,
                                                     turntablePanel_->PlatformControlPanel, tr("Platform"));
    platform.LeftMode = 2;
    TToolSwitcher::TTool& info = tools_->AddTool("imgInfoTool", "pnlInfoTool", true, nullptr, tr("Information"));
    info.Information = true;
    tools_->OnShowInformation = [this] { ShowHtmlInfo(); };
    pnlDetectTool_ = MakePanel(pnlLeftToolsContainer_, "pnlDetectTool", true, 0, 4);
    imgDetect_ = new TToolImage(pnlDetectTool_, "imgDetect");
    imgDetect_->setFixedSize(40, 40);
    imgDetect_->setToolTip(tr("Detect camera and platform"));
    imgDetect_->ShowPicture("imgDetect");
    AddToParentLayout(imgDetect_);
    imgDetect_->OnMouseDown = [this](TToolImage*, Qt::MouseButton, Qt::KeyboardModifiers modifiers) {
        imgDetectClick(modifiers & Qt::ShiftModifier);
    };
    pnlDetectTool_->hide();
    static_cast<QBoxLayout*>(pnlLeftToolsContainer_->layout())->addStretch(1);
    imgPlatformActive_ = MakeActiveIndicator(platform.ToolPanel, "imgPlatformActive");
    cameraPanel_->imgCameraActive->ShowPicture("DeviceInactive");

    overlays_ = std::make_unique<TLiveViewOverlays>(PanelVyxImage_, imageViewWidget_, ImageView(),
                                                    *imageOperations_, devices_);
    overlays_->OnStatusRefresh = [this] { UpdateStatusLine(); };
    overlays_->KeepAbove = {htmlViewer_, errorPanel_};
    imageViewWidget_->OnCanvasPaint = [this](QPainter& painter) { overlays_->PictureViewAfterPaint(painter); };
    BuildPictureBrowser();
    pictureTaking_ = std::make_unique<TPictureTaking>(devices_, ImageView(), *imageOperations_, *imageProcessor_);
    pictureTaking_->OnTakePictureControlsEnabled = [this](bool enabled) { SetTakePictureControlsEnabled(enabled); };
    overlays_->OnTakePicture = [this] { actions_->Execute("actTakePicture"); };
    cameraPanel_->imgTakePictureTool->OnClick = [this](TImage*) {
        devices_.Cameras.SendEvent(std::make_unique<TCameraEvent>(CEV_TAKE_PICTURE));
    };
    cameraPanel_->OnAllLightsOff = [this] { turntablePanel_->Lights().AllLightsOff(); };
    cameraPanel_->OnResetColorAdjustment = [this] { adjustToolbar_->ResetTool(); };
    turntablePanel_->OpenPlatformTool = [this] {
        if (!turntablePanel_->PlatformControlPanel->isVisible()) {
            tools_->ActivateTool(tools_->FindTool("imgPlatformTool")->Icon, false);
        }
    };
    turntablePanel_->OnPlatformActive = [this](bool connected) {
        if (TPlatform* platform = devices_.Platforms.ConnectedPlatform(); connected && platform) {
            presetsPanel_->SelectPlatformFamilyGroup(platform->GetPlatformFamily());
        }
        if (standby_) {
            standby_->SetTurntableConnected(connected);
        }
        SetIndicatorActive(imgPlatformActive_, connected);
    };
    turntablePanel_->OnHideDetectTool = [this] { pnlDetectTool_->hide(); };
    turntablePanel_->OnAbortBackgroundRemoval = [this] {
        if (backgroundRemoval_) {
            backgroundRemoval_->Abort();
        }
    };
    TProgramPanel& program = turntablePanel_->Program();
    program.BasePictureFolder = [this] {
        return TPictureTaking::ResolveBasePictureFolder(devices_.Model.ApplicationPicturesPath());
    };
    program.OnResetBackgroundRemoval = [this] {
        if (backgroundRemoval_) {
            backgroundRemoval_->Reset();
        }
    };
    program.StartDialog = [](QWidget* owner, TStartSeriesRequest& request) {
        return ShowStartProgramDialog(owner, request);
    };
    currentPreset_->AddFieldHandler([this](const std::string& field) {
        if (field == "PlatformLights") {
            turntablePanel_->Lights().ApplyLightsText(currentPreset_->FieldText(field));
        } else {
            cameraPanel_->CurrentPresetFieldChange(field);
        }
    });
    WireDeviceHandlers();
}

void TForm1::WireDeviceHandlers() {
    TUIModel& model = devices_.Model;
    TCameraPanel& camera = *cameraPanel_;
    TTurntablePanel& turntable = *turntablePanel_;
    TProgramPanel& program = turntable.Program();
    TArmPanel& arm = turntable.Arm();
    TLightsPanel& lights = turntable.Lights();

    // Cameras.
    Assign(model.OnCameraConnected, [this](TUIModel&, const TCameraConnected& c) { UIModelCameraConnected(c); });
    Assign(model.OnCameraDisconnected, [this](TUIModel&, const TCameraConnected& c) { UIModelCameraDisconnected(c); });
    Assign(model.OnCameraModeChange, [this](TUIModel&) { UIModelCameraModeChange(); });
    Assign(model.OnLiveView, [this](TUIModel&, std::int32_t port) { overlays_->UIModelLiveView(port); });
    Assign(model.OnLiveViewSpeedChange, [this](TUIModel& m) {
        devices_.Cameras.SendEvent(TCameraEvent::CreateWithParam(CEV_SET_LIVE_VIEW_SPEED, m.LiveViewSpeed()));
    });
    Assign(model.OnLiveViewRotationChange, [this](TUIModel&) {
        devices_.Cameras.UIEventManager().DispatchEvent(std::make_unique<TResetImageDimensionUIEvent>(nullptr));
        update();
    });
    Assign(model.OnCameraMultiFocusChange, [this](TUIModel& m, std::int32_t) {
        devices_.Cameras.SendEvent(std::make_unique<TCameraSetExtraParamsEvent>(
            TCameraExtraParams{m.CameraMultiFocusStepSize(), m.CameraMultiFocusStepDelay()}));
    });
    Assign(model.OnAutoFocusStatusChange, [this](TUIModel&) { overlays_->UIModelAutoFocusStatusChange(); });
    Assign(model.OnZoomDragEnd, [this](TUIModel&) { overlays_->UIModelZoomDragEnd(); });
    Assign(model.OnShowLVOverlayControlsChange, [this](TUIModel&) { overlays_->UIModelShowLVOverlayControlsChange(); });
    Assign(model.OnCameraZoomedChange, [](TUIModel& m) { m.LiveViewZoomed = m.CameraZoomed(); });
    Assign(model.OnCameraCommandError1, [this](TUIModel&, const TCameraCommandResult& r) {
        // A shot that failed would leave a series waiting for it for ever.
        StopRunningPrograms();
        const TMessageBoxText box = TakePictureErrorMessage(r);
        AppMessageBox(box.Text, box.Caption, MB_ICONEXCLAMATION, true);
    });
    Assign(model.OnCameraCommandError3, model.OnCameraCommandError1);
    Assign(model.OnCameraCommandError2, [](TUIModel&, const TCameraCommandResult&) {});
    Assign(model.OnCameraCommandError, [this](TUIModel&, const TCameraCommandResult& r) {
        StopRunningPrograms();
        if (videoCreator_) {
            videoCreator_->CameraError(r);
            return;
        }
        ShowErrorPanel(QString::fromStdString(CameraCommandErrorMessage(r)), TErrorPanel::KindWarning);
    });
    cameraPanel_->cbShowHideLVOverlayControls->OnChange = [this](TCDButtonControl*) {
        devices_.Model.SetShowLVOverlayControls(cameraPanel_->cbShowHideLVOverlayControls->GetChecked());
    };

    // The value lists.
    auto portList = [this, &camera](QComboBox* list, const TPropertyList& (TUIModel::*get)(std::int32_t) const) {
        return [this, &camera, list, get](TUIModel& m, std::int32_t port) {
            if (port == devices_.Cameras.GetCurrentCameraPortNumber()) {
                camera.ListChange(list, (m.*get)(port));
            }
        };
    };
    auto portValue = [this, &camera](QComboBox* list, std::int32_t (TUIModel::*get)(std::int32_t) const,
                                     const char* field) {
        return WhileAlive<TUIModel&, std::int32_t>([this, &camera, list, get, field](TUIModel& m, std::int32_t port) {
            if (port == devices_.Cameras.GetCurrentCameraPortNumber()) {
                camera.ValueChange(list, (m.*get)(port), field);
            }
        });
    };
    Assign(model.OnShutterSpeedListChange, portList(camera.cbShutterSpeed, &TUIModel::GetShutterSpeedList));
    Assign(model.OnApertureListChange, portList(camera.cbApertureValue, &TUIModel::GetApertureList));
    Assign(model.OnISOSpeedListChange, portList(camera.cbISOSpeed, &TUIModel::GetISOSpeedList));
    model.OnShutterSpeedIndexChange.Add(
        portValue(camera.cbShutterSpeed, &TUIModel::GetShutterSpeedIndex, TCameraPanel::ShutterSpeedField));
    model.OnApertureIndexChange.Add(
        portValue(camera.cbApertureValue, &TUIModel::GetApertureIndex, TCameraPanel::ApertureField));
    model.OnISOSpeedIndexChange.Add(
        portValue(camera.cbISOSpeed, &TUIModel::GetISOSpeedIndex, TCameraPanel::ISOSpeedField));
    Assign(model.OnImageSizeListChange, [&camera](TUIModel& m) { camera.ListChange(camera.cbImageSize, m.ImageSizeList()); });
    Assign(model.OnImageQualityListChange,
           [&camera](TUIModel& m) { camera.ListChange(camera.cbImageQuality, m.ImageQualityList()); });
    Assign(model.OnWhiteBalanceProgramListChange, [&camera](TUIModel& m) {
        camera.ListChange(camera.cbWhiteBalanceProgramList, m.WhiteBalanceProgramList());
    });
    Assign(model.OnImageSizeIndexChange, [&camera](TUIModel& m) {
        camera.ValueChange(camera.cbImageSize, m.ImageSizeIndex(), TCameraPanel::ImageSizeField);
    });
    Assign(model.OnImageQualityIndexChange, [&camera](TUIModel& m) {
        camera.ValueChange(camera.cbImageQuality, m.ImageQualityIndex(), TCameraPanel::ImageQualityField);
    });
    Assign(model.OnWhiteBalanceProgramIndexChange, [&camera](TUIModel& m) {
        camera.ValueChange(camera.cbWhiteBalanceProgramList, m.WhiteBalanceProgramIndex(),
                           TCameraPanel::WhiteBalanceProgramField);
    });
    Assign(model.OnWhiteBalanceShiftChange,
           [&camera](TUIModel&, const TCameraWhiteBalanceShift& shift) { camera.UIModelWhiteBalanceShiftChange(shift); });

    // Capture modes.
    model.OnBusyChange.Add(WhileAlive<TUIModel&>([this](TUIModel&) { pictureTaking_->UIModelBusyChange(); }));
    Assign(model.OnBeforeMaskAndPictureModeChange,
           [this](TUIModel&) { pictureTaking_->UIModelBeforeMaskAndPictureModeChange(); });
    Assign(model.OnMaskAndPictureModeChange, [this](TUIModel&) {
        pictureTaking_->UIModelMaskAndPictureModeChange();
        UpdateCaptureModeIndicators();
    });
    Assign(model.OnBackgroundRemovalChange, [this](TUIModel&) {
        pictureTaking_->UIModelBackgroundRemovalChange();
        UpdateCaptureModeIndicators();
    });
    // The restored settings fire these before the toolbars exist.
    Assign(model.OnBackgroundRemovalParamsChange, [this](TUIModel&) {
        if (cliporaNewForm_) {
            cliporaNewForm_->LoadSettings();
        }
    });
    Assign(model.OnSuperFocusActiveChange, [this](TUIModel&) { UpdateCaptureModeIndicators(); });

    // Turntable.
    Assign(model.OnPlatformConnected, [this, &turntable, &camera](TUIModel&) {
        turntable.UIModelPlatformConnected();
        (void)camera;
        Actions().Find("actPlatformCalibration")->setEnabled(true);
    });
    Assign(model.OnPlatformDisconnected, [this, &turntable](TUIModel& m) {
        // A series whose turntable went never reports its end: the window leaves its running state here.
        const bool seriesStopped = m.PlatformProgramRunning();
        if (seriesStopped) {
            m.SetPlatformProgramSerieRunning(false);
            m.SetPlatformProgramRunning(false);
            m.AfterProgram = true;
            PlatformProgramEnded();
            ShowErrorPanel(QString::fromStdString(rsSeriesStoppedTurntableGone.Text()),
                           TErrorPanel::KindError);
        }
        // The second tool counts its shots by the turntable's lights: without one the camera would never
        // stop shooting.
        if (m.BackgroundRemoval() && m.BackgroundRemovalType() == brtNew) {
            m.SetBackgroundRemoval(false);
            const QString stopped = seriesStopped ? ErrorPanel().lblErrorMessage()->text() + "\n" : QString();
            ShowErrorPanel(stopped + QString::fromStdString(rsSecondBackgroundRemovalOffTurntableGone.Text()),
                           TErrorPanel::KindError);
        }
        if (currentPreset_->HasField("PlatformLights")) {
            m.SetPlatformLightsState(currentPreset_->FieldText("PlatformLights"));
        }
        turntable.UIModelPlatformDisconnected();
        Actions().Find("actPlatformCalibration")->setEnabled(false);
    });
    Assign(model.OnPlatformStepsChange, [&program](TUIModel&) { program.UIModelPlatformStepsChange(); });
    Assign(model.OnPlatformWorkAngleChange, [&program](TUIModel&) { program.UIModelPlatformWorkAngleChange(); });
    Assign(model.OnPlatformProgramSeriesChange, [&program](TUIModel&) { program.UIModelPlatformProgramSeriesChange(); });
    Assign(model.OnPlatformProgramRunningChange, [](TUIModel&) {});
    Assign(model.OnPlatformProgramSerieEndedChange,
           [&program](TUIModel&) { program.UIModelPlatformProgramSerieEndedChange(); });
    Assign(model.OnPlatformProgramSerieRunningChange,
           [&program](TUIModel&) { program.UIModelPlatformProgramSerieRunningChange(); });
    Assign(model.OnPlatformFreeRotationChange, [&program, &turntable](TUIModel&) {
        program.UIModelPlatformFreeRotationChange();
        (void)turntable;
    });
    Assign(model.OnUpdateLightStatus, [&lights](TUIModel&, TPlatformLight* light) { lights.UIModelUpdateLightStatus(light); });
    Assign(model.OnAllLightsTurnedOff, [&lights](TUIModel&) { lights.UIModelAllLightsTurnedOff(); });
    Assign(model.OnAllLightsTurnedOn100Percent, [&lights](TUIModel&) { lights.UIModelAllLightsTurnedOn100Percent(); });
    Assign(model.OnPlatformCommandError,
           [&turntable](TUIModel&, const TPlatformCommandResult& r) { turntable.UIModelPlatformCommandError(r); });
    Assign(model.OnLaserCenteringChange, [&turntable](TUIModel&) { turntable.UIModelLaserCenteringChange(); });
    Assign(model.OnPlatformCalibrationDone, [&turntable](TUIModel&) { turntable.UIModelPlatformCalibrationDone(); });

    // Camera arm.
    Assign(model.OnArmConnected, [&arm](TUIModel&) { arm.UIModelArmConnected(); });
    Assign(model.OnArmDisconnected, [&arm](TUIModel&) { arm.UIModelArmDisconnected(); });
    Assign(model.OnArmAngleChange, [&arm](TUIModel&) { arm.UIModelArmAngleChange(); });
    Assign(model.OnArmHeightChange, [&arm](TUIModel&) { arm.UIModelArmHeightChange(); });
    Assign(model.OnArmAngularStateChange, [&arm](TUIModel&) { arm.UIModelArmAngularStateChange(); });
    Assign(model.OnArmVerticalStateChange, [&arm](TUIModel&) { arm.UIModelArmVerticalStateChange(); });

    // The picture view's mouse.
    TVyxBGRAImageManipulation& view = ImageView();
    view.OnMouseDown = [this](TVyxBGRAImageManipulation&, TMouseButton button, TShiftState, int x, int y) {
        ViewMouseDown(button, x, y);
    };
    view.OnMouseMove = [this](TVyxBGRAImageManipulation&, TShiftState, int x, int y) { ViewMouseMove(x, y); };
    view.OnMouseUp = [this](TVyxBGRAImageManipulation&, TMouseButton button, TShiftState, int x, int y) {
        ViewMouseUp(button, x, y);
    };
}

void TForm1::ViewMouseDown(int button, int x, int y) {
    if (button == mbLeft) {
        devices_.Model.SetMouseDownPoint(TPoint{x, y});
        overlays_->LeftButtonDown = true;
        if (removeBackgroundTool_) {
            removeBackgroundTool_->ViewMouseDown(x, y, QApplication::keyboardModifiers() & Qt::ShiftModifier);
        }
    }
    overlays_->MousePosition = TPoint{x, y};
}

void TForm1::ViewMouseMove(int x, int y) {
    overlays_->MousePosition = TPoint{x, y};
    if (overlays_->LeftButtonDown) {
        imageViewWidget_->update();
    }
}

void TForm1::ViewMouseUp(int button, int x, int y) {
    overlays_->MousePosition = TPoint{x, y};
    if (button == mbLeft) {
        overlays_->LeftButtonDown = false;
        if (devices_.Model.ZoomDragging()) {
            devices_.Model.SetZoomDragging(false);
        }
    }
}

void TForm1::SetTakePictureControlsEnabled(bool enabled) {
    overlays_->SetTakePictureEnabled(enabled);
    cliporaForm_->_chbClipora->setEnabled(enabled);
    cameraTabs_->setEnabled(enabled);
}

void TForm1::SetProgramControlsForCamera(bool cameraConnected) {
    TProgramPanel& program = turntablePanel_->Program();
    const bool turntable = devices_.Platforms.IsConnected();
    program.EnableProgramEdits(cameraConnected && turntable);
    program._edtPlatformVideoAngle->setEnabled(cameraConnected && turntable);
    program.UpdateStartImages();
    if (!cameraConnected) {
        SetImageActive(program.imgPlatformProgramStart, false);
        SetImageActive(program.imgVideoProgramStart, false);
    }
    SetImageActive(program.imgPlatformStop, false);
    SetImageActive(program.imgVideoStop, false);
}

void TForm1::UIModelCameraConnected(const TCameraConnected& connection) {
    TUIModel& model = devices_.Model;
    cameraPanel_->imgTakePictureTool->show();
    cameraPanel_->cbShowHideLVOverlayControls->setEnabled(true);
    model.SetFocusInfo(TCameraFocusInfo());
    TCameraManager& cameras = devices_.Cameras;
    // The camera that connected starts its own live view, whichever camera is current at this moment.
    if (TCamera* connected = cameras.GetCameraByPortNumber(connection.Port)) {
        cameras.SendEvent(TCameraEvent::CreateWithParam(CEV_SET_LIVE_VIEW_SPEED, model.LiveViewSpeed()),
                          connected);
        cameras.SendEvent(std::make_unique<TCameraEvent>(CEV_START_LIVE_VIEW), connected);
        cameras.SendEvent(std::make_unique<TCameraSetExtraParamsEvent>(TCameraExtraParams{
                              model.CameraMultiFocusStepSize(), model.CameraMultiFocusStepDelay()}),
                          connected);
    }
    cameras.UIEventManager().DispatchEvent(std::make_unique<TResetImageDimensionUIEvent>(nullptr));
    if (!devices_.Platforms.IsProgramRunning()) {
        SetProgramControlsForCamera(true);
    }
    ImageView().SetBackgroundCheckers(true);
    SetComponentTag(cameraPanel_->imgCameraActive, 1);
    cameraPanel_->imgCameraActive->ShowPicture("DeviceActive");
    if (!cameraPanel_->CameraControlPanel->isVisible()) {
        tools_->ActivateTool(tools_->FindTool("imgCameraTool")->Icon, false);
    }
    UpdateStatusLine();
    UIModelCameraModeChange();
    cameraPanel_->bcbResetToOptimal->setEnabled(true);
    OfferDefaultPreset(presetsPanel_->Manager(), model.Switches, [this] { cameraPanel_->ApplyOptimalSettings(false); });
    if (TCamera* current = devices_.Cameras.GetCurrentCamera()) {
        panelCamera_ = current->GetCameraName();
    }
    cameraTabs_->UpdateCameraTabs(&connection);
    pnlDetectTool_->hide();
}

void TForm1::UIModelCameraDisconnected(const TCameraConnected& connection) {
    TUIModel& model = devices_.Model;
    cameraPanel_->imgTakePictureTool->hide();
    cameraPanel_->cbShowHideLVOverlayControls->SetChecked(false);
    cameraPanel_->cbShowHideLVOverlayControls->setEnabled(false);
    devices_.Cameras.UIEventManager().DispatchEvent(std::make_unique<TResetImageDimensionUIEvent>(nullptr));
    TVyxBGRAImageManipulation& view = ImageView();
    view.LiveViewMode = false;
    const TBGRABitmap empty(100, 100);
    view.SetBitmap(&empty);
    if (videoCreator_) {
        videoCreator_->CameraDisconnected();
    }
    if (devices_.Platforms.IsProgramRunning()) {
        devices_.Platforms.SendEvent(std::make_unique<TPlatformProgramPauseEvent>());
        AppMessageBox(rsCameraDisconnected.Text(), rsCameraDisconnectedCaption.Text(), MB_ICONEXCLAMATION, true);
    } else {
        SetProgramControlsForCamera(false);
    }
    if (model.ConnectedCameraCount() == 0) {
        cameraPanel_->ClearLists();
        SetComponentTag(cameraPanel_->imgCameraActive, 0);
        cameraPanel_->imgCameraActive->ShowPicture("DeviceInactive");
        UpdateStatusLine();
        cameraPanel_->bcbResetToOptimal->setEnabled(false);
    }
    cameraTabs_->UpdateCameraTabs(&connection);
    pnlDetectTool_->hide();
}

void TForm1::UIModelCameraModeChange() {
    TCamera* camera = devices_.Cameras.GetCurrentCamera();
    if (!camera) {
        return;
    }
    if (!camera->IsLiveViewActive()) {
        devices_.Cameras.SendEvent(std::make_unique<TCameraEvent>(CEV_START_LIVE_VIEW));
        DelayWithMessages(100);
    }
    Log(this, "Mode Changed to " + camera->GetCameraModeName());
    CheckCameraMode();
}

void TForm1::UpdateStatusLine() {
    TVyxBGRAImageManipulation& view = ImageView();
    const std::string info = view.GetImageInfoText(std::string());
    TCamera* camera = devices_.Cameras.GetCurrentCamera();
    if (devices_.Model.ConnectedCameraCount() > 0 && camera && camera->State() == TCamera::StateConnected) {
        const std::string name = camera->DeviceName().empty() ? camera->GetCameraName() : camera->DeviceName();
        lblImageInfo_->setText(QString::fromStdString(FORMAT("%s | %s: %s | %s | ", name,
                                                             rsBatteryLevel.Text(), camera->GetBatteryLevel(), info)));
        lblCameraMode_->setText(QString::fromStdString(FORMAT(rsCameraMode.Text(), camera->GetCameraModeName())));
        const int kind = camera->GetCameraModeKind();
        cameraModeWarning_ = kind == TCameraModeRec::KindManual || kind == TCameraModeRec::KindUnreadable
                                 ? false
                                 : !cameraModeWarning_;
        SetComponentTag(lblCameraMode_, cameraModeWarning_ ? 1 : 0);
        QPalette palette = lblCameraMode_->palette();
        palette.setColor(QPalette::WindowText,
                         cameraModeWarning_ ? QColor(Qt::red) : ThemeQColor("FONT_COLOR", 0xF0F0F0));
        lblCameraMode_->setPalette(palette);
    } else {
        lblImageInfo_->setText(QString::fromStdString(info));
        lblCameraMode_->clear();
    }
}

void TForm1::CheckCameraMode() {
    UpdateStatusLine();
    TCamera* camera = devices_.Cameras.GetCurrentCamera();
    if (!camera) {
        return;
    }
    const int kind = camera->GetCameraModeKind();
    if (kind == TCameraModeRec::KindManual || kind == TCameraModeRec::KindUnreadable) {
        return;
    }
    if (kind == TCameraModeRec::KindMovie) {
        ShowErrorPanel(QString::fromStdString(rsCameraVideoMode.Text()), TErrorPanel::KindYellowError);
    } else {
        ShowErrorPanel(QString::fromStdString(FORMAT(rsCameraModeNotManual.Text(), camera->GetCameraModeName())),
                       TErrorPanel::KindWarning);
    }
}

void TForm1::CameraTabsTabChanged(int port) {
    TCameraManager& cameras = devices_.Cameras;
    if (port == 0) {
        cameras.SetCurrentCameraIndex(TCameraManager::AllCamerasIndex);
        if (ImageView().LiveViewOperations().GetUndoCount() > 0) {
            InfoMessageDlg(rsMulticameraWarning.Text(), rsMulticamera.Text(), MB_ICONEXCLAMATION,
                           &devices_.Model.Switches, "PreeditMulticameraWarning", false, true, 0, 0, false);
        }
        tools_->ShowSideToolbar(false, nullptr, true);
        SetSingleCameraControlsEnabled(false);
        return;
    }
    cameras.SelectCameraByPortNumber(port);
    if (TCamera* camera = cameras.GetCameraByPortNumber(port)) {
        panelCamera_ = camera->GetCameraName();
    }
    // The lists a camera sent while another tab was shown; a camera that answers the request below sends
    // them again.
    cameraPanel_->ShowPortLists(port);
    ShowCameraPictureSize(port);
    if (TCamera* camera = cameras.GetCameraByPortNumber(port)) {
        cameras.SendEvent(std::make_unique<TCameraEvent>(CEV_GET_CAMERA_PROPERTIES), camera);
    }
    SetSingleCameraControlsEnabled(true);
    UpdateStatusLine();
}

void TForm1::ShowCameraPictureSize(int port) {
    const auto known = pictureSizes_.find(port);
    const std::pair<int, int> size = known == pictureSizes_.end() ? std::make_pair(0, 0) : known->second;
    const TCameraImageDimension& shown = ImageView().GetCameraImageDimension();
    if (size == std::make_pair(shown.Width, shown.Height)) {
        return;
    }
    devices_.Cameras.UIEventManager().DispatchEvent(std::make_unique<TResetImageDimensionUIEvent>(nullptr));
    SetCameraImageDimension(size.first, size.second);
}

void TForm1::SetSingleCameraControlsEnabled(bool enabled) {
    // What works on one camera only: the right tools, the exposure, the presets, super focus and the
    // video program.
    pnlRightToolsContainer_->setEnabled(enabled);
    cameraPanel_->pnlExposureTriangle->setEnabled(enabled);
    PanelPresets_->setEnabled(enabled);
    superFocusForm_->pnlSuperFocusToolbar->setEnabled(enabled);
    TProgramPanel& program = turntablePanel_->Program();
    program.VideoProgramControlPanel->setEnabled(enabled);
    // The text and watermark stand over one camera's picture.
    textPanel_->SetObjectsVisible(enabled);
    if (enabled) {
        program.UpdateStartImages();
        superFocusForm_->ShowState();
    } else {
        SetImageActive(program.imgVideoProgramStart, false);
        SetComponentTag(superFocusForm_->imgSuperFocusStart, 0);
        ApplyTheme(superFocusForm_->imgSuperFocusStart);
    }
}

void TForm1::CameraManagerCurrentCameraChanged() {
    TCameraManager& cameras = devices_.Cameras;
    if (cameras.GetCurrentCamera() || cameras.AllCamerasSelected()) {
        cameraTabs_->UpdateCameraTabs(nullptr);
    }
    // A removal changes the current camera while the manager is still at work: follow it afterwards.
    QTimer::singleShot(0, this, [this] { FollowCurrentCamera(); });
    turntablePanel_->Program()._edtPlatformSphericalSteps->setEnabled(!cameras.AllCamerasSelected() &&
                                                                      devices_.Platforms.IsConnected());
}

void TForm1::FollowCurrentCamera() {
    TCameraManager& cameras = devices_.Cameras;
    if (panelCamera_.empty() || cameras.FindCameraByName(panelCamera_) || cameras.AllCamerasSelected()) {
        return;
    }
    TCamera* camera = cameras.GetCurrentCamera();
    if (!camera || camera->State() != TCamera::StateConnected) {
        return;
    }
    // The removed camera's lists go; the chosen camera's come, as a click on its tab brings them.
    cameraPanel_->ClearLists();
    CameraTabsTabChanged(camera->GetPortNumber());
}

void TForm1::imgDetectClick(bool withSimulatedCamera) {
    imgDetect_->setEnabled(false);
    QPointer<TToolImage> detect = imgDetect_;
    auto* wait = new TPleaseWaitForm(this);
    wait->ShowMessage(QString::fromStdString(rsDetecting.Text()), 0);
    wait->ShowMessage(QString::fromStdString(rsDetectingHint.Text()), 1);
    wait->OnClosed = [detect](TPleaseWaitForm*) {
        if (detect) {
            detect->setEnabled(true);
        }
    };
    wait->ShowForTime(5000, 1000);
    if (TPlatformDetector* detector = PlatformDetector()) {
        if (!devices_.Platforms.IsConnected() || !devices_.Arm.IsConnected()) {
            detector->ResumeDetection();
        }
    }
    switch (devices_.Model.CameraVendor) {
    case cvCanon:
        if (TCanonCameraDetector* canon = CanonCameraDetector()) {
            canon->StartDetection();
        }
        break;
    case cvNikon:
        if (TNikonCameraDetector* nikon = NikonCameraDetector()) {
            nikon->Initialize();
        }
        break;
    case cvNone:
        break;
    }
    if (withSimulatedCamera) {
        StartMockCameraDetector();
    }
}

void TForm1::TakeSamplePicture() {
    if (devices_.Model.ConnectedCameraCount() == 0) {
        AppMessageBox(rsNoCameraForFunction.Text(), rsCameraError.Text(), MB_ICONERROR, true);
        return;
    }
    devices_.Cameras.SendEvent(std::make_unique<TCameraEvent>(CEV_STOP_LIVE_VIEW_TIMER));
    TTakeSamplePictureForm question(this);
    if (question.exec() == mrOk) {
        devices_.Cameras.SendEvent(std::make_unique<TCameraEvent>(CEV_TAKE_SAMPLE_PICTURE));
    }
    devices_.Cameras.SendEvent(std::make_unique<TCameraEvent>(CEV_START_LIVE_VIEW_TIMER));
}

// ---- the turntable program ----

void TForm1::PlatformProgramStarted() {
    TUIModel& model = devices_.Model;
    model.SetBusy(true);
    PanelVyxImage_->setEnabled(false);
    cameraPanel_->CameraControlPanel->setEnabled(false);
    pnlRightToolbar_->setEnabled(false);
    turntablePanel_->Program().PlatformProgramStarted();
    TCamera* camera = devices_.Cameras.GetCurrentCamera();
    if (model.LiveView360Mode == 2 || (model.LiveView360Mode == 0 && camera && camera->GetVendorName() == "Nikon")) {
        devices_.Cameras.SendEvent(std::make_unique<TCameraEvent>(CEV_STOP_LIVE_VIEW));
        model.LiveViewStoppedByProgram = true;
    }
}

void TForm1::PlatformProgramEnded() {
    TUIModel& model = devices_.Model;
    PanelVyxImage_->setEnabled(true);
    cameraPanel_->CameraControlPanel->setEnabled(true);
    pnlRightToolbar_->setEnabled(true);
    turntablePanel_->Program().PlatformProgramEnded();
    model.SetBusy(false);
    if (model.LiveViewStoppedByProgram) {
        devices_.Cameras.SendEvent(std::make_unique<TCameraEvent>(CEV_START_LIVE_VIEW));
        model.LiveViewStoppedByProgram = false;
    }
    if (!presentationFolderAfterProgram_.empty()) {
        const std::string folder = std::move(presentationFolderAfterProgram_);
        presentationFolderAfterProgram_.clear();
        QTimer::singleShot(0, this, [this, folder] { AskPresentationAction(folder); });
    }
}

void TForm1::PlatformProgramSerieStarted() {
    cameraPanel_->CameraControlPanel->setEnabled(false);
    turntablePanel_->Program().PlatformProgramSerieStarted();
}

void TForm1::PlatformProgramSerieEnded() {
    cameraPanel_->CameraControlPanel->setEnabled(true);
}

void TForm1::PlatformPauseOn() {
    turntablePanel_->Program().PlatformPauseOn();
}

void TForm1::PlatformPauseOff() {
    turntablePanel_->Program().PlatformPauseOff();
}

void TForm1::PlatformPaused() {
    turntablePanel_->Program().PlatformPaused();
}
