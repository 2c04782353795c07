#include "look/theme_manager.h"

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

void TThemeManagerDark::LoadDefaults() { TThemeManager::LoadDefaults(); }

TThemeManager* ThemeManager() { return programThemeManager.get(); }

void InitThemeManager() { programThemeManager = CreateThemeManager<TThemeManagerDark>(); }

void FinalizeThemeManager() { programThemeManager.reset(); }
