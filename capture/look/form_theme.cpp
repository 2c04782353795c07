#include "look/form_theme.h"

#include "look/form_helpers.h"
#include "look/theme_manager.h"

void CallFormShowHook(QWidget* form) {
    if (ThemeManager()) {
        FormShowHook(form, ThemeColor("BTN_GRADIENT1_END_COLOR", QColor()));
    }
}

void ApplyThemeToControls(QWidget* control) {
    if (TThemeManager* theme = ThemeManager()) {
        theme->ApplyThemeToControls(control);
    }
}

void ApplyTheme(QObject* component) {
    if (TThemeManager* theme = ThemeManager()) {
        theme->ApplyTheme(component);
    }
}

QColor ThemeColor(const std::string& key, const QColor& fallback) {
    const TThemeManager* theme = ThemeManager();
    if (!theme) {
        return fallback;
    }
    const std::uint32_t color = theme->GetColor(key);
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}
