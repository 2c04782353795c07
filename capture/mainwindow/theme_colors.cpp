#include "mainwindow/theme_colors.h"

#include "look/components.h"
#include "look/theme_manager.h"

TColor ThemeColor(const std::string& key, TColor fallback) {
    const TThemeManager* theme = ThemeManager();
    if (!theme) {
        return fallback;
    }
    try {
        return theme->GetColor(key);
    } catch (const std::exception&) {
        return fallback;
    }
}

QColor ThemeQColor(const std::string& key, TColor fallback) {
    return ToQColor(ThemeColor(key, fallback));
}

void ApplyTheme(QWidget* control) {
    if (TThemeManager* theme = ThemeManager(); theme && control) {
        theme->ApplyThemeToControls(control);
    }
}
