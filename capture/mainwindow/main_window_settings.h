// The main window's settings in "Kavenda.xml": one table of keys with their types and defaults, read by
// the restore and written by the save, and the main window's own values that are not in the UI model.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

class TUIModel;
class TXMLPropStorage;

// The root node under which the capture program (and the picture editor) keep their values.
inline constexpr const char* MainWindowSettingsRoot = "Settings";
// Written as "AppVersion" by every save.
inline constexpr const char* SettingsAppVersion = "5.1  [64bit]";

// The main window's size limits, which are also the defaults of its stored size.
inline constexpr int MainWindowMinWidth = 1024;
inline constexpr int MainWindowMinHeight = 700;

struct TWindowPlacement {
    bool Maximized = false;
    int Top = 100;
    int Left = 100;
    int Width = MainWindowMinWidth;
    int Height = MainWindowMinHeight;
};

// The web presentation creator's settings.
struct TPresentationSettings {
    bool CheckBox1360 = false;
    bool CheckBoxOrig = false;
    std::string DirectoryName;
    int Width = 500;
    std::string SingleTurnTime;
    std::string AutoLoad;
    std::string AutoSpin;
    std::string BounceX;
};

// What the settings file holds for the main window beyond the UI model.
struct TMainWindowSettingsState {
    TWindowPlacement Placement; // the normal bounds, and whether the window was maximised
    TPresentationSettings Presentation;
    std::string LicenseAgreed;
    std::string TopPresetGroup; // a shown group name
    std::string TopPresetGroupList;
    std::string InitialLightsState; // the turntable lights when the program started
};

// One action's keyboard shortcut, kept under "shk_" and the action's name.
struct TShortcutBinding {
    std::string ActionName;
    std::function<std::string()> Get;                 // the shortcut as text, empty for none
    std::function<void(const std::string& text)> Set; // an empty text is never set
};

// A settings file that cannot be read.
class TSettingsFileException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TMainWindowSettings {
public:
    TMainWindowSettings(TUIModel& model, TMainWindowSettingsState& state);

    // The actions whose shortcuts are kept.
    std::vector<TShortcutBinding> Shortcuts;

    // Reads the file and applies every key in the table's order, each through the UI model's setter where
    // it has one; a value that does not parse gives its default. Throws TSettingsFileException when the
    // file is no settings file (nothing is applied then).
    void Restore(TXMLPropStorage& storage);
    // Writes every key from the UI model and the state into the file. The storage keeps what it read,
    // so the keys no main-window code reads go back unchanged.
    void Save(TXMLPropStorage& storage);

    // A Boolean as the settings keep it: "True", "False" (any case) or a number (0 false); anything else
    // gives the default.
    static bool ReadBoolean(const std::string& text, bool defaultValue);

private:
    // One row of the table: how its keys are read and written.
    struct TEntry {
        std::function<void(const TXMLPropStorage& storage)> Restore;
        std::function<void(TXMLPropStorage& storage)> Save;
    };
    void BuildTable();

    TUIModel& model_;
    TMainWindowSettingsState& state_;
    std::vector<TEntry> entries_;
};

// Restores the main window's settings from the file. A damaged file is logged, reported in a warning box,
// moved aside as "<name>_<YYYYMMDD_HHMMSS>.xml" (deleted when it cannot be moved) and the defaults
// stay. Answers whether the file was read.
bool RestoreMainWindowSettings(TMainWindowSettings& settings, const std::string& fileName);
// Writes the settings into the file; a failure is logged and passed on.
void SaveMainWindowSettings(TMainWindowSettings& settings, const std::string& fileName);
// The interface language the settings file keeps ("ApplicationLanguage"), "en" when it keeps none or
// cannot be read (the main window reports a damaged file when it restores its settings).
std::string StoredApplicationLanguage(const std::string& fileName);
