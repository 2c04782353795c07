#include "look/theme_palette.h"

#include "look/components.h"
#include "look/theme_manager.h"

#include <QApplication>
#include <QStyle>

namespace {

QColor Color(const TThemeManager& theme, const char* key, const QColor& fallback) {
    const QColor color = ToQColor(theme.GetColor(key));
    return color.isValid() ? color : fallback;
}

bool WidgetApplication() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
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
    }
}

void RestoreStandardPalette() {
    if (WidgetApplication()) {
        QApplication::setPalette(QApplication::style()->standardPalette());
    }
}
