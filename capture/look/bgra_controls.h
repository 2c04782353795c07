// The styled controls the forms take from the bitmap control set: the button with its three looks, the
// title label, the panel and the knob, each painted from its style records.
#pragma once

#include "look/components.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

enum TBCBackgroundStyle { bbsClear, bbsColor, bbsGradient };
enum TBCBorderStyle { bboNone, bboSolid };
enum TBCDrawMode { dmSet, dmSetExceptTransparent, dmLinearBlend, dmDrawWithTransparency, dmXor };
enum TBCFontQuality {
    fqSystem,
    fqSystemClearType,
    fqFineAntialiasing,
    fqFineClearTypeRGB,
    fqFineClearTypeBGR
};

// Corners that stay square (an empty set is the rounded default).
inline constexpr unsigned rrTopLeftSquare = 1u << 0;
inline constexpr unsigned rrTopRightSquare = 1u << 1;
inline constexpr unsigned rrBottomRightSquare = 1u << 2;
inline constexpr unsigned rrBottomLeftSquare = 1u << 3;
inline constexpr unsigned rrDefault = 0;

struct TBCGradient {
    TColor StartColor = clWhite;
    TColor EndColor = clBlack;
    int StartColorOpacity = 255;
    int EndColorOpacity = 255;
    TBCDrawMode DrawMode = dmDrawWithTransparency;
};

struct TBCBackground {
    TBCBackgroundStyle Style = bbsColor;
    TColor Color = clDefault; // clDefault: the control's colour
    int ColorOpacity = 255;
    TBCGradient Gradient1;
    TBCGradient Gradient2;
    double Gradient1EndPercent = 35; // how far down the first gradient reaches
};

struct TBCBorder {
    TBCBorderStyle Style = bboNone;
    TColor Color = clBlack;
    int Width = 1;
    int LightWidth = 0;
    TColor LightColor = clWhite;
};

struct TBCFont {
    TColor Color = clDefault; // clDefault: the normal look's colour, or the palette's text colour
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int Height = 0; // pixels; 0 the control's own font size
    std::string Name = "default";
    TBCFontQuality FontQuality = fqFineAntialiasing;
    TColor ShadowColor = clBlack;
    bool Shadow = false;
    TAlignment TextAlignment = taCenter;
    bool WordBreak = false;
};

struct TBCRounding {
    int RoundX = 1;
    int RoundY = 1;
    unsigned RoundOptions = rrDefault;
};

struct TBCButtonState {
    TBCBackground Background;
    TBCBorder Border;
    TBCFont FontEx;
};

// Paints a background, a border and a caption into a rectangle of the control.
void PaintBCShape(QPainter& painter, const QRect& rect, const TBCBackground& background,
                  const TBCBorder& border, const TBCRounding& rounding, TColor controlColor);
// The font a styled text is drawn in: the control's font with the text's own height, style and family.
QFont BCTextFont(const TBCFont& font, const QFont& controlFont);
// FallbackColor stands in for a font colour that is clDefault.
void PaintBCText(QPainter& painter, const QRect& rect, const QString& text, const TBCFont& font,
                 const QFont& controlFont, TColor fallbackColor);

class TBCButton : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    explicit TBCButton(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    TBCButtonState StateNormal;
    TBCButtonState StateHover;
    TBCButtonState StateClicked;
    TBCRounding Rounding;
    TBCRounding RoundingDropDown;
    int InnerMargin = 0;
    bool ShowCaption = true;
    // The picture beside the caption; LoadThemeImage writes it.
    QPixmap Glyph;
    // A button held down by its owner (a switch that is on).
    bool Down() const { return down_; }
    void SetDown(bool down);
    // Repaints after the style records changed.
    void UpdateControl() { update(); }
    // The look shown now: pressed, under the mouse or normal.
    const TBCButtonState& CurrentState() const;
    // Where the caption is drawn (beside the glyph, when there is one) and in which font.
    QRect CaptionRoom() const;
    QFont CaptionFont() const;

    std::function<void(TBCButton* sender)> OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QRect ContentRect() const;

    QString caption_;
    bool hover_ = false;
    bool pressed_ = false;
    bool down_ = false;
};

class TBCLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    explicit TBCLabel(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    TBCFont FontEx;
    TBCBackground Background;
    TBCBorder Border;
    TBCRounding Rounding;
    void UpdateControl() { update(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};

class TBCPanel : public QWidget {
    Q_OBJECT

public:
    explicit TBCPanel(QWidget* parent = nullptr);

    TBCBackground Background;
    TBCBorder Border;
    TBCRounding Rounding;
    bool DoubleBuffered = false;
    void UpdateControl() { update(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A round knob turned by dragging up and down or by the wheel.
class TBGRAKnob : public QWidget {
    Q_OBJECT

public:
    explicit TBGRAKnob(QWidget* parent = nullptr);

    TColor KnobColor = 0xC0C0C0;
    TColor PositionColor = 0x808080;
    double CurveExponent = 0.2;
    double Value() const { return value_; }
    void SetValue(double value);
    double MinValue = 0;
    double MaxValue = 100;

    std::function<void(TBGRAKnob* sender, double value)> OnValueChanged;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    double value_ = 0;
    int dragY_ = 0;
    double dragValue_ = 0;
};
