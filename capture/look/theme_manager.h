// The program's theme: a table of named values (colours, radii, widths, a percentage) and the restyling
// of every component by its class name and component name; the light and the dark colour set.
#pragma once

#include "look/components.h"
#include "look/name_value_list.h"

#include <memory>
#include <string>

class QObject;
class QPixmap;
class QWidget;

// The rules reach the platform's controls directly and our own classes through their types. Controls of
// other libraries are restyled through Qt properties of these names, which such a class declares:
// TATTabs "ColorTabActive", "ColorActiveMark" (integers); TECSwitch "GrooveCheckedClr" (integer),
// "GlyphStyle", "Style" (texts); TFrameViewer "BorderWidth" (integer), "BorderStyle" (text),
// "DefBackground", "DefFontColor" (integers) and an invokable "Reformat()". Every other class is reached by
// its colour and font (ControlColor, FontColor) and a TImage or TBCButton base.
class TThemeManager {
public:
    virtual ~TThemeManager();

    // The value of Key as an integer (a colour in the layout $00BBGGRR). Throws std::runtime_error
    // "Theme color key "<Key>" not found" for a missing key, std::invalid_argument for a value that is no
    // integer.
    virtual TColor GetColor(const std::string& key) const;
    // Replaces the value of Key by the decimal text of Value, or appends "<Key>=<Value>".
    virtual void SetColor(const std::string& key, TColor value);
    // Restyles one component (a control or a menu item) by its upper-cased class and component name.
    virtual void ApplyTheme(QObject* component);
    // Restyles a windowed control and its descendants, each after its own children; a container with
    // children is restyled before and after them.
    void ApplyThemeToControls(QWidget* control);

    // The table, in the order its lines were added.
    const TNameValueList& Values() const { return values_; }

protected:
    TThemeManager();
    // Adds the default lines (the light values).
    virtual void LoadDefaults();
    TNameValueList& ValuesRef() { return values_; }

    template <class T> friend std::unique_ptr<TThemeManager> CreateThemeManager();

private:
    void ApplyLabelRule(QWidget* label, const std::string& name);
    void ApplyEditRule(QWidget* edit, const std::string& name);
    void ApplyPanelRule(QObject* panel, const std::string& name);
    void ApplyMenuItemRule(QObject* item, const std::string& name);
    void ApplyLightImageRule(QObject* image, const std::string& name);
    void ApplyToolImageRule(QObject* image, const std::string& name);
    void ApplyPresetButtonRule(QObject* button);
    void ApplyTrackBarRule(QObject* trackBar, const std::string& name);
    void ApplyCustomEditRule(QObject* edit, const std::string& name);
    void ApplyCustomCheckRule(QObject* check, const std::string& name);
    void ApplyStringGridRule(QWidget* grid, const std::string& name);
    void ApplyDataGridRule(QWidget* grid, const std::string& name);
    void ApplyTitleLabelRule(QObject* label, const std::string& name);
    void ApplyButtonRule(QObject* button, const std::string& name);

    TNameValueList values_;
};

// The default values unchanged.
class TThemeManagerLight : public TThemeManager {
protected:
    template <class T> friend std::unique_ptr<TThemeManager> CreateThemeManager();
};

// The defaults with the dark values and five keys of its own.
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

// The colour set registered under ClassName (compared without regard to case: "TThemeManagerLight",
// "TThemeManagerDark"); the base class, which holds the light defaults, for any other name.
std::unique_ptr<TThemeManager> CreateThemeManagerByName(const std::string& className);

// Loads the PNG resource ImageName into Target; an empty name or a missing resource leaves Target as it
// was (false).
bool LoadThemeImage(QPixmap& target, const std::string& imageName);

// The program-wide theme manager; null before InitThemeManager and after FinalizeThemeManager.
TThemeManager* ThemeManager();
// Creates the program-wide theme manager with the dark colour set.
void InitThemeManager();
void FinalizeThemeManager();
