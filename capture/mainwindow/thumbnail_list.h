// TThumbnailList and TThumbnail: the picture browser's scrolling grid of tiles, each with its picture,
// its name and its context menu. The strip never reads folders: the picture browser creates, updates and
// removes the tiles and hands each its picture.
#pragma once

#include "bgra/bgra_bitmap.h"
#include "look/drawn_caption.h"

#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QScrollBar;
class TThumbnailList;
struct TImageObject;

// What a tile shows, from its file's extension.
enum TThumbnailKind { tkPicture = 0, tkMovie = 1, tkPresentation = 2, tkOther = 3 };
TThumbnailKind ThumbnailKindOf(const std::string& fileName, const std::string& filePath);
bool IsBrowserPictureExtension(const std::string& extension);
bool IsBrowserMovieExtension(const std::string& extension);

class TThumbnail : public QWidget, public IDrawnCaption {
    Q_OBJECT

public:
    using TTileEvent = std::function<void(TThumbnail& sender)>;

    explicit TThumbnail(TThumbnailList* list);
    ~TThumbnail() override;

    TThumbnailKind GetKind() const { return ThumbnailKindOf(fileName_, FilePath); }
    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& name);
    // The name as drawn under the picture: whole when it fits, else elided in the middle; the hint holds
    // it whole.
    QString ShownName() const;
    QString ShownCaption() const override { return ShownName(); }
    QString WholeCaption() const override { return QString::fromStdString(fileName_); }
    // Under the picture, centred.
    QRect CaptionRect() const override;
    const TBGRABitmap& Image() const { return image_; }
    void SetImage(const TBGRABitmap& bitmap);
    // The menu's items by the tile's kind; run once, when the browser creates the tile.
    void BuildPopupMenu();
    // Asks the ghost state and sets the ghost item's caption; run when the menu opens.
    void PopupMenuPopup();
    QMenu* PopupMenu() const { return popupMenu_; }

    // The time stamp of the folder entry the last scan found.
    std::filesystem::file_time_type EntryTime{};
    std::string FilePath;
    // 1 selected, 0 never selected, 2 deselected.
    int SelectionState = 0;
    // The job that will deliver the picture; null when none is queued.
    TImageObject* PendingJob = nullptr;
    bool HasGhost = false;
    QAction* GhostMenuItem = nullptr;

    TTileEvent OnDelete, OnOpenInEditor, OnPreview, OnToolsHost, OnRename, OnMultipleRename, OnSuperFocus,
        OnSetGhost, OnQuillaneCreator, OnVideoCreator, OnThumbnailDblClick;
    std::function<bool(TThumbnail& sender)> OnGhostState;
    // The start of a drag out of the tile.
    std::function<void(TThumbnail& sender, Qt::MouseButton button)> OnThumbnailMouseDown;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The name's font: bold on the selected tile.
    QFont NameFont() const;
    QAction* AddItem(const QString& caption, const char* name, TTileEvent TThumbnail::*event);
    // Calls the tile's handler from the event loop's next turn, unless the tile is gone by then.
    void Raise(TTileEvent TThumbnail::*event);

    TThumbnailList* list_;
    std::string fileName_;
    TBGRABitmap image_;
    QMenu* popupMenu_ = nullptr;
    bool pressed_ = false;
    QPoint pressPosition_;
};

class TThumbnailList : public QWidget {
    Q_OBJECT

public:
    explicit TThumbnailList(QWidget* parent);
    ~TThumbnailList() override;

    int Count() const { return static_cast<int>(thumbnails_.size()); }
    TThumbnail* Thumbnail(int index) const { return thumbnails_[static_cast<std::size_t>(index)].get(); }
    TThumbnail* CreateThumbnail();
    // The last tile of that name; null when none.
    TThumbnail* FindByName(const std::string& name) const;
    void DeleteThumbnail(int index);
    void RemoveThumbnail(const TThumbnail& tile);
    void Clear();
    // Null clears the selection.
    void SelectThumbnail(TThumbnail* tile);
    TThumbnail* Selected() const { return selected_; }
    void SetThumbnailSize(int width, int height);
    int ThumbnailWidth() const { return thumbnailWidth_; }
    int ThumbnailHeight() const { return thumbnailHeight_; }
    void ScrollToTop();
    void SortByName();
    void UpdateScrollBar();
    int ColumnCount() const;
    QScrollBar* ScrollBar() const { return scrollBar_; }
    QWidget* Panel() const { return panel_; }
    // The wheel over the tiles: Delta as the wheel reports it (120 a notch).
    void WheelScroll(int delta);

    // Copied into every tile that is added.
    TThumbnail::TTileEvent OnDelete, OnOpenInEditor, OnPreview, OnToolsHost, OnRename, OnMultipleRename,
        OnSuperFocus, OnSetGhost, OnQuillaneCreator, OnVideoCreator, OnThumbnailDblClick;
    std::function<bool(TThumbnail& sender)> OnGhostState;
    std::function<void(TThumbnail& sender, Qt::MouseButton button)> OnThumbnailMouseDown;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TThumbnail;
    void LayoutTiles();

    std::vector<std::unique_ptr<TThumbnail>> thumbnails_;
    TThumbnail* selected_ = nullptr;
    int thumbnailWidth_ = 132;
    int thumbnailHeight_ = 150;
    QWidget* panel_ = nullptr;
    QScrollBar* scrollBar_ = nullptr;
};
