#include "mainwindow/thumbnail_list.h"

#include "bgra/qt/bgra_qimage.h"
#include "core/picture_files.h"
#include "core/text_helpers.h"
#include "mainwindow/picture_browser.h"
#include "mainwindow/theme_colors.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int ScrollBarWidth = 20;
constexpr int TileSpacing = 20;

std::string UpperExtension(const std::string& name) {
    return UpperCase(std::filesystem::path(name).extension().string());
}

bool LessByCaption(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) {
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        };
        return static_cast<unsigned char>(lower(x)) < static_cast<unsigned char>(lower(y));
    });
}

} // namespace

bool IsBrowserPictureExtension(const std::string& extension) {
    static const char* const pictures[] = {".JPG", ".PNG", ".CR2", ".CR3", ".NEF", ".TIF", ".TIFF"};
    const std::string upper = UpperCase(extension);
    return std::any_of(std::begin(pictures), std::end(pictures),
                       [&upper](const char* e) { return upper == e; });
}

bool IsBrowserMovieExtension(const std::string& extension) {
    static const char* const movies[] = {".MOV", ".AVI", ".MP4", ".MPG"};
    const std::string upper = UpperCase(extension);
    return std::any_of(std::begin(movies), std::end(movies), [&upper](const char* e) { return upper == e; });
}

TThumbnailKind ThumbnailKindOf(const std::string& fileName, const std::string& filePath) {
    const std::string extension = UpperExtension(fileName);
    if (IsBrowserPictureExtension(extension)) {
        return tkPicture;
    }
    if (IsBrowserMovieExtension(extension)) {
        return tkMovie;
    }
    if (UpperExtension(filePath) == ".HTML") {
        return tkPresentation;
    }
    return tkOther;
}

// ---- TThumbnail ----

TThumbnail::TThumbnail(TThumbnailList* list) : QWidget(list->Panel()), list_(list) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

TThumbnail::~TThumbnail() {
    if (PendingJob) {
        PendingJob->Thumbnail = nullptr;
    }
}

void TThumbnail::SetFileName(const std::string& name) {
    if (name != fileName_) {
        fileName_ = name;
        setObjectName(QString::fromStdString(name));
        setToolTip(QString::fromStdString(name));
        update();
    }
}

void TThumbnail::SetImage(const TBGRABitmap& bitmap) {
    image_ = bitmap;
    update();
}

QAction* TThumbnail::AddItem(const QString& caption, const char* name, TTileEvent TThumbnail::*event) {
    QAction* item = popupMenu_->addAction(caption);
    if (name) {
        item->setObjectName(name);
    }
    connect(item, &QAction::triggered, this, [this, event] { Raise(event); });
    return item;
}

void TThumbnail::Raise(TTileEvent TThumbnail::*event) {
    // The handler runs once the menu or the mouse event that asked for it is done with this tile: it may
    // refresh the strip, which removes this tile and its menu.
    QPointer<TThumbnail> tile(this);
    QMetaObject::invokeMethod(
        list_,
        [tile, event] {
            if (tile) {
                if (const TTileEvent handler = tile->*event) {
                    handler(*tile);
                }
            }
        },
        Qt::QueuedConnection);
}

void TThumbnail::BuildPopupMenu() {
    delete popupMenu_;
    GhostMenuItem = nullptr;
    popupMenu_ = new QMenu(this);
    connect(popupMenu_, &QMenu::aboutToShow, this, [this] { PopupMenuPopup(); });
    const bool raw = IsRawFileExtension(fileName_, false);
    const TThumbnailKind kind = GetKind();
    const bool picture = kind == tkPicture && !raw;
    if (picture) {
        AddItem(tr("Preview"), "thbmiPreview", &TThumbnail::OnPreview);
        AddItem(tr("Open in Imprella"), nullptr, &TThumbnail::OnOpenInEditor);
        AddItem(tr("Filtrano..."), "thbmiFiltrano", &TThumbnail::OnToolsHost);
        popupMenu_->addSeparator();
    }
    AddItem(tr("Delete"), nullptr, &TThumbnail::OnDelete);
    AddItem(tr("Rename..."), nullptr, &TThumbnail::OnRename);
    AddItem(tr("Multiple files rename..."), nullptr, &TThumbnail::OnMultipleRename);
    if (picture) {
        GhostMenuItem = AddItem(tr("Set ghost on this file"), "thbmiGhost", &TThumbnail::OnSetGhost);
        AddItem(tr("Open Quillane Creator"), "thbmiQuillane", &TThumbnail::OnQuillaneCreator);
        if (OstrivaneToolExists()) {
            AddItem(tr("Run SuperFocus on images"), "thbmiSuperFocus", &TThumbnail::OnSuperFocus);
        }
    }
    if (kind != tkPresentation && !raw) {
        AddItem(tr("Open Video Creator"), "thbmiVideoCreator", &TThumbnail::OnVideoCreator);
    }
}

void TThumbnail::PopupMenuPopup() {
    if (!GhostMenuItem || GetKind() != tkPicture) {
        return;
    }
    HasGhost = OnGhostState ? OnGhostState(*this) : false;
    GhostMenuItem->setText(HasGhost ? tr("Unset ghost") : tr("Set ghost on this file"));
    ApplyTheme(popupMenu_);
}

namespace {

QFont TileFont() {
    return QFont("Arial", 10);
}

} // namespace

QFont TThumbnail::NameFont() const {
    QFont font = TileFont();
    font.setBold(SelectionState == 1);
    return font;
}

QString TThumbnail::ShownName() const {
    return QFontMetrics(NameFont()).elidedText(QString::fromStdString(fileName_), Qt::ElideMiddle, width() - 4);
}

QRect TThumbnail::CaptionRect() const {
    const QFontMetrics metrics(NameFont());
    const int textWidth = metrics.horizontalAdvance(ShownName());
    return QRect(textWidth < width() ? (width() - textWidth) / 2 : 2, height() - 18, textWidth, metrics.height());
}

void TThumbnail::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int w = width();
    const int h = height();
    const QColor highlight = ThemeQColor("THUMBNAIL_HIGHLIGHT_COLOR", 0x505050);
    if (SelectionState == 1) {
        painter.fillRect(QRect(0, 0, w - 4, h), highlight);
    }
    painter.fillRect(QRect(QPoint(8, 8), QPoint(w - 5, h - 23)), highlight);
    const QRect inner(QPoint(4, 4), QPoint(w - 9, h - 27));
    painter.setPen(ThemeQColor("THUMBNAIL_PEN_COLOR", 0x808080));
    painter.setBrush(ThemeQColor("THUMBNAIL_BACKGROUND_COLOR", 0x303030));
    painter.drawRect(inner);
    if (!image_.Empty()) {
        // The picture keeps its proportions: fitted into the inner rectangle less a pixel each side.
        const bool larger = image_.Width() > inner.width() || image_.Height() > inner.height();
        const QSize room = larger ? QSize(inner.width() - 2, inner.height() - 2)
                                  : QSize(image_.Width() - 2, image_.Height() - 2);
        const QImage picture = BitmapAsQImage(image_).scaled(room.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio,
                                                             Qt::SmoothTransformation);
        painter.drawImage(inner.left() + std::abs(inner.width() - picture.width()) / 2,
                          inner.top() + std::abs(inner.height() - picture.height()) / 2, picture);
    }
    painter.setFont(NameFont());
    painter.setPen(ThemeQColor("FONT_COLOR", 0xE0E0E0));
    const QRect caption = CaptionRect();
    painter.drawText(caption.left(), caption.top() + painter.fontMetrics().ascent(), ShownName());
}

void TThumbnail::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (list_->selected_ && list_->selected_ != this) {
        list_->selected_->SelectionState = 0;
    }
    SelectionState = 1;
    list_->SelectThumbnail(this);
    list_->update();
    pressed_ = true;
    pressPosition_ = event->pos();
}

void TThumbnail::mouseMoveEvent(QMouseEvent* event) {
    // A drag out starts once the pressed mouse has moved a little.
    if (pressed_ && (event->buttons() & Qt::LeftButton) &&
        (event->pos() - pressPosition_).manhattanLength() >= QApplication::startDragDistance()) {
        pressed_ = false;
        if (OnThumbnailMouseDown) {
            OnThumbnailMouseDown(*this, Qt::LeftButton);
        }
    }
}

void TThumbnail::mouseReleaseEvent(QMouseEvent*) {
    pressed_ = false;
}

void TThumbnail::mouseDoubleClickEvent(QMouseEvent*) {
    Raise(&TThumbnail::OnThumbnailDblClick);
}

void TThumbnail::contextMenuEvent(QContextMenuEvent* event) {
    if (popupMenu_) {
        popupMenu_->popup(event->globalPos());
    }
}

// ---- TThumbnailList ----

TThumbnailList::TThumbnailList(QWidget* parent) : QWidget(parent) {
    setObjectName("ThumbnailList");
    setFocusPolicy(Qt::StrongFocus);
    panel_ = new QWidget(this);
    panel_->setObjectName("ThumbnailListPanel");
    panel_->installEventFilter(this);
    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    scrollBar_->setFixedWidth(ScrollBarWidth);
    scrollBar_->setValue(0);
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this] { UpdateScrollBar(); });
    UpdateScrollBar();
}

TThumbnailList::~TThumbnailList() {
    // The tiles are parented to the panel: they go before it.
    selected_ = nullptr;
    thumbnails_.clear();
}

TThumbnail* TThumbnailList::CreateThumbnail() {
    auto tile = std::make_unique<TThumbnail>(this);
    TThumbnail* added = tile.get();
    tile->resize(thumbnailWidth_, thumbnailHeight_);
    tile->OnDelete = OnDelete;
    tile->OnOpenInEditor = OnOpenInEditor;
    tile->OnPreview = OnPreview;
    tile->OnToolsHost = OnToolsHost;
    tile->OnRename = OnRename;
    tile->OnMultipleRename = OnMultipleRename;
    tile->OnSuperFocus = OnSuperFocus;
    tile->OnSetGhost = OnSetGhost;
    tile->OnQuillaneCreator = OnQuillaneCreator;
    tile->OnVideoCreator = OnVideoCreator;
    tile->OnThumbnailDblClick = OnThumbnailDblClick;
    tile->OnGhostState = OnGhostState;
    tile->OnThumbnailMouseDown = OnThumbnailMouseDown;
    tile->show();
    thumbnails_.push_back(std::move(tile));
    LayoutTiles();
    return added;
}

TThumbnail* TThumbnailList::FindByName(const std::string& name) const {
    for (auto it = thumbnails_.rbegin(); it != thumbnails_.rend(); ++it) {
        if ((*it)->FileName() == name) {
            return it->get();
        }
    }
    return nullptr;
}

void TThumbnailList::DeleteThumbnail(int index) {
    if (index < 0 || index >= Count()) {
        return;
    }
    if (thumbnails_[static_cast<std::size_t>(index)].get() == selected_) {
        selected_ = nullptr;
    }
    thumbnails_.erase(thumbnails_.begin() + index);
}

void TThumbnailList::RemoveThumbnail(const TThumbnail& tile) {
    const std::string name = tile.FileName();
    for (int i = 0; i < Count(); ++i) {
        if (Thumbnail(i)->FileName() == name) {
            DeleteThumbnail(i);
            return;
        }
    }
}

void TThumbnailList::Clear() {
    for (int i = Count() - 1; i >= 0; --i) {
        DeleteThumbnail(i);
    }
    selected_ = nullptr;
}

void TThumbnailList::SelectThumbnail(TThumbnail* tile) {
    if (tile == selected_) {
        return;
    }
    for (const auto& each : thumbnails_) {
        each->SelectionState = 2;
        each->update();
    }
    selected_ = tile;
    LayoutTiles();
    update();
    setFocus();
    if (!tile) {
        return;
    }
    tile->SelectionState = 1;
    const int columns = ColumnCount();
    if (columns > 0) {
        int index = 0;
        while (index < Count() && Thumbnail(index) != tile) {
            ++index;
        }
        const int top = TileSpacing + (index / columns) * (thumbnailHeight_ + TileSpacing);
        const int bottom = top + thumbnailHeight_ + TileSpacing;
        if (top < scrollBar_->value()) {
            scrollBar_->setValue(top);
        } else if (bottom > scrollBar_->value() + panel_->height()) {
            scrollBar_->setValue(bottom - panel_->height());
        }
    }
}

void TThumbnailList::SetThumbnailSize(int width, int height) {
    if (width == thumbnailWidth_ && height == thumbnailHeight_) {
        return;
    }
    thumbnailWidth_ = width;
    thumbnailHeight_ = height;
    for (const auto& tile : thumbnails_) {
        tile->resize(width, height);
    }
    UpdateScrollBar();
}

void TThumbnailList::ScrollToTop() {
    scrollBar_->setValue(0);
}

void TThumbnailList::SortByName() {
    const auto less = [](const auto& a, const auto& b) { return LessByCaption(a->FileName(), b->FileName()); };
    // A strip in order (a capture with the newest name was appended) keeps its tiles where they are.
    if (std::is_sorted(thumbnails_.begin(), thumbnails_.end(), less)) {
        return;
    }
    std::stable_sort(thumbnails_.begin(), thumbnails_.end(), less);
    LayoutTiles();
}

int TThumbnailList::ColumnCount() const {
    if (thumbnails_.empty()) {
        return 0;
    }
    return std::max(0, (width() - ScrollBarWidth - TileSpacing) / (thumbnailWidth_ + TileSpacing));
}

void TThumbnailList::UpdateScrollBar() {
    scrollBar_->setGeometry(width() - ScrollBarWidth, 0, ScrollBarWidth, height());
    panel_->setGeometry(0, 0, std::max(0, width() - ScrollBarWidth), height());
    const int columns = ColumnCount();
    if (columns > 0) {
        const int rows = (Count() + columns - 1) / columns;
        const int content = rows * (thumbnailHeight_ + TileSpacing) + TileSpacing;
        const bool needed = panel_->height() < content;
        scrollBar_->blockSignals(true);
        scrollBar_->setMaximum(needed ? content - panel_->height() : 0);
        scrollBar_->blockSignals(false);
        scrollBar_->setVisible(needed);
    } else {
        scrollBar_->setVisible(false);
    }
    LayoutTiles();
}

void TThumbnailList::LayoutTiles() {
    const int columns = ColumnCount();
    if (columns == 0) {
        return;
    }
    const int position = scrollBar_->value();
    for (int i = 0; i < Count(); ++i) {
        TThumbnail* tile = Thumbnail(i);
        const int left = TileSpacing + (i % columns) * (thumbnailWidth_ + TileSpacing);
        const int top = TileSpacing + (i / columns) * (thumbnailHeight_ + TileSpacing);
        const int bottom = top + thumbnailHeight_ + TileSpacing;
        const QPoint place = top - position <= height() && bottom - position >= 1
                                 ? QPoint(left, top - position)
                                 : QPoint(left, -10 - (thumbnailHeight_ + TileSpacing));
        // Most tiles of a long strip stay where they are: only those that move are touched.
        if (tile->pos() != place) {
            tile->move(place);
        }
    }
}

void TThumbnailList::WheelScroll(int delta) {
    if (!scrollBar_->isVisible()) {
        scrollBar_->setValue(0);
        return;
    }
    const int step =
        std::clamp(static_cast<int>(std::nearbyint(scrollBar_->maximum() * delta / 200.0)), -120, 120);
    scrollBar_->setValue(
        std::clamp(scrollBar_->value() - step, scrollBar_->minimum(), scrollBar_->maximum()));
}

void TThumbnailList::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    LayoutTiles();
}

void TThumbnailList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    UpdateScrollBar();
}

bool TThumbnailList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == panel_ && event->type() == QEvent::Wheel) {
        WheelScroll(static_cast<QWheelEvent*>(event)->angleDelta().y());
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
