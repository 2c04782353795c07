// The program's theme: colours by key; the dark set is the one the program starts with.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class QObject;
class QWidget;

class TThemeManager {
public:
    virtual ~TThemeManager() = default;

    // The colour stored under Key, in the layout 0x00BBGGRR; throws std::out_of_range
    // "Theme color key "<Key>" not found".
    std::uint32_t GetColor(const std::string& key) const;
    void SetColor(const std::string& key, std::uint32_t color) { colors_[key] = color; }

    // Restyles one component by its class and name.
    virtual void ApplyTheme(QObject* component);
    // Restyles a control and every control below it.
    void ApplyThemeToControls(QWidget* control);

protected:
    TThemeManager() = default;
    // Fills the table with the default values; a colour set overrides some of them.
    virtual void LoadDefaults();

    template <class T> friend std::unique_ptr<TThemeManager> CreateThemeManager();

private:
    std::map<std::string, std::uint32_t> colors_;
};

class TThemeManagerDark : public TThemeManager {
protected:
    void LoadDefaults() override;

    template <class T> friend std::unique_ptr<TThemeManager> CreateThemeManager();
};

// Builds a theme manager of the given colour set with its table loaded.
template <class T> std::unique_ptr<TThemeManager> CreateThemeManager() {
    std::unique_ptr<TThemeManager> manager(new T());
    manager->LoadDefaults();
    return manager;
}

// The program-wide theme manager; null before InitThemeManager and after FinalizeThemeManager.
TThemeManager* ThemeManager();
// Creates the program-wide theme manager with the dark colour set.
void InitThemeManager();
void FinalizeThemeManager();
