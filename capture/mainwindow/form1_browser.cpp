// TForm1: the picture browser panel, the captured-picture preview and the publishing windows (the video
// creator and the web presentation creator).
#include "camera/camera_event.h"
#include "camera/camera_manager.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/message_box.h"
#include "core/picture_files.h"
#include "core/resource_strings.h"
#include "core/text_helpers.h"
#include "core/ui_model.h"
#include "core/uievents.h"
#include "core/version.h"
#include "imageview/image_view.h"
#include "imageview/undo_redo.h"
#include "imaging/image_processor.h"
#include "imaging/picture_editor_launch.h"
#include "look/bgra_controls.h"
#include "look/components.h"
#include "look/form_support.h"
#include "look/please_wait_form.h"
#include "look/standard_controls.h"
#include "mainwindow/arrow_edit.h"
#include "mainwindow/form1.h"
#include "mainwindow/lights_panel.h"
#include "mainwindow/lights_standby.h"
#include "mainwindow/live_view_timer_pause.h"
#include "mainwindow/main_actions.h"
#include "mainwindow/picture_browser.h"
#include "mainwindow/picture_browser_panel.h"
#include "mainwindow/picture_taking.h"
#include "mainwindow/program_panel.h"
#include "mainwindow/theme_colors.h"
#include "mainwindow/thumbnail_list.h"
#include "mainwindow/tool_image.h"
#include "mainwindow/tool_switcher.h"
#include "mainwindow/turntable_panel.h"
#include "platform/platform.h"
#include "platform/platform_manager.h"
#include "programs/picture_preview.h"
#include "programs/super_focus_stacking.h"
#include "programs/super_focus_toolbar.h"
#include "programs/ui/picture_preview_form.h"
#include "publish/tessivar_account_key.h"
#include "publish/ui/please_wait_adapter.h"
#include "publish/ui/quillane_creator_form.h"
#include "publish/ui/video_creator_form.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr TResourceString rsLiveViewOperationsActive{
    "mainunit.rsliveviewoperationsactive",
    "Currently you have %d Live View (PreEdit) operations active.\r\nThese operations will not be applied to "
    "recorded video.\r\n\r\nIf you want to modify video, please use Video Creator editing functions."};
constexpr TResourceString rsPresentationAction{"mainunit.rspresentationaction",
                                               "What do you want to do with your presentation?"};
constexpr TResourceString rsOpenInEditor{"mainunit.rsopenineditor", "Open in Imprella"};
constexpr TResourceString rsOpenInQuillaneCreator{"mainunit.rsopeninquillanecreator", "Open in QUILLANE Creator"};
constexpr TResourceString rsCancelButton{"mainunit.rscancelbutton", "Cancel"};

std::string WithTrailingSeparator(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

// Calls Copy(stored, creator) for each presentation value the settings file keeps for the creator.
template <typename Copy>
void PairPresentationSettings(TPresentationSettings& stored, TQuillaneStoredSettings& creator, Copy copy) {
    copy(stored.CheckBox1360, creator.MediumChecked);
    copy(stored.CheckBoxOrig, creator.LargeChecked);
    copy(stored.DirectoryName, creator.DirectoryName);
    copy(stored.Width, creator.DefaultWidth);
    copy(stored.SingleTurnTime, creator.TurnTime);
    copy(stored.AutoLoad, creator.AutoLoad);
    copy(stored.AutoSpin, creator.AutoSpin);
    copy(stored.BounceX, creator.Bounce);
}

// The user's choice after a series: IDYES the picture editor, IDNO the presentation creator.
int AskPresentationChoice(QWidget* owner) {
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(KavendaApplicationTitle),
                    QString::fromStdString(rsPresentationAction.Text()), QMessageBox::NoButton, owner);
    QPushButton* editor = box.addButton(QString::fromStdString(rsOpenInEditor.Text()), QMessageBox::YesRole);
    QPushButton* creator =
        box.addButton(QString::fromStdString(rsOpenInQuillaneCreator.Text()), QMessageBox::NoRole);
    box.addButton(QString::fromStdString(rsCancelButton.Text()), QMessageBox::RejectRole);
    box.exec();
    if (box.clickedButton() == editor) {
        return IDYES;
    }
    return box.clickedButton() == creator ? IDNO : IDCANCEL;
}

} // namespace

void TForm1::BuildPictureBrowser() {
    browserPanel_ =
        std::make_unique<TPictureBrowserPanel>(PanelBrowser_, PanelBrowserMainHolder_, devices_.Model,
                                               devices_.Cameras, ImageView(), startBrowserThread_);
    TPictureBrowserPanel& panel = *browserPanel_;
    // The windows these open refresh the strip, which may remove the tile: they take copies of its path.
    panel.OnPreview = [this](TThumbnail& tile) { ThumbnailPreview(std::string(tile.FilePath)); };
    panel.OnQuillaneCreator = [this](TThumbnail& tile) { OpenQuillaneCreator(std::string(tile.FilePath)); };
    panel.OnVideoCreator = [this](TThumbnail& tile) {
        actVideoProgramStartExecute(true, tile.GetKind(), std::string(tile.FilePath));
    };
    panel.OnSuperFocus = [this](TThumbnail&) {
        if (superFocus_) {
            superFocus_->Stacking().ApplySuperFocus(devices_.Model.PictureExplorerPath());
        }
    };
    TUIModel& model = devices_.Model;
    Assign(model.OnApplicationPicturesPathChange, [this](TUIModel&) { EnsurePictureExplorerPath(); });
    Assign(model.OnPictureExplorerPathChange,
           [this](TUIModel&) { browserPanel_->UIModelPictureExplorerPathChange(); });
    Assign(model.OnPictureBrowserThumbnailSizeChange,
           [this](TUIModel&) { browserPanel_->UIModelPictureBrowserThumbnailSizeChange(); });
    Assign(model.OnCameraItemAvailable, [this](TUIModel&, std::int32_t) {
        if (videoCreator_) {
            videoCreator_->ShowDownloadingVideo();
        }
    });
    Assign(model.OnMovieDownloaded, [this](TUIModel&, const std::string& fileName) {
        if (videoCreator_) {
            videoCreator_->VideoDownloaded(fileName);
        }
    });
    turntablePanel_->RunVideoCreator = [this](bool fromThumbnail, int kind, const std::string& file) {
        actVideoProgramStartExecute(fromThumbnail, kind, file);
    };
}

void TForm1::EnsurePictureExplorerPath() {
    TUIModel& model = devices_.Model;
    if (ExcludeTrailingPathDelimiter(model.PictureExplorerPath()).empty()) {
        model.SetPictureExplorerPath(model.ApplicationPicturesPath());
    }
}

TPictureBrowserPanel& TForm1::PictureBrowser() const {
    return *browserPanel_;
}

bool TForm1::PictureBrowserOpen() {
    return browserPanel_->IsOpen();
}

void TForm1::OpenPictureBrowser() {
    if (!browserPanel_->IsOpen()) {
        browserPanel_->actOpenClosePictureBrowserExecute();
    }
}

void TForm1::RefreshThumbnails(bool keepList) {
    browserPanel_->Browser().RefreshThumbnails(keepList);
}

void TForm1::SelectNewestPicture() {
    browserPanel_->Browser().SelectNewest = true;
}

void TForm1::ShowPicturePreview(const TCameraSavePictureSuccessUIEvent& event) {
    OpenPicturePreview(event.FileName, &event.DataObject, &devices_.Model.Switches);
}

void TForm1::ThumbnailPreview(const std::string& path) {
    OpenPicturePreview(path, nullptr, nullptr);
}

void TForm1::RetirePicturePreview() {
    if (!previewForm_) {
        return;
    }
    TPicturePreviewForm* old = previewForm_.release();
    if (!old->isVisible()) {
        old->deleteLater();
        return;
    }
    old->setAttribute(Qt::WA_DeleteOnClose);
    if (QApplication::activeModalWidget() == nullptr) {
        old->close();
    }
}

void TForm1::OpenPicturePreview(const std::string& path, const TBytes* stream, TSettingsList* settings) {
    RetirePicturePreview();
    previewForm_ = std::make_unique<TPicturePreviewForm>(this, devices_.Model, settings);
    TPicturePreview& logic = previewForm_->Logic();
    logic.OnPictureDeleted = [this] { browserPanel_->Browser().RefreshIncremental(); };
    logic.OnPictureRenamed = [this] { browserPanel_->Browser().RefreshIncremental(); };
    previewForm_->show();
    previewForm_->raise();
    TPleaseWaitForm* wait = nullptr;
    if (!QApplication::platformName().startsWith("offscreen")) {
        wait = new TPleaseWaitForm(previewForm_.get());
        wait->HideProgress();
        wait->setWindowFlag(Qt::WindowStaysOnTopHint);
        wait->show();
    }
    struct TCloseWait {
        TPleaseWaitForm* Wait;
        ~TCloseWait() {
            if (Wait) {
                Wait->close();
            }
        }
    } closeWait{wait};
    if (stream) {
        previewForm_->SetPictureStream(*stream);
    }
    previewForm_->SetPictureFileName(path);
}

void TForm1::OpenQuillaneCreator(const std::string& path) {
    if (devices_.Model.PictureExplorerPath().empty()) {
        return;
    }
    quillaneSettings_ = std::make_unique<TQuillaneStoredSettings>();
    PairPresentationSettings(settingsState_.Presentation, *quillaneSettings_,
                             [](const auto& stored, auto& creator) { creator = stored; });
    quillaneForm_ = std::make_unique<TQuillaneCreatorForm>(this, path, MakePleaseWaitFactory(this));
    quillaneForm_->StoredSettings = quillaneSettings_.get();
    quillaneForm_->RefreshPictureBrowser = [this] { browserPanel_->Browser().RefreshIncremental(); };
    connect(quillaneForm_.get(), &QDialog::finished, this, [this] {
        if (!quillaneSettings_) {
            return;
        }
        PairPresentationSettings(settingsState_.Presentation, *quillaneSettings_,
                                 [](auto& stored, const auto& creator) { stored = creator; });
    });
    quillaneForm_->show();
}

void TForm1::AskPresentationAction(const std::string& folder) {
    std::vector<std::string> pictures;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code entryError;
        if (!it->is_regular_file(entryError)) {
            continue;
        }
        const std::string extension = LowerCase(it->path().extension().string());
        if (extension == ".jpeg" || extension == ".jpg" || extension == ".png") {
            pictures.push_back(it->path().string());
        }
    }
    if (pictures.empty()) {
        return;
    }
    std::sort(pictures.begin(), pictures.end());
    const int answer = PresentationChoice ? PresentationChoice() : AskPresentationChoice(this);
    if (answer == IDYES) {
        OpenPictureInEditor(pictures.front());
    } else if (answer == IDNO) {
        OpenQuillaneCreator(pictures.front());
    }
}

void TForm1::actVideoProgramStartExecute(bool fromThumbnail, int thumbnailKind,
                                         const std::string& thumbnailFile) {
    TUIModel& model = devices_.Model;
    TVyxBGRAImageManipulation& view = ImageView();
    const std::int32_t liveViewCommands = view.LiveViewOperations().GetUndoCount();
    if (liveViewCommands > 0) {
        AppMessageBox(FORMAT(rsLiveViewOperationsActive.Text(), liveViewCommands), std::string(),
                      MB_ICONINFORMATION, true);
    }
    TProgramPanel& program = turntablePanel_->Program();
    if (program.VideoProgramControlPanel->isVisible()) {
        program.VideoProgramControlPanel->setFocus();
    }
    view.ShowObjects(false);
    const TLiveViewTimerPause pause(devices_.Cameras);
    struct TShowObjects {
        TVyxBGRAImageManipulation& View;
        ~TShowObjects() { View.ShowObjects(true); }
    } showObjects{view};

    TVideoCreatorParams params;
    params.Mode = 0;
    params.ServiceAddress = model.TessivarURL;
    params.AccountKey = LoadTessivarAccountKey();
    params.PresentationName = model.DefaultVideoPrefix();
    params.UIModel = &model;
    if (!fromThumbnail) {
        const std::string base =
            WithTrailingSeparator(TPictureTaking::ResolveBasePictureFolder(model.ApplicationPicturesPath()));
        params.DestinationFolder =
            WithTrailingSeparator(base + GetNextSeriesName(base, model.DefaultSerieFolderPrefix(), 1, 0));
    } else {
        params.DestinationFolder = WithTrailingSeparator(model.ApplicationPicturesPath());
        if (thumbnailKind == 0) {
            params.Mode = 2;
            params.PicturesPath = thumbnailFile;
        } else if (thumbnailKind == 1) {
            params.Mode = 1;
            params.MovieFile = thumbnailFile;
        }
    }
    int restoredWorkAngle = -1;
    TPlatform* platform = devices_.Platforms.ConnectedPlatform();
    if (platform) {
        TPlatformSettings& settings = *platform->Settings;
        if (model.PlatformRotationTime != 0) {
            settings.VideoFullTurnTime = model.PlatformRotationTime;
        }
        if (!settings.NewCommunication && settings.WorkAngle != 360) {
            restoredWorkAngle = settings.WorkAngle;
            platform->SetWorkAngle(360);
        }
        settings.VideoAngle =
            platform->CanRunProgram(settings) ? program._edtPlatformVideoAngle->Value() : 360;
    }
    TVideoCreatorForm form(this, params);
    videoCreator_ = &form;
    struct TForget {
        TVideoCreatorForm*& Form;
        ~TForget() { Form = nullptr; }
    } forget{videoCreator_};
    form.exec();
    if (restoredWorkAngle >= 0 && devices_.Platforms.ConnectedPlatform() == platform) {
        platform->SetWorkAngle(restoredWorkAngle);
    }
    if (!form.Cancelled()) {
        model.SetPictureExplorerPath(form.GetDestinationFolder());
        browserPanel_->Browser().RefreshIncremental();
    }
}

// ---- the lights standby ----

void TForm1::BuildStandby() {
    TStandbyEnvironment environment;
    environment.Now = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    environment.CursorPos = [] { return QCursor::pos(); };
    environment.CursorOverActiveMainWindow = [this] {
        return isActiveWindow() && frameGeometry().contains(QCursor::pos());
    };
    environment.OtherWindowActive = [this] {
        QWidget* active = QApplication::activeWindow();
        return active && active != this;
    };
    standby_ = std::make_unique<TLightsStandby>(devices_.Model, devices_.Platforms, std::move(environment));
    standby_->LightsOff = [this] { turntablePanel_->Lights().AllLightsOff(); };
    standby_->RestoreLights = [this] { turntablePanel_->Lights().RestoreLights(); };
    standby_->EnableMainWindow = [this](bool enabled) { EnableMainWindow(enabled, true); };
    standby_->ShowStandbyWindow = [this] {
        standbyForm_ = new TPleaseWaitForm(this);
        standbyForm_->setWindowTitle(tr("Standby mode"));
        standbyForm_->ShowMessage(tr("Platform standby mode on"), 0);
        standbyForm_->HideProgress();
        standbyForm_->ExitStandbyButton->show();
        standbyForm_->ExitStandbyButton->setEnabled(true);
        ApplyTheme(standbyForm_->ExitStandbyButton);
        standbyForm_->OnClosed = [this](TPleaseWaitForm*) {
            standbyForm_ = nullptr;
            RunGuarded([this] { standby_->WakeFromStandby(); });
        };
        standbyForm_->show();
    };
}

void TForm1::EnableMainWindow(bool enabled, bool includingBrowser) {
    pnlLeftToolbar_->setEnabled(enabled);
    for (const char* tool : {"imgPlatformTool", "imgCameraTool"}) {
        if (TToolSwitcher::TTool* found = tools_->FindTool(tool)) {
            found->Icon->setEnabled(enabled);
        }
    }
    miApplication_->setEnabled(enabled);
    actions_->SetAllEnabled(enabled);
    if (includingBrowser) {
        PanelBrowser_->setEnabled(enabled);
        PanelPresets_->setEnabled(enabled);
        PanelVyxImage_->setEnabled(enabled);
    } else {
        pnlCenterContent_->setEnabled(enabled);
    }
    pnlRightToolsContainer_->setEnabled(enabled);
    pnlRightToolbar_->setEnabled(enabled);
    pnlBottom_->setEnabled(enabled);
}
