#include "programs/preset_details.h"

#include "camera/camera_event.h"
#include "core/format.h"
#include "core/resource_strings.h"
#include "core/text_helpers.h"
#include "programs/capture_devices.h"
#include "programs/presets_manager.h"

#include <charconv>
#include <stdexcept>

namespace {

constexpr TResourceString rsApplyOptimalSettings{"presetdetails.rsapplyoptimalsettings",
    "Do you want to apply optimal settings?"};
constexpr TResourceString rsApplyDefaultPreset{"presetdetails.rsapplydefaultpreset",
    "Do you want to apply default preset (%s)?"};
constexpr TResourceString rsDefaultPresetCaption{"presetdetails.rsdefaultpresetcaption", "Default preset executor"};
constexpr TResourceString rsNewPresetTitle{"presetdetails.rsnewpresettitle", "Preset Details - New Preset"};
constexpr TResourceString rsEditPresetTitle{"presetdetails.rseditpresettitle", "Preset Details - Edit Preset"};

} // namespace

void ShowPresetDetailsForm(TPresetsManager& manager, int mode, const std::string& group,
                           IPresetDetailsDialog& dialog) {
    TMemTable* presets = manager.PresetsStorage();
    if (!presets) {
        return;
    }
    presets->Open();
    const bool creating = mode == PresetDetailsCreate || presets->IsEmpty();
    if (creating) {
        presets->Append();
    } else {
        presets->Edit();
    }
    if (TrimText(presets->FieldText(PresetField::ID)).empty()) {
        presets->SetFieldText(PresetField::ID, NewGUIDString());
    }
    TCaptureDevices& devices = CaptureDevices();
    devices.SendCameraEvent(std::make_unique<TCameraEvent>(CEV_STOP_LIVE_VIEW_TIMER));
    try {
        if (mode == PresetDetailsCreate) {
            presets->SetFieldText(PresetField::Group, group);
        }
        const std::string title = (creating ? rsNewPresetTitle : rsEditPresetTitle).Text();
        if (dialog.Execute(manager, title, !creating) == IDOK) {
            presets->Post();
            const std::string id = presets->FieldText(PresetField::ID);
            const bool isDefault = presets->FieldText(PresetField::IsDefault) == "True";
            if (!isDefault && manager.DefaultPresetID() == id) {
                manager.SetDefaultPresetID(std::string());
            } else if (isDefault && manager.DefaultPresetID() != id) {
                if (!manager.DefaultPresetID().empty()) {
                    manager.ClearDefaultFlag(manager.DefaultPresetID());
                }
                manager.SetDefaultPresetID(id);
            }
            manager.SavePresetsFile();
        } else {
            presets->Cancel();
        }
    } catch (...) {
        presets->Cancel();
        devices.SendCameraEvent(std::make_unique<TCameraEvent>(CEV_START_LIVE_VIEW_TIMER));
        throw;
    }
    devices.SendCameraEvent(std::make_unique<TCameraEvent>(CEV_START_LIVE_VIEW_TIMER));
}

bool SettingToBool(const std::string& text) {
    const std::string lower = LowerCase(TrimText(text));
    if (lower == "true") {
        return true;
    }
    if (lower == "false") {
        return false;
    }
    long long number = 0;
    const auto result = std::from_chars(lower.data(), lower.data() + lower.size(), number);
    if (!lower.empty() && result.ec == std::errc() && result.ptr == lower.data() + lower.size()) {
        return number != 0;
    }
    throw std::runtime_error(FORMAT("\"%s\" is not a valid boolean value", text));
}

bool OfferDefaultPreset(TPresetsManager& manager, TSettingsList& settings, const std::function<void()>& applyOptimal) {
    const std::string show = GetSettingValue(settings, "ShowPresetWindow");
    if (show.empty() || !SettingToBool(show)) {
        return false;
    }
    // Cameras that connect while the question is open are not asked about again: one answer serves all.
    static bool offerOpen = false;
    if (offerOpen) {
        return false;
    }
    struct TOpen {
        TOpen() { offerOpen = true; }
        ~TOpen() { offerOpen = false; }
    } open;
    const std::string name = manager.DefaultPresetName();
    TInfoWindowRequest request;
    request.Text = name.empty() ? rsApplyOptimalSettings.Text() : FORMAT(rsApplyDefaultPreset.Text(), name);
    request.Caption = rsDefaultPresetCaption.Text();
    request.IconName = "imgQuestion";
    request.ShowCancel = true;
    request.Settings = &settings;
    request.SettingName = "ShowPresetWindow";
    if (DialogService().ShowInfoWindow(request) != IDOK) {
        return false;
    }
    if (!manager.DefaultPresetID().empty() && manager.FindPresetByID(manager.DefaultPresetID())) {
        manager.ApplyPreset();
    } else if (applyOptimal) {
        applyOptimal();
    }
    return true;
}
