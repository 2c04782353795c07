// The two background-removal toolbars' logic: the main switches, and the second tool's parameters with the
// enabling rules that follow the device configuration. The toolbars' widgets show a TCliporaNewControls.
#pragma once

#include "core/json_config.h"
#include "core/records.h"

#include <functional>
#include <string>
#include <vector>

class TUIModel;

// Switches background removal off, then sets Type when On, then switches it to On. The model may refuse
// (its handler throws); the exception passes to the caller.
void SwitchBackgroundRemoval(TUIModel& model, bool on, TBackgroundRemovalType type);

// What the second tool's toolbar shows.
struct TCliporaNewControls {
    bool SwitchOn = false;
    TPropertyList Products; // "Default" ... "Bottles" with their ids
    int ProductIndex = -1;
    bool ProductEnabled = false;
    bool HDetector = false;
    bool HDetectorEnabled = false;
    bool DefaultChecked = true; // "Default" or "Custom"
    bool DefaultEnabled = false;
    bool CustomEnabled = false;
    std::vector<std::string> PresetNames;
    bool PresetsEnabled = false;
    std::string ParameterLine;
    bool ParameterLineEnabled = false;
    TBackgroundRemovalMode Mode = brmFast; // the ticked mode option
    bool FastEnabled = false;
    bool StandardEnabled = false;
    TBackgroundRemovalTurntable Turntable = brtDefault; // "Mat", "Glass" or "Shadow"
    bool MatEnabled = false;
    bool GlassEnabled = false;
    bool ShadowEnabled = false;
    bool ShadowSwitch = false;
    bool ShadowSwitchEnabled = false;
};

class TCliporaNewToolbar {
public:
    // Config null: the program's "config.json"; Presets null: the image-tools host's settings file.
    explicit TCliporaNewToolbar(TUIModel& model, const TMyJsonConfig* config = nullptr,
                                const TMyJsonConfig* presets = nullptr);

    const TCliporaNewControls& Controls() const { return controls_; }

    // ---- the controls' handlers ----
    void SwitchClicked(bool on);
    void ProductChanged(int index);
    void HDetectorChanged(bool on);
    void DefaultChanged(bool defaultChecked);
    void ModeChanged(bool fast);
    void TurntableChanged(TBackgroundRemovalTurntable turntable);
    void ShadowSwitchChanged(bool on);
    // Asks before the mask-edit preset of that name replaces the custom parameters.
    void PresetChosen(const std::string& name);
    // Shows the model's parameters.
    void LoadSettings();
    void RefreshControls();

    // Called after the controls changed (the view shows them and applies the theme).
    std::function<void()> OnChanged;

private:
    template <class Change> void ChangeParams(Change&& change);
    const TMyJsonConfig* Config() const;
    const TMyJsonConfig* PresetsConfig() const;

    TUIModel& model_;
    const TMyJsonConfig* config_;
    const TMyJsonConfig* presets_;
    TCliporaNewControls controls_;
    bool customAllowed_ = true; // off for parameters never customised
};
