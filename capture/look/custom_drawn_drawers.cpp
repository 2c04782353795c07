#include "look/custom_drawn_drawers.h"

#include "look/custom_drawn_extra2.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

QColor Q(TColor color) {
    return ToQColor(ColorToRGB(color));
}

// The registry: one slot per style.
struct TDrawerRegistry {
    std::array<std::unique_ptr<TCDDrawer>, DrawStyleCount> Drawers;
    TDrawerRegistry() {
        Drawers[dsCommon] = std::make_unique<TCDDrawerCommon>();
        Drawers[dsExtra2] = std::make_unique<TCDDrawerExtra2>();
    }
};

TDrawerRegistry& Registry() {
    static TDrawerRegistry registry;
    return registry;
}

// A 3D frame: light on the top and left, dark on the bottom and right (the other way when sunken).
void DrawBevel(QPainter& canvas, const QRect& r, const QColor& light, const QColor& dark) {
    canvas.setPen(light);
    canvas.drawLine(r.left(), r.top(), r.right() - 1, r.top());
    canvas.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
    canvas.setPen(dark);
    canvas.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    canvas.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

} // namespace

int ScaledSize(int n) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double ppi = screen ? screen->logicalDotsPerInch() : 96.0;
    if (ppi > 125.0) {
        return static_cast<int>(std::nearbyint(n * ppi / 125.0));
    }
    return n;
}

TCDDrawer* GetDrawerForStyle(TCDDrawStyle style) {
    if (style == dsDefault) {
        style = dsCommon;
    }
    return Registry().Drawers.at(static_cast<std::size_t>(style)).get();
}

void RegisterDrawer(std::unique_ptr<TCDDrawer> drawer, TCDDrawStyle style) {
    Registry().Drawers.at(static_cast<std::size_t>(style)) = std::move(drawer);
}

void UnregisterDrawer(TCDDrawStyle style) {
    Registry().Drawers.at(static_cast<std::size_t>(style)).reset();
}

// ---- TCDDrawer ----

TCDDrawer::TCDDrawer()
    : palette_(std::make_unique<TCDColorPalette>()), fallbackPalette_(std::make_unique<TCDColorPalette>()) {}

TCDDrawer::~TCDDrawer() = default;

void TCDDrawer::FinishCreation() {
    LoadDefaultFallbackColors();
    LoadFallbackPaletteColors();
    *fallbackPalette_ = *palette_;
    paletteKind_ = pkDefault;
    CreateResources();
    LoadResources();
}

void TCDDrawer::LoadDefaultFallbackColors() {
    for (int i = 0; i < TCDColorPalette::Count; ++i) {
        palette_->SetColor(i, SystemColorRGB(i < 25 ? i : i + 1));
    }
}

void TCDDrawer::LoadNativePaletteColors() {
    LoadDefaultFallbackColors();
    const QPalette native = QApplication::palette();
    palette_->SetColor(TCDColorPalette::Window, FromQColor(native.color(QPalette::Base)));
    palette_->SetColor(TCDColorPalette::WindowText, FromQColor(native.color(QPalette::Text)));
    palette_->SetColor(TCDColorPalette::Highlight, FromQColor(native.color(QPalette::Highlight)));
    palette_->SetColor(TCDColorPalette::HighlightText, FromQColor(native.color(QPalette::HighlightedText)));
    palette_->SetColor(TCDColorPalette::BtnFace, FromQColor(native.color(QPalette::Button)));
    palette_->SetColor(TCDColorPalette::BtnText, FromQColor(native.color(QPalette::ButtonText)));
    palette_->SetColor(TCDColorPalette::BtnShadow, FromQColor(native.color(QPalette::Mid)));
    palette_->SetColor(TCDColorPalette::BtnHighlight, FromQColor(native.color(QPalette::Light)));
    palette_->SetColor(TCDColorPalette::DkShadow3D, FromQColor(native.color(QPalette::Shadow)));
    palette_->SetColor(TCDColorPalette::Light3D, FromQColor(native.color(QPalette::Midlight)));
    palette_->SetColor(TCDColorPalette::Form, FromQColor(native.color(QPalette::Window)));
}

void TCDDrawer::LoadPalette(TPaletteKind kind) {
    paletteKind_ = kind;
    switch (kind) {
    case pkDefault:
        if (PalDefaultUsesNativePalette()) {
            LoadNativePaletteColors();
        } else {
            *palette_ = *fallbackPalette_;
        }
        break;
    case pkNative:
        LoadNativePaletteColors();
        break;
    case pkFallback:
        *palette_ = *fallbackPalette_;
        break;
    }
}

TColor TCDDrawer::GetControlDefaultColor(int controlId) const {
    switch (controlId) {
    case cidButton:
        return palette_->Color(TCDColorPalette::BtnFace);
    case cidEdit:
    case 16:
        return palette_->Color(TCDColorPalette::Window);
    default:
        return palette_->Color(TCDColorPalette::Form);
    }
}

void TCDDrawer::DrawControl(QPainter& canvas, TPoint position, TSize size, int controlId,
                            TCDControlState state, const TCDControlStateEx& stateEx) {
    switch (controlId) {
    case cidControl:
        DrawGenericControl(canvas, position, size, state, stateEx);
        break;
    case cidButton:
        DrawButton(canvas, position, size, state, static_cast<const TCDButtonStateEx&>(stateEx));
        break;
    case cidEdit:
        DrawEdit(canvas, position, size, state, static_cast<const TCDEditStateEx&>(stateEx));
        break;
    case cidSpinEdit:
        DrawSpinEdit(canvas, position, size, state, static_cast<const TCDSpinStateEx&>(stateEx));
        break;
    case cidCheckBox:
        DrawCheckBox(canvas, position, size, state, stateEx);
        break;
    case cidRadioButton:
        DrawRadioButton(canvas, position, size, state, stateEx);
        break;
    case cidStaticText:
        DrawStaticText(canvas, position, size, state, stateEx);
        break;
    case cidTrackBar:
        DrawTrackBar(canvas, position, size, state, static_cast<const TCDPositionedCStateEx&>(stateEx));
        break;
    case cidProgressBar:
        DrawProgressBar(canvas, position, size, state, static_cast<const TCDProgressBarStateEx&>(stateEx));
        break;
    default:
        // Kinds 9 to 12 and 16 to 18 belong to controls this program does not have; others are unknown.
        break;
    }
}

// ---- TCDDrawerCommon ----

TCDDrawerCommon::TCDDrawerCommon() {
    FinishCreation();
}

int TCDDrawerCommon::GetMeasures(int measureId) {
    switch (measureId) {
    case TCDEDIT_LEFT_TEXT_SPACING:
    case TCDEDIT_RIGHT_TEXT_SPACING:
        return 4;
    case TCDEDIT_TOP_TEXT_SPACING:
    case TCDEDIT_BOTTOM_TEXT_SPACING:
        return 3;
    case TCDCHECKBOX_SQUARE_HALF_HEIGHT:
        return ScaledSize(15) / 2;
    case TCDCHECKBOX_SQUARE_HEIGHT:
        return ScaledSize(15);
    case TCDRADIOBUTTON_CIRCLE_HEIGHT:
        return ScaledSize(15);
    case TCDPROGRESSBAR_FRAME_WIDTH:
        return 1;
    case TCDTRACKBAR_LEFT_SPACING:
    case TCDTRACKBAR_RIGHT_SPACING:
        return 9;
    default:
        return 0;
    }
}

int TCDDrawerCommon::GetMeasuresEx(QPainter& canvas, int measureId, TCDControlState /*state*/,
                                   const TCDControlStateEx& stateEx) {
    const QFontMetrics metrics(stateEx.Font, canvas.device());
    switch (measureId) {
    case TCDCONTROL_CAPTION_WIDTH:
        return metrics.horizontalAdvance(stateEx.Caption);
    case TCDCONTROL_CAPTION_HEIGHT:
        return metrics.height();
    case TCDEDIT_CARET_HEIGHT:
        return metrics.height();
    default:
        return 0;
    }
}

TSize TCDDrawerCommon::CalculatePreferredSize(QPainter& canvas, int controlId, TCDControlState state,
                                              const TCDControlStateEx& stateEx, bool /*withThemeSpace*/) {
    const int captionWidth = GetMeasuresEx(canvas, TCDCONTROL_CAPTION_WIDTH, state, stateEx);
    const int captionHeight = GetMeasuresEx(canvas, TCDCONTROL_CAPTION_HEIGHT, state, stateEx);
    switch (controlId) {
    case cidCheckBox:
    case cidRadioButton: {
        const QString text = QString::fromStdString(stateEx.ExtraParams.Value("text"));
        const QFontMetrics metrics(stateEx.Font, canvas.device());
        const int square = GetMeasures(TCDCHECKBOX_SQUARE_HEIGHT);
        return TSize{square + 5 + metrics.horizontalAdvance(text) + 2, std::max(square, metrics.height())};
    }
    case cidButton:
        return TSize{captionWidth + 16, captionHeight + 8};
    case cidStaticText:
        return TSize{captionWidth, captionHeight};
    default:
        return TSize{0, 0};
    }
}

void TCDDrawerCommon::DrawTickmark(QPainter& canvas, TPoint position, TCDControlState state) {
    DrawTickmarkIn(canvas, position,
                   (state & csfEnabled) ? Q(Palette().Color(TCDColorPalette::WindowText))
                                        : Q(Palette().Color(TCDColorPalette::GrayText)));
}

void TCDDrawerCommon::DrawTickmarkIn(QPainter& canvas, TPoint position, const QColor& color) {
    canvas.setPen(color);
    for (int i = 0; i < 7; ++i) {
        const int x = position.x + i;
        const int y = i < 3 ? position.y + 2 + i : position.y + 4 - (i - 2);
        canvas.drawLine(x, y, x, y + 2);
    }
}

void TCDDrawerCommon::DrawGenericControl(QPainter& canvas, TPoint position, TSize size,
                                         TCDControlState /*state*/, const TCDControlStateEx& stateEx) {
    canvas.fillRect(position.x, position.y, size.cx, size.cy, Q(stateEx.RGBColor));
}

void TCDDrawerCommon::DrawButton(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                                 const TCDButtonStateEx& stateEx) {
    const QRect r(position.x, position.y, size.cx, size.cy);
    const QColor face = Q(stateEx.RGBColor);
    canvas.fillRect(r, (state & csfMouseOver) && (state & csfEnabled) ? face.lighter(108) : face);
    const QColor light = Q(Palette().Color(TCDColorPalette::BtnHighlight));
    const QColor dark = Q(Palette().Color(TCDColorPalette::BtnShadow));
    const bool sunken = (state & csfSunken) || (state & csfOn);
    DrawBevel(canvas, r.adjusted(0, 0, -1, -1), sunken ? dark : light, sunken ? light : dark);
    if (state & csfHasFocus) {
        canvas.setPen(QPen(Q(Palette().Color(TCDColorPalette::WindowText)), 1, Qt::DotLine));
        canvas.drawRect(r.adjusted(3, 3, -4, -4));
    }
    const int shift = sunken ? 1 : 0;
    QRect content = r.adjusted(4 + shift, 2 + shift, -4 + shift, -2 + shift);
    if (stateEx.Glyph && !stateEx.Glyph->isNull()) {
        const QPixmap& glyph = *stateEx.Glyph;
        const int captionWidth = QFontMetrics(stateEx.Font).horizontalAdvance(stateEx.Caption);
        const int total = glyph.width() + (stateEx.Caption.isEmpty() ? 0 : 4 + captionWidth);
        const int x = content.left() + (content.width() - total) / 2;
        canvas.drawPixmap(x, content.top() + (content.height() - glyph.height()) / 2, glyph);
        content.setLeft(x + glyph.width() + 4);
        content.setWidth(captionWidth);
    }
    canvas.setFont(stateEx.Font);
    canvas.setPen((state & csfEnabled) ? Q(stateEx.FontColor)
                                       : Q(Palette().Color(TCDColorPalette::GrayText)));
    canvas.drawText(content, Qt::AlignCenter | Qt::TextShowMnemonic, stateEx.Caption);
}

void TCDDrawerCommon::DrawEditBackground(QPainter& canvas, TPoint position, TSize size,
                                         TCDControlState /*state*/, const TCDEditStateEx& stateEx) {
    canvas.fillRect(position.x, position.y, size.cx, size.cy, Q(stateEx.RGBColor));
}

void TCDDrawerCommon::DrawEditFrame(QPainter& canvas, TPoint position, TSize size, TCDControlState /*state*/,
                                    const TCDEditStateEx& /*stateEx*/) {
    const QRect r(position.x, position.y, size.cx - 1, size.cy - 1);
    DrawBevel(canvas, r, Q(Palette().Color(TCDColorPalette::BtnShadow)),
              Q(Palette().Color(TCDColorPalette::BtnHighlight)));
}

QString TCDDrawerCommon::VisibleLineText(const TCDEditStateEx& stateEx, int line) {
    if (!stateEx.Lines || line < 0 || line >= stateEx.Lines->size()) {
        return QString();
    }
    const QString& text = stateEx.Lines->at(line);
    if (!stateEx.PasswordChar.isNull()) {
        return QString(text.size(), stateEx.PasswordChar);
    }
    return text;
}

int TCDDrawerCommon::EditLineHeight(const TCDEditStateEx& stateEx, int controlHeight) {
    const QFontMetrics metrics(stateEx.Font);
    return std::min(controlHeight - GetMeasures(TCDEDIT_BOTTOM_TEXT_SPACING), metrics.height() + 2);
}

void TCDDrawerCommon::DrawCaret(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                                const TCDEditStateEx& stateEx) {
    if (!stateEx.CaretIsVisible) {
        return;
    }
    const QFontMetrics metrics(stateEx.Font);
    const QString line = VisibleLineText(stateEx, stateEx.CaretPos.y);
    const int first = std::max(0, stateEx.VisibleTextStart.x - 1);
    const QString before = line.mid(first, std::max(0, stateEx.CaretPos.x - first));
    const int x = position.x + metrics.horizontalAdvance(before) + GetMeasures(TCDEDIT_LEFT_TEXT_SPACING) +
                  stateEx.LeftTextMargin;
    const int lineHeight = EditLineHeight(stateEx, size.cy);
    const int y = position.y + GetMeasures(TCDEDIT_TOP_TEXT_SPACING) +
                  lineHeight * (stateEx.CaretPos.y - stateEx.VisibleTextStart.y);
    canvas.setPen(Q(stateEx.FontColor));
    canvas.drawLine(x, y, x, y + GetMeasuresEx(canvas, TCDEDIT_CARET_HEIGHT, state, stateEx));
}

void TCDDrawerCommon::DrawEdit(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                               const TCDEditStateEx& stateEx) {
    DrawEditBackground(canvas, position, size, state, stateEx);
    DrawEditFrame(canvas, position, size, state, stateEx);
    if (!stateEx.Lines) {
        return;
    }
    canvas.save();
    canvas.setClipRect(position.x + 1, position.y + 1, size.cx - 2, size.cy - 2);
    canvas.setFont(stateEx.Font);
    const QFontMetrics metrics(stateEx.Font);
    const int lineHeight = EditLineHeight(stateEx, size.cy);
    const int left = position.x + GetMeasures(TCDEDIT_LEFT_TEXT_SPACING) + stateEx.LeftTextMargin;
    const int top = position.y + GetMeasures(TCDEDIT_TOP_TEXT_SPACING);
    const int first = std::max(0, stateEx.VisibleTextStart.x - 1);
    const int lineCount = stateEx.MultiLine ? static_cast<int>(stateEx.Lines->size()) : 1;

    // The selection, as a range from (column, line) to (column, line).
    TPoint selFrom = stateEx.SelStart;
    TPoint selTo{stateEx.SelStart.x + stateEx.SelLength.x, stateEx.SelStart.y + stateEx.SelLength.y};
    if (selTo.y < selFrom.y || (selTo.y == selFrom.y && selTo.x < selFrom.x)) {
        std::swap(selFrom, selTo);
    }
    const bool hasSelection = selFrom != selTo;
    const QColor textColor =
        (state & csfEnabled) ? Q(stateEx.FontColor) : Q(Palette().Color(TCDColorPalette::GrayText));

    for (int line = stateEx.VisibleTextStart.y; line < lineCount; ++line) {
        const int y = top + (line - stateEx.VisibleTextStart.y) * lineHeight;
        if (y > position.y + size.cy) {
            break;
        }
        const QString text = VisibleLineText(stateEx, line).mid(first);
        canvas.setPen(textColor);
        canvas.drawText(QPoint(left, y + metrics.ascent()), text);
        if (hasSelection && (state & csfHasFocus) && line >= selFrom.y && line <= selTo.y) {
            const int from = std::max(0, (line == selFrom.y ? selFrom.x : 0) - first);
            const int to =
                std::max(0, (line == selTo.y ? selTo.x : static_cast<int>(text.size()) + first) - first);
            if (to > from) {
                const QString selected = text.mid(from, to - from);
                const int x = left + metrics.horizontalAdvance(text.left(from));
                const QRect box(x, y, metrics.horizontalAdvance(selected), lineHeight);
                canvas.fillRect(box, Q(Palette().Color(TCDColorPalette::Highlight)));
                canvas.setPen(Q(Palette().Color(TCDColorPalette::HighlightText)));
                canvas.drawText(QPoint(x, y + metrics.ascent()), selected);
            }
        }
    }
    canvas.restore();
    if (state & csfHasFocus) {
        DrawCaret(canvas, position, size, state, stateEx);
    }
}

void TCDDrawerCommon::DrawCheckBoxSquare(QPainter& canvas, TPoint position, TSize /*size*/,
                                         TCDControlState state, const TCDControlStateEx& /*stateEx*/) {
    const int square = GetMeasures(TCDCHECKBOX_SQUARE_HEIGHT);
    const QRect r(position.x, position.y, square - 1, square - 1);
    canvas.fillRect(r, (state & csfEnabled) ? Q(Palette().Color(TCDColorPalette::Window))
                                            : Q(Palette().Color(TCDColorPalette::BtnFace)));
    DrawBevel(canvas, r, Q(Palette().Color(TCDColorPalette::BtnShadow)),
              Q(Palette().Color(TCDColorPalette::BtnHighlight)));
    DrawBevel(canvas, r.adjusted(1, 1, -1, -1), Q(Palette().Color(TCDColorPalette::DkShadow3D)),
              Q(Palette().Color(TCDColorPalette::Light3D)));
}

void TCDDrawerCommon::DrawCheckBox(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                                   const TCDControlStateEx& stateEx) {
    const int square = GetMeasures(TCDCHECKBOX_SQUARE_HEIGHT);
    canvas.fillRect(position.x, position.y, size.cx, size.cy, Q(stateEx.ParentRGBColor));
    DrawCheckBoxSquare(canvas, position, size, state, stateEx);
    if (state & (csfOn | csfPartiallyOn)) {
        DrawTickmark(canvas, TPoint{position.x + 4, position.y + 4}, state);
    }
    canvas.setFont(stateEx.Font);
    canvas.setPen(Q(stateEx.FontColor));
    canvas.drawText(QRect(position.x + square + 5, position.y, size.cx - square - 5, size.cy),
                    Qt::AlignVCenter | Qt::AlignLeft,
                    QString::fromStdString(stateEx.ExtraParams.Value("text")));
}

void TCDDrawerCommon::DrawRadioButtonCircle(QPainter& canvas, TPoint position, TSize /*size*/,
                                            TCDControlState state, const TCDControlStateEx& /*stateEx*/) {
    const int circle = GetMeasures(TCDRADIOBUTTON_CIRCLE_HEIGHT);
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing);
    canvas.setPen(Q(Palette().Color(TCDColorPalette::BtnShadow)));
    canvas.setBrush(Q(Palette().Color(TCDColorPalette::Window)));
    canvas.drawEllipse(QRectF(position.x + 0.5, position.y + 0.5, circle - 2, circle - 2));
    if (state & csfOn) {
        canvas.setPen(Qt::NoPen);
        canvas.setBrush(Q(Palette().Color(TCDColorPalette::WindowText)));
        canvas.drawEllipse(QRectF(position.x + circle / 2.0 - 3, position.y + circle / 2.0 - 3, 5, 5));
    }
    canvas.restore();
}

void TCDDrawerCommon::DrawRadioButton(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                                      const TCDControlStateEx& stateEx) {
    const int circle = GetMeasures(TCDRADIOBUTTON_CIRCLE_HEIGHT);
    canvas.fillRect(position.x, position.y, size.cx, size.cy, Q(stateEx.ParentRGBColor));
    DrawRadioButtonCircle(canvas, position, size, state, stateEx);
    canvas.setFont(stateEx.Font);
    canvas.setPen(Q(stateEx.FontColor));
    canvas.drawText(QRect(position.x + circle + 5, position.y, size.cx - circle - 5, size.cy),
                    Qt::AlignVCenter | Qt::AlignLeft,
                    QString::fromStdString(stateEx.ExtraParams.Value("text")));
}

void TCDDrawerCommon::DrawStaticText(QPainter& canvas, TPoint position, TSize size, TCDControlState /*state*/,
                                     const TCDControlStateEx& stateEx) {
    canvas.fillRect(position.x, position.y, size.cx, size.cy, Q(stateEx.RGBColor));
    canvas.setFont(stateEx.Font);
    canvas.setPen(Q(stateEx.FontColor));
    canvas.drawText(QRect(position.x, position.y, size.cx, size.cy), Qt::AlignLeft | Qt::AlignTop,
                    stateEx.Caption);
}

void TCDDrawerCommon::DrawTrackBar(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                                   const TCDPositionedCStateEx& stateEx) {
    canvas.fillRect(position.x, position.y, size.cx, size.cy, Q(stateEx.ParentRGBColor));
    const bool horizontal = (state & csfHorizontal) != 0;
    const int spacing = GetMeasures(TCDTRACKBAR_LEFT_SPACING);
    const int length = (horizontal ? size.cx : size.cy) - 2 * spacing;
    const int centre = (horizontal ? size.cy : size.cx) / 2;
    canvas.setPen(Q(Palette().Color(TCDColorPalette::BtnShadow)));
    if (horizontal) {
        canvas.drawLine(position.x + spacing, position.y + centre, position.x + spacing + length,
                        position.y + centre);
    } else {
        canvas.drawLine(position.x + centre, position.y + spacing, position.x + centre,
                        position.y + spacing + length);
    }
    const int offset = static_cast<int>(stateEx.FloatPos * length);
    const QRect slider =
        horizontal ? QRect(position.x + spacing + offset - 4, position.y + centre - 8, 9, 16)
                   : QRect(position.x + centre - 8, position.y + spacing + length - offset - 4, 16, 9);
    canvas.fillRect(slider, Q(Palette().Color(TCDColorPalette::BtnFace)));
    DrawBevel(canvas, slider, Q(Palette().Color(TCDColorPalette::BtnHighlight)),
              Q(Palette().Color(TCDColorPalette::DkShadow3D)));
}

void TCDDrawerCommon::DrawProgressBar(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                                      const TCDProgressBarStateEx& stateEx) {
    const QRect r(position.x, position.y, size.cx - 1, size.cy - 1);
    canvas.fillRect(r, Q(stateEx.RGBColor));
    DrawBevel(canvas, r, Q(Palette().Color(TCDColorPalette::BtnShadow)),
              Q(Palette().Color(TCDColorPalette::BtnHighlight)));
    const double fraction = std::clamp(stateEx.PercentPosition, 0.0, 1.0);
    QRect bar = r.adjusted(2, 2, -1, -1);
    if (state & csfVertical) {
        const int h = static_cast<int>(bar.height() * fraction);
        bar = (state & csfTopDown) ? QRect(bar.left(), bar.top(), bar.width(), h)
                                   : QRect(bar.left(), bar.bottom() - h + 1, bar.width(), h);
    } else {
        const int w = static_cast<int>(bar.width() * fraction);
        bar = (state & csfRightToLeft) ? QRect(bar.right() - w + 1, bar.top(), w, bar.height())
                                       : QRect(bar.left(), bar.top(), w, bar.height());
    }
    canvas.fillRect(bar, Q(Palette().Color(TCDColorPalette::Highlight)));
    if (stateEx.ShowText) {
        canvas.setFont(stateEx.Font);
        canvas.setPen(Q(stateEx.FontColor));
        canvas.drawText(r, Qt::AlignCenter, QString::number(static_cast<int>(fraction * 100)) + "%");
    }
}

void TCDDrawerCommon::DrawSpinEditBackground(QPainter& canvas, TPoint position, TSize size,
                                             TCDControlState /*state*/, const TCDSpinStateEx& stateEx) {
    canvas.fillRect(position.x, position.y, size.cx, size.cy, Q(stateEx.ParentRGBColor));
}

void TCDDrawerCommon::DrawSpinEditArrow(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                                        const TCDSpinStateEx& stateEx) {
    const int arrow = stateEx.ArrowSize;
    const QRect r(position.x, position.y, arrow - 1, size.cy - 1);
    canvas.fillRect(r, Q(Palette().Color(TCDColorPalette::BtnFace)));
    const bool sunken = (state & csfSunken) != 0;
    DrawBevel(canvas, r,
              Q(Palette().Color(sunken ? TCDColorPalette::BtnShadow : TCDColorPalette::BtnHighlight)),
              Q(Palette().Color(sunken ? TCDColorPalette::BtnHighlight : TCDColorPalette::BtnShadow)));
    canvas.setPen(Q(Palette().Color(TCDColorPalette::BtnText)));
    canvas.drawText(r, Qt::AlignCenter, (state & (csfLeftArrow | csfUpArrow)) ? "-" : "+");
}

void TCDDrawerCommon::DrawSpinEdit(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                                   const TCDSpinStateEx& stateEx) {
    DrawSpinEditBackground(canvas, position, size, state, stateEx);
    if (!stateEx.ArrowsVisible) {
        DrawEdit(canvas, position, size, state, stateEx);
        return;
    }
    const int arrow = stateEx.ArrowSize;
    const TCDControlState left = csfLeftArrow | (state & csfLeftArrow ? csfSunken : 0) | (state & csfEnabled);
    const TCDControlState right =
        csfRightArrow | (state & csfRightArrow ? csfSunken : 0) | (state & csfEnabled);
    DrawSpinEditArrow(canvas, position, size, left, stateEx);
    DrawSpinEditArrow(canvas, TPoint{position.x + size.cx - arrow, position.y}, size, right, stateEx);
    // The edit part is painted into a picture of its own and drawn between the arrows.
    const int editWidth = size.cx - 2 * arrow - 2;
    if (editWidth <= 0 || size.cy <= 0) {
        return;
    }
    QImage picture(editWidth, size.cy, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter editCanvas(&picture);
        DrawEdit(editCanvas, TPoint{0, 0}, TSize{editWidth, size.cy}, state & ~(csfLeftArrow | csfRightArrow),
                 stateEx);
    }
    canvas.drawImage(position.x + arrow + 1, position.y, picture);
}
