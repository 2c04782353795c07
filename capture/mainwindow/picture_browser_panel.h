// TPictureBrowserPanel: the main window's lower panel with the picture browser, its top bar (folder,
// history, refresh, show in folder, thumbnail size) and the thumbnails' file actions: delete, rename,
// multiple rename, ghost, the image-tools host and opening in the picture editor or the default program.
#pragma once

#include "bgra/bgra_bitmap.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QMenu;
class QToolButton;
class TBCButton;
class TCDTrackBar;
class TElidedLabel;
class TPanel;
class TPictureBrowser;
class TThumbnail;
class TThumbnailList;
class TUIModel;
class TCameraManager;
class TVyxBGRAImageManipulation;

// The ghost picture laid in the middle of a Width x Height picture, its outermost pixel lines stretched
// over the margins.
TBGRABitmap CenterGhostPicture(const TBGRABitmap& ghost, int width, int height);

class TPictureBrowserPanel : public QObject {
    Q_OBJECT

public:
    // PanelBrowser is collapsed to its top bar and opens to OpenHeight.
    TPictureBrowserPanel(TPanel* panelBrowser, TPanel* holder, TUIModel& model, TCameraManager& cameras,
                         TVyxBGRAImageManipulation& view, bool startThread = true);
    ~TPictureBrowserPanel() override;

    TPictureBrowser& Browser() const { return *browser_; }
    TThumbnailList& List() const { return *list_; }
    bool IsOpen() const;

    // Handlers, callable by tests.
    void actOpenClosePictureBrowserExecute();
    void _lblBrowserDirClick();
    void _lblBrowserDirButtonClick();
    void bcbRefreshPictureBrowserClick();
    void bcbShowInFolderClick();
    void tnThumbnailsSizeChange();
    void UIModelPictureExplorerPathChange();
    void UIModelPictureBrowserThumbnailSizeChange();
    void ThumbnailDelete(TThumbnail& tile);
    void ThumbnailRename(TThumbnail& tile);
    void ThumbnailMultipleRename(TThumbnail& tile);
    void ThumbnailSetGhost(TThumbnail& tile);
    bool ThumbnailGhostState(TThumbnail& tile);
    void ThumbnailToolsHost(TThumbnail& tile);
    void ThumnailListDblClick(TThumbnail& tile);
    void ThumbnailMouseDown(TThumbnail& tile, Qt::MouseButton button);
    // The folder-history menu as it was last built.
    QMenu* HistoryMenu() const { return pmBrowserDir_; }

    // What the main window does for the tiles.
    std::function<void(TThumbnail&)> OnPreview;
    std::function<void(TThumbnail&)> OnQuillaneCreator;
    std::function<void(TThumbnail&)> OnVideoCreator;
    std::function<void(TThumbnail&)> OnSuperFocus;
    // The multi-rename dialog on a folder; answers whether it renamed (tests replace it).
    std::function<bool(const std::string& folder)> MultipleRename;
    // The rename question: answers whether the user confirmed, with Value changed (tests replace it).
    std::function<bool(const std::string& caption, std::string& value)> AskNewName;

    static constexpr int OpenHeight = 200;
    TElidedLabel* _lblBrowserDir = nullptr;
    TBCButton* bcbChangeFolder = nullptr;
    TCDTrackBar* tnThumbnailsSize = nullptr;

private:
    TPanel* panelBrowser_;
    TPanel* panelBrowserTop_ = nullptr;
    TUIModel& model_;
    TCameraManager& cameras_;
    TVyxBGRAImageManipulation& view_;
    std::unique_ptr<TPictureBrowser> browser_;
    TThumbnailList* list_ = nullptr;
    QMenu* pmBrowserDir_ = nullptr;
};
