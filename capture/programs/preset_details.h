// Creating and editing a preset in the preset dialog, keeping the default preset consistent, and the offer
// to apply the default preset when a camera connects.
#pragma once

#include "core/message_box.h"

#include <functional>
#include <string>

class TPresetsManager;

// The preset dialog: edits the saved presets table's current record (which is being edited) and answers
// IDOK for "Save".
class IPresetDetailsDialog {
public:
    virtual ~IPresetDetailsDialog() = default;
    // Title: "Preset Details - New Preset" or "... - Edit Preset"; Editing shows "Update settings".
    virtual int Execute(TPresetsManager& manager, const std::string& title, bool editing) = 0;
};

inline constexpr int PresetDetailsEdit = 2;
inline constexpr int PresetDetailsCreate = 3;

// Mode PresetDetailsCreate makes a preset in Group; PresetDetailsEdit edits the current one (a new one
// when there is none). After "Save" the default preset follows the edited one's flag and the file is
// saved; any other answer drops the changes. The live-view timer stands still meanwhile.
void ShowPresetDetailsForm(TPresetsManager& manager, int mode, const std::string& group,
                           IPresetDetailsDialog& dialog);

// A Boolean text as the settings keep it: "True"/"False" in any case or an integer (0 false). Throws
// std::runtime_error "\"<text>\" is not a valid boolean value" for anything else.
bool SettingToBool(const std::string& text);

// When a camera has connected: with the setting "ShowPresetWindow" on, offers to apply the default
// preset (or, without one, the optimal settings) in an information window with its do-not-show box. On
// confirmation the default preset is applied, or ApplyOptimal runs. True when the user confirmed.
bool OfferDefaultPreset(TPresetsManager& manager, TSettingsList& settings, const std::function<void()>& applyOptimal);
