#include "look/theme_palette.h"

#include "imaging/picture_colors.h"
#include "look/components.h"
#include "look/theme_manager.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

namespace {

QColor Color(const TThemeManager& theme, const char* key, const QColor& fallback) {
    const QColor color = ToQColor(theme.GetColor(key));
    return color.isValid() ? color : fallback;
}

bool WidgetApplication() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}


// The platform style with the theme's marks where the platform draws from the window colour and
// leaves them unseen on a dark window: a frame round the squares of check boxes and the circles of
// radio buttons, and a scroll bar's groove and slider.
class TThemedPlatformStyle : public QProxyStyle {
public:
    QColor Frame;
    QColor Groove;
    QColor Slider;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (!Frame.isValid() || (element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton)) {
            return;
        }
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QColor frame = Frame;
        if (!(option->state & State_Enabled)) {
            frame.setAlpha(110);
        }
        painter->setPen(QPen(frame, 1));
        painter->setBrush(Qt::NoBrush);
        const QRectF box = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        if (element == PE_IndicatorRadioButton) {
            painter->drawEllipse(box);
        } else {
            painter->drawRect(box);
        }
        painter->restore();
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || !bar || !Slider.isValid()) {
            return;
        }
        // The platform's arrows stay; the groove and the slider take the theme's colours.
        const QRect groove = subControlRect(control, option, SC_ScrollBarGroove, widget);
        const QRect slider = subControlRect(control, option, SC_ScrollBarSlider, widget);
        painter->save();
        painter->fillRect(groove, Groove);
        if (bar->maximum > bar->minimum && slider.isValid()) {
            QColor color = Slider;
            if (!(option->state & State_Enabled)) {
                color = ToQColor(BlendColors(FromQColor(Groove), FromQColor(Slider), 500000));
            } else if (option->activeSubControls & SC_ScrollBarSlider) {
                color = Slider.lighter(115);
            }
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(color);
            painter->drawRoundedRect(QRectF(slider).adjusted(2, 2, -2, -2), 3, 3);
        }
        painter->restore();
    }
};

QPointer<TThemedPlatformStyle> themedStyle;

TThemedPlatformStyle& ThemedStyle() {
    if (!themedStyle) {
        themedStyle = new TThemedPlatformStyle; // owned by the application
        QApplication::setStyle(themedStyle);
    }
    return *themedStyle;
}

} // namespace

QPalette ThemePalette(const TThemeManager& theme) {
    const QColor window = Color(theme, "BASE_BACKGROUND_COLOR", Qt::black);
    const QColor text = Color(theme, "FONT_COLOR", Qt::white);
    const QColor inactiveText = Color(theme, "FONT_COLOR_INACTIVE", Qt::gray);
    const QColor field = Color(theme, "STANDARD_EDIT_BACKGROUND_COLOR1", window);
    const QColor button = Color(theme, "BTN_GRADIENT1_START_COLOR", window);
    const QColor frame = Color(theme, "BTN_GRADIENT1_END_COLOR", button);
    const QColor accent = Color(theme, "CHERRY_COLOR", Qt::darkYellow);
    QPalette palette(button, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, text);
    palette.setColor(QPalette::Base, field);
    palette.setColor(QPalette::AlternateBase, button);
    palette.setColor(QPalette::ToolTipBase, field);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Light, frame.lighter(130));
    palette.setColor(QPalette::Midlight, frame);
    palette.setColor(QPalette::Mid, frame.darker(130));
    palette.setColor(QPalette::Dark, frame.darker(160));
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::Link, accent);
    palette.setColor(QPalette::LinkVisited, accent.darker(120));
    palette.setColor(QPalette::PlaceholderText, inactiveText);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, inactiveText);
    }
    return palette;
}

void ApplyThemePalette(const TThemeManager& theme) {
    if (WidgetApplication()) {
        QApplication::setPalette(ThemePalette(theme));
        TThemedPlatformStyle& style = ThemedStyle();
        style.Frame = Color(theme, "FONT_COLOR_INACTIVE", Qt::gray);
        // Half way from the window to the text stands out from both the window and the groove.
        const TColor window = FromQColor(Color(theme, "BASE_BACKGROUND_COLOR", Qt::black));
        const TColor text = FromQColor(Color(theme, "FONT_COLOR", Qt::white));
        style.Groove = ToQColor(BlendColors(window, text, 100000));
        style.Slider = ToQColor(BlendColors(window, text, 500000));
    }
}

void RestoreStandardPalette() {
    if (WidgetApplication()) {
        if (themedStyle) {
            themedStyle->Frame = QColor();
            themedStyle->Groove = QColor();
            themedStyle->Slider = QColor();
        }
        QApplication::setPalette(QApplication::style()->standardPalette());
    }
}
