#include "mainwindow/camera_ui_listener.h"

#include "camera/camera.h"
#include "camera/camera_manager.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/message_box.h"
#include "core/picture_files.h"
#include "core/resource_strings.h"
#include "core/ui_model.h"
#include "core/uievents.h"
#include "platform/platform.h"
#include "platform/platform_events.h"
#include "platform/platform_manager.h"

#include <filesystem>

namespace {

constexpr TResourceString rsTakePictureError{
    "mainunit.rstakepictureerror",
    "Take Picture Error|Taking picture has failed with following error:\r\n\r\n\"[%s]: %s\"\r\n\r\n"
    "Please try the following:\r\n\r\n1) Make sure the Auto Focus is disabled on camera and retry,\r\n"
    "2) Turn camera off, disconnect it from computer, reconnect and turn camera on and retry,\r\n"
    "3) Remove the memory card from camera and retry,\r\n4) Restart the %s application and retry."};
constexpr TResourceString rsPictureSizeWarning{
    "mainunit.rspicturesizewarning",
    "Camera picture size is currently set to high resolution (%dx%d).\r\n"
    "Large images require more computer resources and time for processing.\r\n"
    "If you are not going to print the pictures, please consider using lower resolution.\r\n\r\n"
    "For WEB publishing purposes the Full HD (1920x1080) resolution level is sufficient.\r\n"
    "In your camera this would probably be the \"Small\" picture size."};
constexpr TResourceString rsPictureSizeCaption{"mainunit.rspicturesizecaption", "Picture Size"};
constexpr TResourceString rsSamplePictureTaken{
    "mainunit.rssamplepicturetaken",
    "Sample Picture taken successfully.\r\nFull application functionality is now available"};
constexpr TResourceString rsSamplePictureCaption{"mainunit.rssamplepicturecaption", "Sample Picture"};

// Result codes whose message says it all.
constexpr std::int32_t CardFullResultCode = 36103;
constexpr std::int32_t CardErrorResultCode = 36108;
constexpr int PictureSizeWarningWidth = 4000;

std::string Hex8(std::int32_t code) {
    return FORMAT("%.8x", code);
}

// The do-not-show flags are kept as "-1" or "0"; an unset flag has its default.
bool SwitchOn(const TUIModel& model, const std::string& name, bool defaultValue) {
    const std::string value = GetSettingValue(model.Switches, name);
    if (value.empty()) {
        return defaultValue;
    }
    return value != "0" && value != "False" && value != "false";
}

std::string FolderOf(const std::string& fileName) {
    return ExcludeTrailingPathDelimiter(std::filesystem::path(fileName).parent_path().string());
}

} // namespace

TMessageBoxText TakePictureErrorMessage(const TCameraCommandResult& result) {
    const std::string resource = rsTakePictureError.Text();
    const std::size_t bar = resource.find('|');
    TMessageBoxText box;
    box.Caption = bar == std::string::npos ? std::string() : resource.substr(0, bar);
    const std::string body = bar == std::string::npos ? resource : resource.substr(bar + 1);
    if (result.ResultCode == CardFullResultCode || result.ResultCode == CardErrorResultCode) {
        box.Text = result.ErrorText;
    } else {
        box.Text = FORMAT(body, Hex8(result.ResultCode), result.ErrorText, "Kavenda");
    }
    return box;
}

std::string CameraCommandErrorMessage(const TCameraCommandResult& result) {
    return FORMAT("\"[%s]: %s\"", Hex8(result.ResultCode), result.ErrorText);
}

TCameraUIEventListener::TCameraUIEventListener(IMainForm& form, const TMainWindowDevices& devices)
    : TUIEventListener(nullptr), form_(form), devices_(devices) {}

int TCameraUIEventListener::EventPort(const TUIEvent& event) {
    auto* camera = dynamic_cast<TCamera*>(event.Sender);
    return camera ? camera->GetPortNumber() : -1;
}

bool TCameraUIEventListener::FromShownCamera(const TUIEvent& event) {
    auto* camera = dynamic_cast<TCamera*>(event.Sender);
    TCamera* shown = devices_.Cameras.GetCurrentCamera();
    return camera == nullptr || shown == nullptr || camera == shown;
}

void TCameraUIEventListener::ProcessEvent(const TUIEvent& event) {
    TUIEventListener::ProcessEvent(event);
    TUIModel& model = devices_.Model;
    switch (event.EventType) {
    case UEV_CAMERA_CONNECTED: {
        const auto& e = static_cast<const TCameraConnectedUIEvent&>(event);
        model.SetCameraConnected(TCameraConnected{true, e.Name, e.Port});
        if (auto* camera = dynamic_cast<TCamera*>(event.Sender)) {
            form_.AttachPictureDownloadedHandler(*camera);
        }
        break;
    }
    case UEV_CAMERA_DISCONNECTED: {
        const auto& e = static_cast<const TCameraDisconnectedUIEvent&>(event);
        model.SetCameraConnected(TCameraConnected{false, e.Name, e.Port});
        form_.ShowBackgroundImage();
        break;
    }
    case UEV_TAKE_PICTURE_SUCCESS:
        TakePictureSuccess();
        break;
    case UEV_BEFORE_TAKE_PICTURE:
        BeforeTakePicture();
        break;
    case UEV_CAMERA_ITEM_AVAILABLE:
        if (model.OnCameraItemAvailable) {
            model.OnCameraItemAvailable(model, static_cast<const TCameraItemAvailableUIEvent&>(event).PictureType);
        }
        break;
    case UEV_CAMERA_ITEM_CANCELLED:
        CameraItemCancelled();
        break;
    case UEV_DOWNLOAD_SAMPLE_PICTURE_SUCCESS:
        LearnPictureSize(event, true);
        break;
    case UEV_BEFORE_PROCESSING_ORIGINAL_PICTURE: {
        const std::int32_t kind = static_cast<const TCameraBeforeProcessingOriginalPictureUIEvent&>(event).PictureType;
        if (kind == PictureTypeJpeg || kind == PictureTypePng) {
            LearnPictureSize(event, false);
        }
        break;
    }
    case UEV_DOWNLOAD_PICTURE_SUCCESS:
        if (static_cast<const TCameraDownloadPictureSuccessUIEvent&>(event).PictureType == PictureTypeJpeg) {
            CountDownloadedPicture();
        }
        break;
    case UEV_SAVE_PICTURE_SUCCESS:
        PictureSaved(event);
        break;
    case UEV_DOWNLOAD_MOVIE_SUCCESS:
        MovieDownloaded(event);
        break;
    case UEV_BEGIN_LIVE_VIEW:
        form_.BeginLiveView();
        break;
    case UEV_LIVE_VIEW: {
        const auto& e = static_cast<const TLiveViewUIEvent&>(event);
        if (!e.DataObject.empty()) {
            model.SetLiveViewStream(EventPort(event), e.DataObject);
        }
        break;
    }
    case UEV_CAMERA_SHUTTER_SPEED_LIST:
    case UEV_CAMERA_APERTURE_SIZE_LIST:
    case UEV_CAMERA_ISO_SPEED_LIST:
    case UEV_CAMERA_IMAGE_SIZE_LIST:
    case UEV_CAMERA_IMAGE_QUALITY_LIST:
    case UEV_CAMERA_WHITE_BALANCE_PROGRAM_LIST: {
        const auto& e = static_cast<const TCameraPropertiesListUIEvent&>(event);
        const TPropertyList list = e.DataObject ? *e.DataObject : TPropertyList();
        const int port = EventPort(event);
        switch (event.EventType) {
        case UEV_CAMERA_SHUTTER_SPEED_LIST:
            model.SetShutterSpeedList(port, list);
            model.SetShutterSpeedIndex(port, e.CurrentIndex);
            break;
        case UEV_CAMERA_APERTURE_SIZE_LIST:
            model.SetApertureList(port, list);
            model.SetApertureIndex(port, e.CurrentIndex);
            break;
        case UEV_CAMERA_ISO_SPEED_LIST:
            model.SetISOSpeedList(port, list);
            model.SetISOSpeedIndex(port, e.CurrentIndex);
            break;
        case UEV_CAMERA_IMAGE_SIZE_LIST:
            if (FromShownCamera(event)) {
                model.SetImageSizeList(list);
                model.SetImageSizeIndex(e.CurrentIndex);
            }
            break;
        case UEV_CAMERA_IMAGE_QUALITY_LIST:
            if (FromShownCamera(event)) {
                model.SetImageQualityList(list);
                model.SetImageQualityIndex(e.CurrentIndex);
            }
            break;
        default:
            if (FromShownCamera(event)) {
                model.SetWhiteBalanceProgramList(list);
                model.SetWhiteBalanceProgramIndex(e.CurrentIndex);
            }
            break;
        }
        break;
    }
    case UEV_CHANGE_CAMERA_MODE:
        if (model.OnCameraModeChange) {
            model.OnCameraModeChange(model);
        }
        break;
    case UEV_ZOOM_INFO: {
        const auto& e = static_cast<const TCameraZoomInfoUIEvent&>(event);
        model.SetCameraZoomed(e.Zoomed);
        form_.SetZoomOverlaysEnabled(!e.AtMaximum, !e.AtMinimum);
        break;
    }
    case UEV_CAMERA_PICTURE_SIZE_INFO: {
        const auto& e = static_cast<const TCameraPictureSizeInfoUIEvent&>(event);
        model.CameraPictureWidth = e.Width;
        model.CameraPictureHeight = e.Height;
        break;
    }
    case UEV_CAMERA_PICTURE_ZOOM_INFO: {
        const auto& e = static_cast<const TCameraPictureZoomInfoUIEvent&>(event);
        model.SetZoomRect(TRect{e.X, e.Y, e.X + e.Width, e.Y + e.Height});
        break;
    }
    case UEV_CAMERA_PICTURE_FOCUS_INFO:
        model.SetFocusInfo(static_cast<const TCameraPictureFocusInfoUIEvent&>(event).FocusInfo);
        model.FocusInfoValid = true;
        break;
    case UEV_CAMERA_AF_STATUS_INFO: {
        const bool status = static_cast<const TCameraAutoFocusStatusInfoUIEvent&>(event).Status;
        model.FocusInfoValid = status;
        model.SetAutoFocusStatus(status);
        break;
    }
    case UEV_CAMERA_WHITE_BALANCE_SHIFT_VALUE:
        model.SetWhiteBalanceShift(static_cast<const TCameraWhiteBalanceValueUIEvent&>(event).Shift);
        break;
    case UEV_CAMERA_WHITE_BALANCE_RESOLUTION:
        model.WhiteBalanceResolution = static_cast<const TCameraWhiteBalanceResolutionUIEvent&>(event).Resolution;
        break;
    case UEV_CAMERA_COMMAND_ERROR:
        CommandError(event);
        break;
    case UEV_APPLICATION_CLOSE:
        model.SetCameraClosed(true);
        break;
    case UEV_RESET_IMAGE_DIMENSION:
        ResetImageDimension();
        break;
    case UEV_REFRESH_PICTURE_BROWSER:
        OpenOrRefreshBrowser();
        form_.ProcessMessages();
        break;
    case UEV_IMAGEPROCESSOR_COMMAND_FINISHED:
        CommandFinished(event);
        break;
    default:
        break;
    }
}

void TCameraUIEventListener::TakePictureSuccess() {
    TUIModel& model = devices_.Model;
    model.AfterProgram = false;
    if (model.MaskAndPictureMode() == 0) {
        return;
    }
    if (form_.GetMaskAndPictureState() == 0) {
        const TPlatform* platform = devices_.Platforms.ConnectedPlatform();
        if (platform && platform->Settings->CurrentStep == platform->Settings->Steps) {
            form_.Delay(1000);
        }
    } else if (form_.MaskAndPhotoTab() == mptPicture) {
        form_.RestorePictureShotSettings();
    }
}

void TCameraUIEventListener::BeforeTakePicture() {
    if (devices_.Model.MaskAndPictureMode() == 0) {
        return;
    }
    const TMaskAndPhotoTab tab = form_.MaskAndPhotoTab();
    if (form_.GetMaskAndPictureState() != 0) {
        if (tab != mptNone) {
            form_.ApplyMaskShotSettings();
        }
    } else if (tab == mptMask) {
        form_.RestorePictureShotSettings();
    }
}

void TCameraUIEventListener::CameraItemCancelled() {
    TPlatformManager& platforms = devices_.Platforms;
    if (platforms.IsProgramRunning()) {
        platforms.SendEvent(std::make_unique<TPlatformForceStopEvent>());
    }
    if (platforms.IsVideoProgramRunning()) {
        platforms.SendEvent(std::make_unique<TPlatformStopVideoProgramEvent>());
    }
}

void TCameraUIEventListener::LearnPictureSize(const TUIEvent& event, bool samplePicture) {
    TUIModel& model = devices_.Model;
    auto* camera = dynamic_cast<TCamera*>(event.Sender);
    if (camera &&
        (camera->PictureInfo.PictureType == PictureTypeJpeg || camera->PictureInfo.PictureType == PictureTypePng)) {
        TSize size = camera->GetPictureSize();
        if (model.LiveViewRotation() == 1 || model.LiveViewRotation() == 3) {
            std::swap(size.cx, size.cy);
        }
        form_.RememberPictureSize(EventPort(event), size.cx, size.cy);
        if (!form_.CameraImageDimensionSet()) {
            form_.SetCameraImageDimension(size.cx, size.cy);
            if (size.cx > PictureSizeWarningWidth && SwitchOn(model, "PictureSizeWarning", true)) {
                InfoMessageDlg(FORMAT(rsPictureSizeWarning.Text(), size.cx, size.cy), rsPictureSizeCaption.Text(),
                               MB_ICONINFORMATION, &model.Switches, "PictureSizeWarning", false, true, 0, 0,
                               false);
            }
        }
    }
    if (samplePicture) {
        AppMessageBox(rsSamplePictureTaken.Text(), rsSamplePictureCaption.Text(), MB_ICONINFORMATION, true);
        form_.ReopenActiveRightTool();
    }
}

void TCameraUIEventListener::CountDownloadedPicture() {
    TUIModel& model = devices_.Model;
    TPlatformManager& platforms = devices_.Platforms;
    const std::int32_t cameraCount = devices_.Cameras.GetCameraCount();
    std::int32_t status = 0;
    std::int32_t picturesPerCamera = 1;
    if (model.BackgroundRemoval()) {
        TBackgroundRemovalCounts counts;
        status = model.GetBackgroundRemovalStatus(&counts);
        picturesPerCamera = counts.CommonShotsNeeded;
    }
    if (platforms.IsProgramRunning()) {
        TPlatformSettings& s = *platforms.ConnectedPlatform()->Settings;
        ++s.PicsForCurStep;
        Log(this, FORMAT("Program status: Steps: %d, CurStep: %d, PicsForCurStep: %d, Finalizing: %s", s.Steps,
                         s.CurrentStep, s.PicsForCurStep, s.FinalizeRequested ? "True" : "False"));
        const bool positionComplete = devices_.Cameras.AllCamerasSelected()
                                          ? cameraCount * picturesPerCamera == s.PicsForCurStep
                                          : s.PicsForCurStep == picturesPerCamera;
        if (!s.FinalizeRequested && positionComplete) {
            s.SetCurrentStep(s.CurrentStep + 1);
            platforms.SendEvent(std::make_unique<TPlatformContinueProgramEvent>());
            s.PicsForCurStep = 0;
        }
    } else if ((status & 2) == 0 && !model.SuperFocusActive()) {
        model.SetBusy(false);
    }
}

void TCameraUIEventListener::FollowFolder(const std::string& folder) {
    TUIModel& model = devices_.Model;
    if (folder != ExcludeTrailingPathDelimiter(model.PictureExplorerPath())) {
        model.SetPictureExplorerPath(folder);
    }
}

void TCameraUIEventListener::OpenOrRefreshBrowser() {
    if (!form_.PictureBrowserOpen()) {
        form_.OpenPictureBrowser();
    } else {
        form_.RefreshThumbnails(true);
    }
}

void TCameraUIEventListener::PictureSaved(const TUIEvent& event) {
    const auto& e = static_cast<const TCameraSavePictureSuccessUIEvent&>(event);
    TUIModel& model = devices_.Model;
    // Before the folder is followed: a folder not on show is listed at once, with the new picture in it.
    form_.SelectNewestPicture();
    FollowFolder(FolderOf(e.FileName));
    TCameraManager& cameras = devices_.Cameras;
    cameras.SendEvent(std::make_unique<TCameraEvent>(CEV_STOP_LIVE_VIEW_TIMER));
    struct TRestart {
        TCameraManager& Cameras;
        ~TRestart() {
            try {
                Cameras.SendEvent(std::make_unique<TCameraEvent>(CEV_START_LIVE_VIEW_TIMER));
            } catch (const std::exception& error) {
                LogNoThrow(nullptr, std::string("Live view timer not restarted: ") + error.what());
            }
        }
    } restart{cameras};
    OpenOrRefreshBrowser();
    form_.ProcessMessages();
    if (!IsRawFileExtension(e.FileName, false) && SwitchOn(model, "OpenPicturePreview", false) &&
        !devices_.Platforms.IsProgramRunning() &&
        !model.SuperFocusActive() && !e.Flag) {
        form_.ShowPicturePreview(e);
    }
    form_.ProcessMessages();
}

void TCameraUIEventListener::MovieDownloaded(const TUIEvent& event) {
    const auto& e = static_cast<const TCameraDownloadMovieSuccessUIEvent&>(event);
    TUIModel& model = devices_.Model;
    devices_.Cameras.SendEvent(std::make_unique<TCameraEvent>(CEV_FINALIZE_VIDEO_RECORDING));
    FollowFolder(FolderOf(e.FileName));
    OpenOrRefreshBrowser();
    form_.ProcessMessages();
    if (model.OnMovieDownloaded) {
        model.OnMovieDownloaded(model, e.FileName);
    }
}

void TCameraUIEventListener::CommandError(const TUIEvent& event) {
    TUIModel& model = devices_.Model;
    const TCameraCommandResult& result = static_cast<const TCameraCommandErrorUIEvent&>(event).Result;
    model.SetBusy(false);
    const auto* handler = &model.OnCameraCommandError;
    switch (result.Kind) {
    case 1:
        handler = &model.OnCameraCommandError1;
        break;
    case 2:
        handler = &model.OnCameraCommandError2;
        break;
    case 3:
        handler = &model.OnCameraCommandError3;
        break;
    default:
        break;
    }
    if (*handler) {
        (*handler)(model, result);
    }
}

void TCameraUIEventListener::ResetImageDimension() {
    form_.ResetEditingTools();
    form_.CloseRightTools();
    form_.SetCameraImageDimension(0, 0);
}

void TCameraUIEventListener::CommandFinished(const TUIEvent& event) {
    const auto& e = static_cast<const TImageProcessorCommandFinishedUIEvent&>(event);
    TPlatform* platform = devices_.Platforms.ConnectedPlatform();
    if (platform) {
        ++platform->Settings->ProcessedPictures;
    }
    const std::int32_t cameraCount = devices_.Cameras.GetCameraCount();
    const TImageProgramCommandAdditionalInfo& info = e.AdditionalInfo;
    const bool seriesComplete = e.CommandType == 1 && info.SeriesNumbering && info.Step >= info.StepsPerRow &&
                                info.Row >= info.Rows && platform &&
                                platform->Settings->ProcessedPictures == cameraCount;
    if (seriesComplete) {
        form_.RefreshThumbnails(false);
        if (!devices_.Model.PresentationPicturesInCurrentDir) {
            const std::string folder =
                e.PictureInfo.Folder.empty() ? platform->Settings->PicturePath : e.PictureInfo.Folder;
            form_.AskPresentationAction(folder);
        }
    } else {
        form_.RefreshThumbnails(true);
    }
    if (platform && platform->Settings->ProcessedPictures == cameraCount) {
        platform->Settings->ProcessedPictures = 0;
    }
}
