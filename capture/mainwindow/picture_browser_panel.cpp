#include "mainwindow/picture_browser_panel.h"

#include "look/elided_label.h"

#include "camera/camera_event.h"
#include "camera/camera_manager.h"
#include "core/app_paths.h"
#include "core/common_exceptions.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/message_box.h"
#include "core/picture_files.h"
#include "core/resource_strings.h"
#include "core/text_helpers.h"
#include "core/ui_model.h"
#include "core/ui_utils.h"
#include "imageview/image_view.h"
#include "imageview/undo_redo.h"
#include "imaging/filtrano_launch.h"
#include "imaging/opencv_bridge.h"
#include "imaging/picture_editor_launch.h"
#include "look/elided_label.h"
#include "look/form_support.h"
#include "look/multirename_form.h"
#include "look/vyx_input_query_form.h"
#include "look/vyx_select_directory_dialog.h"
#include "mainwindow/live_view_timer_pause.h"
#include "mainwindow/picture_browser.h"
#include "mainwindow/thumbnail_list.h"
#include "publish/video_tools.h"
#include "toolbars/tool_bar_controls.h"

#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QCursor>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QToolButton>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr TResourceString rsDeletePhoto{"mainunit.rsdeletephoto",
                                        "Are you sure you want to delete selected photo?"};
constexpr TResourceString rsDeleteObject{"mainunit.rsdeleteobject",
                                         "Are you sure you want to delete selected object?"};
constexpr TResourceString rsDeleteCaption{"mainunit.rsdelete", "Delete"};
constexpr TResourceString rsErrorDeleting{"mainunit.rserrordeleting", "Error deleting object: "};
constexpr TResourceString rsRenamePicture{"mainunit.rsrenamepicture", "Rename picture"};
constexpr TResourceString rsErrorRenaming{"mainunit.rserrorrenaming", "Error renaming picture: "};
constexpr TResourceString rsGhostSmaller{"mainunit.rsghostsmaller",
                                         "Ghost image is smaller than Live View. Do you want to center it?"};
constexpr TResourceString rsFolderCreated{"mainunit.rsfoldercreated", "Folder %s created successfully."};
constexpr TResourceString rsCannotCreateFolder{"mainunit.rscannotcreatefolder",
                                               "Cannot create destination folder %s"};
constexpr TResourceString rsChangeFolder{"mainunit.rschangefolder", "Change your current folder (%s)"};
constexpr TResourceString rsNoHistory{"mainunit.rsnohistory", "<no history entries>"};
constexpr const char* GhostQuestionCaption = "Kavenda v. 5.1  [64bit]";

std::string WithoutTrailingSeparator(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

std::string WithTrailingSeparator(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

bool IsPresentationPage(const std::string& filePath) {
    return LowerCase(fs::path(filePath).extension().string()) == ".html";
}

// The folder a presentation tile stands for: the one named like the tile, which holds the page's folder.
fs::path PresentationFolder(const std::string& pagePath) {
    const fs::path pages = fs::path(pagePath).parent_path();
    return pages.filename() == "Presentation_for_Local_Computer" ? pages.parent_path() : pages;
}

// Runs a tile handler with its exceptions handed to the application's handler.
std::function<void(TThumbnail&)> Guarded(std::function<void(TThumbnail&)> handler) {
    return [handler = std::move(handler)](TThumbnail& tile) { RunGuarded([&] { handler(tile); }); };
}

} // namespace

TBGRABitmap CenterGhostPicture(const TBGRABitmap& ghost, int width, int height) {
    TBGRABitmap centred(width, height, TBGRAPixel{0, 0, 0, 0});
    const int x0 = (width - ghost.Width()) / 2;
    const int y0 = (height - ghost.Height()) / 2;
    const int x1 = x0 + ghost.Width();
    const int y1 = y0 + ghost.Height();
    centred.PutImage(x0, y0, ghost, TDrawMode::dmSet);
    for (int y = 0; y < y0; ++y) {
        for (int x = x0; x < x1; ++x) {
            centred.SetPixel(x, y, centred.GetPixel(x, y0));
        }
    }
    for (int y = y1; y < height; ++y) {
        for (int x = x0; x < x1; ++x) {
            centred.SetPixel(x, y, centred.GetPixel(x, y1 - 1));
        }
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < x0; ++x) {
            centred.SetPixel(x, y, centred.GetPixel(x0, y));
        }
        for (int x = x1; x < width; ++x) {
            centred.SetPixel(x, y, centred.GetPixel(x1 - 1, y));
        }
    }
    return centred;
}

TPictureBrowserPanel::TPictureBrowserPanel(TPanel* panelBrowser, TPanel* holder, TUIModel& model,
                                           TCameraManager& cameras, TVyxBGRAImageManipulation& view,
                                           bool startThread)
    : panelBrowser_(panelBrowser), model_(model), cameras_(cameras), view_(view),
      browser_(std::make_unique<TPictureBrowser>(startThread)) {
    panelBrowserTop_ = MakePanel(panelBrowser, "PanelBrowserTop", false, 4, 2);
    panelBrowserTop_->setFixedHeight(30);
    static_cast<QBoxLayout*>(panelBrowser->layout())->insertWidget(0, panelBrowserTop_);
    QLabel* title = MakeLabel(panelBrowserTop_, "lblPictureBrowser", tr("Picture Explorer"));
    title->setWordWrap(false);
    OnWidgetClick(title, [this] { RunGuarded([this] { actOpenClosePictureBrowserExecute(); }); });
    // The folder gives way first in a narrow window: it is shortened in the middle, whole in its hint.
    _lblBrowserDir = new TElidedLabel(panelBrowserTop_);
    _lblBrowserDir->setObjectName("_lblBrowserDir");
    AddToParentLayout(_lblBrowserDir);
    OnWidgetClick(_lblBrowserDir, [this] { RunGuarded([this] { _lblBrowserDirClick(); }); });
    auto* history = new QToolButton(panelBrowserTop_);
    history->setObjectName("_lblBrowserDirButton");
    history->setArrowType(Qt::DownArrow);
    AddToParentLayout(history);
    connect(history, &QToolButton::clicked, this,
            [this] { RunGuarded([this] { _lblBrowserDirButtonClick(); }); });
    pmBrowserDir_ = new QMenu(panelBrowserTop_);
    pmBrowserDir_->setObjectName("pmBrowserDir");
    pmBrowserDir_->addAction(QString::fromStdString(rsNoHistory.Text()))->setEnabled(false);
    bcbChangeFolder = MakeButton(panelBrowserTop_, "bcbChangeFolder", tr("Folder..."));
    bcbChangeFolder->OnClick = [this](TBCButton*) { RunGuarded([this] { _lblBrowserDirClick(); }); };
    TBCButton* refresh =
        MakeButton(panelBrowserTop_, "bcbRefreshPictureBrowser", tr("Refresh"), tr("Refresh"));
    refresh->OnClick = [this](TBCButton*) { RunGuarded([this] { bcbRefreshPictureBrowserClick(); }); };
    TBCButton* showInFolder =
        MakeButton(panelBrowserTop_, "bcbShowInFolder", tr("Show in folder"), tr("Show in folder"));
    showInFolder->OnClick = [this](TBCButton*) { RunGuarded([this] { bcbShowInFolderClick(); }); };
    // Narrow enough for the centre of the smallest window with the Mask & Photo column open.
    history->setMinimumWidth(18);
    history->setMaximumWidth(24);
    for (TBCButton* button : {bcbChangeFolder, refresh, showInFolder}) {
        button->setMinimumWidth(28);
    }
    tnThumbnailsSize = MakeTrackBar(panelBrowserTop_, "tnThumbnailsSize", 3, 15, 10);
    tnThumbnailsSize->setFixedWidth(120);
    // Small arrows and knob leave the knob room to move on the short bar.
    tnThumbnailsSize->ParamsRef().SetValue("slider.size", "14");
    tnThumbnailsSize->ParamsRef().SetValue("arrow.size", "12");
    tnThumbnailsSize->OnChange = [this](TCDControl*) { RunGuarded([this] { tnThumbnailsSizeChange(); }); };

    list_ = new TThumbnailList(holder);
    AddToParentLayout(list_);
    list_->OnPreview = Guarded([this](TThumbnail& tile) {
        if (OnPreview) {
            OnPreview(tile);
        }
    });
    list_->OnOpenInEditor = Guarded([](TThumbnail& tile) { OpenPictureInEditor(tile.FilePath); });
    list_->OnDelete = Guarded([this](TThumbnail& tile) { ThumbnailDelete(tile); });
    list_->OnRename = Guarded([this](TThumbnail& tile) { ThumbnailRename(tile); });
    list_->OnMultipleRename = Guarded([this](TThumbnail& tile) { ThumbnailMultipleRename(tile); });
    list_->OnToolsHost = Guarded([this](TThumbnail& tile) { ThumbnailToolsHost(tile); });
    list_->OnSetGhost = Guarded([this](TThumbnail& tile) { ThumbnailSetGhost(tile); });
    list_->OnGhostState = [this](TThumbnail& tile) { return ThumbnailGhostState(tile); };
    list_->OnQuillaneCreator = Guarded([this](TThumbnail& tile) {
        if (OnQuillaneCreator) {
            OnQuillaneCreator(tile);
        }
    });
    list_->OnVideoCreator = Guarded([this](TThumbnail& tile) {
        if (OnVideoCreator) {
            OnVideoCreator(tile);
        }
    });
    list_->OnSuperFocus = Guarded([this](TThumbnail& tile) {
        if (OnSuperFocus) {
            OnSuperFocus(tile);
        }
    });
    list_->OnThumbnailDblClick = Guarded([this](TThumbnail& tile) { ThumnailListDblClick(tile); });
    list_->OnThumbnailMouseDown = [this](TThumbnail& tile, Qt::MouseButton button) {
        RunGuarded([&] { ThumbnailMouseDown(tile, button); });
    };
    browser_->SetThumbnailList(list_);
    browser_->SetImageSize(132, 150);

    MultipleRename = [this](const std::string& folder) {
        TMultirenameForm form(panelBrowser_->window(), folder);
        return form.exec() == mrOk;
    };
    AskNewName = [this](const std::string& caption, std::string& value) {
        TVyxInputQueryForm form(panelBrowser_->window(), caption, std::string(), value);
        if (form.exec() != mrOk) {
            return false;
        }
        value = form.GetValue();
        return true;
    };
    panelBrowser_->setFixedHeight(panelBrowserTop_->height());
}

TPictureBrowserPanel::~TPictureBrowserPanel() {
    browser_.reset();
}

bool TPictureBrowserPanel::IsOpen() const {
    return panelBrowser_->height() > panelBrowserTop_->height();
}

void TPictureBrowserPanel::actOpenClosePictureBrowserExecute() {
    if (!IsOpen()) {
        panelBrowser_->setFixedHeight(OpenHeight);
        browser_->SetActive(true);
        browser_->SetFolder(model_.PictureExplorerPath());
    } else {
        browser_->SetActive(false);
        panelBrowser_->setFixedHeight(panelBrowserTop_->height());
    }
}

void TPictureBrowserPanel::_lblBrowserDirClick() {
    const TLiveViewTimerPause pause(cameras_);
    TVyxSelectDirectoryDialog dialog(panelBrowser_->window());
    dialog.SetTitle(rsSelectDirectory.Text());
    dialog.SetInitialDir(model_.PictureExplorerPath());
    if (dialog.Execute()) {
        model_.SetPictureExplorerPath(dialog.Directory);
    }
}

void TPictureBrowserPanel::_lblBrowserDirButtonClick() {
    if (!model_.PictureBrowserHistory.empty()) {
        pmBrowserDir_->clear();
        auto* group = new QActionGroup(pmBrowserDir_);
        const std::string current = UpperCase(model_.PictureExplorerPath());
        for (const std::string& folder : model_.PictureBrowserHistory) {
            QAction* item = pmBrowserDir_->addAction(QString::fromStdString(folder));
            item->setCheckable(true);
            item->setActionGroup(group);
            item->setChecked(UpperCase(folder) == current);
            connect(item, &QAction::triggered, this, [this, item] {
                RunGuarded([this, item] {
                    model_.SetPictureExplorerPath(item->text().toStdString());
                    item->setChecked(true);
                });
            });
        }
    }
    if (!QApplication::platformName().startsWith("offscreen")) {
        pmBrowserDir_->popup(QCursor::pos());
    }
}

void TPictureBrowserPanel::bcbRefreshPictureBrowserClick() {
    browser_->RefreshThumbnails(true);
}

void TPictureBrowserPanel::bcbShowInFolderClick() {
    const std::string folder = browser_->Folder();
    std::error_code error;
    if (TThumbnail* selected = list_->Selected();
        selected && fs::exists(folder + selected->FileName(), error)) {
        ShowInExplorer(folder + selected->FileName(), true);
    } else {
        ShowInExplorer(folder, false);
    }
}

void TPictureBrowserPanel::tnThumbnailsSizeChange() {
    int width = 0;
    int height = 0;
    BrowserTileSize(tnThumbnailsSize->Position(), width, height);
    list_->SetThumbnailSize(width, height);
    model_.SetPictureBrowserThumbnailSize(tnThumbnailsSize->Position());
}

void TPictureBrowserPanel::UIModelPictureBrowserThumbnailSizeChange() {
    const int position = model_.PictureBrowserThumbnailSize();
    if (tnThumbnailsSize->Position() != position) {
        tnThumbnailsSize->SetPosition(position);
    }
    int width = 0;
    int height = 0;
    BrowserTileSize(position, width, height);
    list_->SetThumbnailSize(width, height);
}

void TPictureBrowserPanel::UIModelPictureExplorerPathChange() {
    const std::string path = model_.PictureExplorerPath();
    if (WithoutTrailingSeparator(path).empty() || path == "/") {
        if (!model_.ApplicationPicturesPath().empty() && path != model_.ApplicationPicturesPath()) {
            model_.SetPictureExplorerPath(model_.ApplicationPicturesPath());
        }
        return;
    }
    std::error_code error;
    if (!fs::is_directory(path, error)) {
        if (CreateFolderPath(path)) {
            Log(this, FORMAT(rsFolderCreated.Text(), path));
        } else {
            AppMessageBox(FORMAT(rsCannotCreateFolder.Text(), path), "Kavenda", MB_ICONEXCLAMATION, true);
            if (path != model_.ApplicationPicturesPath()) {
                model_.SetPictureExplorerPath(model_.ApplicationPicturesPath());
            }
            return;
        }
    }
    _lblBrowserDir->SetFullText(QString::fromStdString(path));
    const QString hint = QString::fromStdString(FORMAT(rsChangeFolder.Text(), path));
    _lblBrowserDir->setToolTip(hint);
    bcbChangeFolder->setToolTip(hint);
    browser_->SetFolder(path);
    PushBrowserHistory(model_.PictureBrowserHistory, path);
    if (!browser_->Active()) {
        actOpenClosePictureBrowserExecute();
    }
}

void TPictureBrowserPanel::ThumbnailDelete(TThumbnail& tile) {
    // The tile may go while the question is open (a series refreshes the strip): only copies are used.
    const std::string path = tile.FilePath;
    const bool isObject = IsPresentationPage(path);
    const std::string name = isObject ? tile.FileName() : path;
    const std::string text = (isObject ? rsDeleteObject.Text() : rsDeletePhoto.Text()) + "\r\n\r\n" + name;
    if (AppMessageBox(text, rsDeleteCaption.Text(), MB_YESNO | MB_ICONQUESTION, true) != IDYES) {
        return;
    }
    bool deleted = false;
    if (isObject) {
        std::error_code error;
        fs::remove_all(PresentationFolder(path), error);
        deleted = !error;
    } else {
        deleted = DeletePictureFile(path);
    }
    if (!deleted) {
        throw TIntendedException(rsErrorDeleting.Text() + name);
    }
    browser_->RefreshThumbnails(true);
}

void TPictureBrowserPanel::ThumbnailRename(TThumbnail& tile) {
    const TLiveViewTimerPause pause(cameras_);
    // The tile may go while the question is open: only copies are used.
    const std::string path = tile.FilePath;
    const fs::path file(path);
    const bool presentation = IsPresentationPage(path);
    std::string folder = WithTrailingSeparator(file.parent_path().string());
    std::string base = file.stem().string();
    const std::string extension = file.extension().string();
    if (presentation) {
        folder = PresentationFolder(path).string();
        base = fs::path(folder).filename().string();
    }
    std::string value = base;
    if (!AskNewName(rsRenamePicture.Text(), value)) {
        return;
    }
    bool renamed = false;
    if (presentation) {
        const std::string target = WithTrailingSeparator(fs::path(folder).parent_path().string()) + value;
        std::error_code error;
        if (!fs::exists(target, error)) {
            fs::rename(folder, target, error);
            renamed = !error;
        }
    } else {
        renamed = RenamePictureFile(path, folder + value + extension);
    }
    if (!renamed) {
        throw TIntendedException(rsErrorRenaming.Text() + path);
    }
    browser_->RefreshThumbnails(true);
}

void TPictureBrowserPanel::ThumbnailMultipleRename(TThumbnail&) {
    if (model_.PictureExplorerPath().empty()) {
        return;
    }
    if (MultipleRename(WithTrailingSeparator(model_.PictureExplorerPath()))) {
        browser_->RefreshThumbnails(false);
    }
}

bool TPictureBrowserPanel::ThumbnailGhostState(TThumbnail&) {
    return view_.LiveViewOperations().HasGhost();
}

void TPictureBrowserPanel::ThumbnailSetGhost(TThumbnail& tile) {
    TUndoRedo& operations = view_.LiveViewOperations();
    if (operations.HasGhost()) {
        operations.DeleteCommand(udaGhost, std::string());
        return;
    }
    TBGRABitmap ghost;
    LoadBitmapThroughOpenCV(tile.FilePath, ghost, -1);
    int answer = IDNO;
    TCameraImageDimension& dimension = view_.GetCameraImageDimension();
    const int width = dimension.GetWidth();
    const int height = dimension.GetHeight();
    if (ghost.Width() < width && ghost.Height() < height) {
        answer = AppMessageBox(rsGhostSmaller.Text(), GhostQuestionCaption, MB_YESNOCANCEL | MB_ICONQUESTION,
                               true);
        if (answer == IDYES) {
            ghost = CenterGhostPicture(ghost, width, height);
        }
    }
    if (answer != IDCANCEL) {
        operations.AddGhost(ghost, true);
    }
}

void TPictureBrowserPanel::ThumbnailToolsHost(TThumbnail& tile) {
    auto params = std::make_unique<TFiltranoParams>();
    params->SettingsFile = GetToolsHostConfigFileName();
    params->ImagePath = tile.FilePath;
    params->LanguageSuffix = model_.ApplicationLanguage();
    OpenFiltranoHost(std::move(params));
    browser_->RefreshThumbnails(true);
}

void TPictureBrowserPanel::ThumnailListDblClick(TThumbnail& tile) {
    switch (tile.GetKind()) {
    case tkMovie:
        if (OnVideoCreator) {
            OnVideoCreator(tile);
        }
        break;
    case tkPresentation:
        if (IsPresentationPage(tile.FilePath)) {
            OpenDocument(tile.FilePath);
        }
        break;
    default:
        OpenDocument(tile.FilePath);
        break;
    }
}

void TPictureBrowserPanel::ThumbnailMouseDown(TThumbnail& tile, Qt::MouseButton button) {
    if (button != Qt::LeftButton) {
        return;
    }
    const std::string folder = browser_->Folder();
    std::error_code error;
    if (!fs::exists(folder + tile.FileName(), error)) {
        return;
    }
    std::unique_ptr<QMimeData> data = GetFileListDataObject(folder, {tile.FileName()});
    if (!data || QApplication::platformName().startsWith("offscreen")) {
        return;
    }
    auto* drag = new QDrag(&tile);
    drag->setMimeData(data.release());
    drag->exec(Qt::CopyAction);
}
