#include "look/md_label.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QTextCodec>

#include <algorithm>

// Measures words in the fonts the label paints them with.
class TMDLabel::TMeasurer : public IMDTextMeasurer {
public:
    explicit TMeasurer(const TMDLabel& label) : label_(label) {}
    TExtent Measure(const QString& text, const TWordInfo* word) override {
        QFont font = label_.font();
        if (word) {
            font = label_.WordFont(*word);
        }
        const QFontMetrics metrics(font);
        return TExtent{metrics.horizontalAdvance(text), metrics.height(), metrics.descent()};
    }

private:
    const TMDLabel& label_;
};

namespace {

TColor LabelFontColor(const QWidget* label) {
    const TColor color = FontColor(label);
    return color == clDefault ? FromQColor(label->palette().color(QPalette::WindowText)) : ColorToRGB(color);
}

unsigned StyleOf(const QFont& font) {
    return (font.bold() ? fsBold : 0u) | (font.italic() ? fsItalic : 0u) |
           (font.underline() ? fsUnderline : 0u) | (font.strikeOut() ? fsStrikeOut : 0u);
}

} // namespace

TMDLabel::TMDLabel(QWidget* parent) : QWidget(parent) {
    resize(100, 13);
    linkFontNormal_ = {font(), ToQColor(0xFF0000)};
    linkFontHover_ = {font(), ToQColor(0x0000FF)};
    linkFontHover_.Font.setUnderline(true);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    ready_ = true;
}

TMDLabel::~TMDLabel() = default;

void TMDLabel::SetCaption(const QString& caption) {
    if (caption == caption_) {
        return;
    }
    caption_ = caption;
    captionUTF8_ = caption.toUtf8().toStdString();
    Rebuild();
    update();
}

void TMDLabel::SetCaptionUTF8(const std::string& text) {
    if (text == captionUTF8_) {
        return;
    }
    captionUTF8_ = text;
    QTextCodec::ConverterState state;
    const QString decoded =
        QTextCodec::codecForName("UTF-8")->toUnicode(text.data(), static_cast<int>(text.size()), &state);
    caption_ = (state.invalidChars > 0 || (decoded.isEmpty() && !text.empty()))
                   ? QStringLiteral("invalid UTF8")
                   : decoded;
    Rebuild();
    update();
}

void TMDLabel::SetAutoSizeWidth(bool value) {
    if (value != options_.AutoSizeWidth) {
        options_.AutoSizeWidth = value;
        updateGeometry();
        LayOut();
        update();
    }
}

void TMDLabel::SetAutoSizeHeight(bool value) {
    if (value != autoSizeHeight_) {
        autoSizeHeight_ = value;
        updateGeometry();
        LayOut();
        update();
    }
}

void TMDLabel::SetMaxWidth(int value) {
    if (value != options_.MaxWidth) {
        options_.MaxWidth = value;
        LayOut();
        update();
    }
}

void TMDLabel::SetTextAlignment(TAlignment value) {
    if (value != options_.Alignment) {
        options_.Alignment = value;
        LayOut();
        update();
    }
}

void TMDLabel::SetCompressSpaces(bool value) {
    if (value != options_.CompressSpaces) {
        options_.CompressSpaces = value;
        LayOut();
        update();
    }
}

void TMDLabel::SetTabWidth(int value) {
    if (value != options_.TabWidth) {
        options_.TabWidth = value;
        LayOut();
        update();
    }
}

void TMDLabel::SetLinkFontNormal(const TMDLinkFont& font) {
    linkFontNormal_ = font;
    Rebuild();
    update();
}

void TMDLabel::SetLinkFontHover(const TMDLinkFont& font) {
    linkFontHover_ = font;
    Rebuild();
    update();
}

TLink* TMDLabel::FindLink(int id) {
    if (lastLinkIndex_ < links_.size() && links_[lastLinkIndex_].Id == id) {
        return &links_[lastLinkIndex_];
    }
    const std::size_t guess = static_cast<std::size_t>(std::max(0, id - 1));
    if (guess < links_.size() && links_[guess].Id == id) {
        lastLinkIndex_ = guess;
        return &links_[guess];
    }
    for (std::size_t i = 0; i < links_.size(); ++i) {
        if (links_[i].Id == id) {
            lastLinkIndex_ = i;
            return &links_[i];
        }
    }
    return nullptr;
}

void TMDLabel::Rebuild() {
    if (!ready_ || rebuilding_) {
        return;
    }
    rebuilding_ = true;
    linkRects_.clear();
    TMDParseResult parsed = ParseMarkup(caption_, StyleOf(font()), LabelFontColor(this), font().pointSize(),
                                        linkFontNormal_, linkFontHover_);
    words_ = std::move(parsed.Words);
    links_ = std::move(parsed.Links);
    lastLinkIndex_ = 0;
    for (const TWordInfo& word : words_) {
        if (word.LinkId == 0) {
            continue;
        }
        linkRects_.push_back(TLinkRect{TRect{}, false, word.LinkId});
        if (TLink* link = FindLink(word.LinkId)) {
            link->Text += word.Text;
        }
    }
    if (OnGetLinkStyle) {
        for (TLink& link : links_) {
            OnGetLinkStyle(this, link.Id, link.Text.toStdString(), link.FontNormal, link.FontHover);
        }
    }
    rebuilding_ = false;
    LayOut();
}

bool TMDLabel::LinkHovered(int id) const {
    return std::any_of(linkRects_.begin(), linkRects_.end(),
                       [id](const TLinkRect& r) { return r.LinkId == id && r.Hovered; });
}

QFont TMDLabel::WordFont(const TWordInfo& word) const {
    if (word.LinkId != 0) {
        for (const TLink& link : links_) {
            if (link.Id == word.LinkId) {
                return LinkHovered(link.Id) ? link.FontHover.Font : link.FontNormal.Font;
            }
        }
        return LinkHovered(word.LinkId) ? linkFontHover_.Font : linkFontNormal_.Font;
    }
    QFont f = font();
    f.setBold(word.Style & fsBold);
    f.setItalic(word.Style & fsItalic);
    f.setUnderline(word.Style & fsUnderline);
    f.setStrikeOut(word.Style & fsStrikeOut);
    if (word.FontSize > 0 && word.FontSize != font().pointSize()) {
        f.setPointSize(word.FontSize);
    }
    return f;
}

void TMDLabel::LayOut() {
    if (!ready_) {
        return;
    }
    if (layingOut_) {
        layoutPending_ = true;
        return;
    }
    layingOut_ = true;
    layoutPending_ = false;
    TMDLayoutOptions options = options_;
    options.Width = width();
    TMeasurer measurer(*this);
    const TMDLayoutResult result = LayOutWords(words_, options, measurer);
    lines_ = result.Lines;
    std::size_t next = 0;
    for (const TWordInfo& word : words_) {
        if (word.LinkId != 0 && next < linkRects_.size()) {
            linkRects_[next++].Rect = word.Rect;
        }
    }
    bool widthChanged = false;
    if (options_.AutoSizeWidth && result.WidestLine != width() && result.Width != width()) {
        resize(result.Width, height());
        widthChanged = true;
    }
    const int y = result.TextHeight;
    bool heightChanged = false;
    if (autoSizeHeight_) {
        if (y != height()) {
            resize(width(), y);
            textHeight_ = y;
            heightChanged = true;
        }
    } else if (height() != y) {
        resize(width(), y);
        heightChanged = true;
    }
    layingOut_ = false;
    if (widthChanged || heightChanged) {
        updateGeometry();
    }
    if (widthChanged && OnWidthChanged) {
        OnWidthChanged(this);
    }
    if (heightChanged && OnHeightChanged) {
        OnHeightChanged(this);
    }
}

QSize TMDLabel::sizeHint() const {
    int widest = 0;
    for (const TLineInfo& line : lines_) {
        widest = std::max(widest, line.Width);
    }
    return QSize(options_.AutoSizeWidth ? widest : width(), autoSizeHeight_ ? textHeight_ : height());
}

bool TMDLabel::hasHeightForWidth() const {
    return autoSizeHeight_ && !options_.AutoSizeWidth;
}

int TMDLabel::heightForWidth(int width) const {
    std::vector<TWordInfo> words = words_;
    TMDLayoutOptions options = options_;
    options.Width = width;
    TMeasurer measurer(*this);
    return LayOutWords(words, options, measurer).TextHeight;
}

void TMDLabel::paintEvent(QPaintEvent* /*event*/) {
    if (layoutPending_) {
        LayOut();
    }
    if (rebuilding_ || layingOut_) {
        return;
    }
    QPainter canvas(this);
    if (OnPaintBackground) {
        OnPaintBackground(this, canvas, width(), height());
    } else {
        const TColor color = ControlColor(this);
        if (color != clNone) {
            canvas.fillRect(rect(), color == clDefault ? palette().color(QPalette::Window) : ToQColor(color));
        }
    }
    for (const TLineInfo& line : lines_) {
        for (const std::size_t index : line.Words) {
            const TWordInfo& word = words_[index];
            if (word.Text.isEmpty() || word.Kind == TMDWordKind::Tab) {
                continue;
            }
            const QRect box(word.Rect.Left, word.Rect.Top, word.Rect.Width(), word.Rect.Height());
            if (word.BackgroundColor != clNone) {
                canvas.fillRect(box, ToQColor(word.BackgroundColor));
            }
            QColor pen = ToQColor(word.FontColor);
            if (word.LinkId != 0) {
                const bool hovered = LinkHovered(word.LinkId);
                const TLink* link = FindLink(word.LinkId);
                pen = link ? (hovered ? link->FontHover.Color : link->FontNormal.Color)
                           : (hovered ? linkFontHover_.Color : linkFontNormal_.Color);
            }
            canvas.setFont(WordFont(word));
            canvas.setPen(pen);
            canvas.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, word.Text);
        }
    }
}

void TMDLabel::SetHover(const QPoint& point, bool inside) {
    bool changed = false;
    bool any = false;
    for (TLinkRect& r : linkRects_) {
        const bool hovered = inside && point.x() >= r.Rect.Left && point.x() <= r.Rect.Right &&
                             point.y() > r.Rect.Top && point.y() < r.Rect.Bottom;
        changed = changed || hovered != r.Hovered;
        r.Hovered = hovered;
        any = any || hovered;
    }
    setCursor(any ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (changed) {
        LayOut();
        update();
    }
}

void TMDLabel::mouseMoveEvent(QMouseEvent* event) {
    SetHover(event->pos(), rect().contains(event->pos()));
    QWidget::mouseMoveEvent(event);
}

void TMDLabel::leaveEvent(QEvent* event) {
    mouseDown_ = false;
    SetHover(QPoint(), false);
    if (OnMouseLeave) {
        OnMouseLeave(this);
    }
    QWidget::leaveEvent(event);
}

void TMDLabel::mousePressEvent(QMouseEvent* event) {
    mouseDown_ = true;
    pressedRect_ = -1;
    if (event->button() == Qt::LeftButton) {
        for (std::size_t i = 0; i < linkRects_.size(); ++i) {
            const TRect& r = linkRects_[i].Rect;
            const QPoint p = event->pos();
            if (p.x() >= r.Left && p.x() <= r.Right && p.y() >= r.Top && p.y() <= r.Bottom) {
                pressedRect_ = static_cast<int>(i);
            }
        }
    }
    QWidget::mousePressEvent(event);
}

void TMDLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint p = event->pos();
        for (std::size_t i = 0; i < linkRects_.size(); ++i) {
            const TRect& r = linkRects_[i].Rect;
            if (p.x() >= r.Left && p.x() <= r.Right && p.y() >= r.Top && p.y() <= r.Bottom) {
                if (static_cast<int>(i) == pressedRect_) {
                    if (const TLink* link = FindLink(linkRects_[i].LinkId); link && OnLinkClicked) {
                        OnLinkClicked(this, link->Id,
                                      link->Target.empty() ? link->Text
                                                           : QString::fromStdString(link->Target));
                    }
                }
                break;
            }
        }
        pressedRect_ = -1;
    }
    mouseDown_ = false;
    QWidget::mouseReleaseEvent(event);
}

void TMDLabel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!ready_ || event->size().width() == event->oldSize().width()) {
        return;
    }
    if (layingOut_) {
        layoutPending_ = true;
        return;
    }
    LayOut();
    update();
    if (OnWidthChanged) {
        OnWidthChanged(this);
    }
}

void TMDLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        Rebuild();
        update();
    }
    QWidget::changeEvent(event);
}

bool TMDLabel::event(QEvent* event) {
    if (event->type() == QEvent::DynamicPropertyChange) {
        Rebuild();
        update();
    }
    return QWidget::event(event);
}
