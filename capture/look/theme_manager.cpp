#include "look/theme_manager.h"

#include <QWidget>

#include <stdexcept>

namespace {

std::unique_ptr<TThemeManager> programThemeManager;

} // namespace

std::uint32_t TThemeManager::GetColor(const std::string& key) const {
    const auto found = colors_.find(key);
    if (found == colors_.end()) {
        throw std::out_of_range("Theme color key \"" + key + "\" not found");
    }
    return found->second;
}

void TThemeManager::LoadDefaults() {
    SetColor("CHERRY_COLOR", 0x368DEB);
    SetColor("BTN_GRADIENT1_END_COLOR", 0xBABABA);
}

// The styling rules of the control classes come with the custom-drawn controls.
void TThemeManager::ApplyTheme(QObject*) {}

void TThemeManager::ApplyThemeToControls(QWidget* control) {
    if (!control) {
        return;
    }
    ApplyTheme(control);
    for (QWidget* child : control->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        ApplyThemeToControls(child);
    }
}

void TThemeManagerDark::LoadDefaults() {
    TThemeManager::LoadDefaults();
}

TThemeManager* ThemeManager() {
    return programThemeManager.get();
}

void InitThemeManager() {
    programThemeManager = CreateThemeManager<TThemeManagerDark>();
}

void FinalizeThemeManager() {
    programThemeManager.reset();
}
