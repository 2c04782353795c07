#include "programs/clipora_toolbars.h"

#include "core/app_config.h"
#include "core/format.h"
#include "core/message_box.h"
#include "core/resource_strings.h"
#include "core/ui_model.h"
#include "programs/background_removal_runner.h"

namespace {

constexpr TResourceString rsParameterLine{"cliporatoolbars.rsparameterline",
                                          "Opacity: %d, Density: %d, Smooth: %d, HDetector: %s"};
constexpr TResourceString rsSwitchOn{"cliporatoolbars.rsswitchon", "On"};
constexpr TResourceString rsSwitchOff{"cliporatoolbars.rsswitchoff", "Off"};

} // namespace

void SwitchBackgroundRemoval(TUIModel& model, bool on, TBackgroundRemovalType type) {
    model.SetBackgroundRemoval(false);
    if (on) {
        model.SetBackgroundRemovalType(type);
    }
    model.SetBackgroundRemoval(on);
}

TCliporaNewToolbar::TCliporaNewToolbar(TUIModel& model, const TMyJsonConfig* config,
                                       const TMyJsonConfig* presets)
    : model_(model), config_(config), presets_(presets) {
    FillBackgroundRemovalProducts(controls_.Products);
}

const TMyJsonConfig* TCliporaNewToolbar::Config() const {
    if (config_) {
        return config_;
    }
    return AppConfig() ? &AppConfig()->JSONConfig : nullptr;
}

const TMyJsonConfig* TCliporaNewToolbar::PresetsConfig() const {
    if (presets_) {
        return presets_;
    }
    return FiltranoConfig() ? &FiltranoConfig()->JSONConfig : nullptr;
}

template <class Change> void TCliporaNewToolbar::ChangeParams(Change&& change) {
    TBackgroundRemovalParams params = model_.BackgroundRemovalParams();
    change(params);
    model_.SetBackgroundRemovalParams(params);
}

void TCliporaNewToolbar::SwitchClicked(bool on) {
    controls_.SwitchOn = on;
    try {
        model_.SetBackgroundRemoval(false);
        if (on) {
            const std::int32_t modes = TBackgroundRemovalRunner::GetAvailableModes(Config());
            ChangeParams([&](TBackgroundRemovalParams& p) {
                if (!(modes & 2) && (modes & 1)) {
                    p.Mode = brmFast;
                } else if (!(modes & 1)) {
                    p.Mode = brmStandard;
                }
            });
            controls_.Mode = model_.BackgroundRemovalParams().Mode;
            RefreshControls();
            model_.SetBackgroundRemovalType(brtNew);
        }
        model_.SetBackgroundRemoval(on);
    } catch (...) {
        controls_.SwitchOn = model_.BackgroundRemoval();
        RefreshControls();
        throw;
    }
    RefreshControls();
}

void TCliporaNewToolbar::ProductChanged(int index) {
    if (index < 0 || index >= static_cast<int>(controls_.Products.size())) {
        return;
    }
    controls_.ProductIndex = index;
    const auto product = static_cast<TBackgroundRemovalProduct>(controls_.Products[index].Value);
    ChangeParams([&](TBackgroundRemovalParams& p) { p.Product = product; });
    RefreshControls();
}

void TCliporaNewToolbar::HDetectorChanged(bool on) {
    controls_.HDetector = on;
    ChangeParams([&](TBackgroundRemovalParams& p) { p.HDetector = on; });
}

void TCliporaNewToolbar::DefaultChanged(bool defaultChecked) {
    controls_.DefaultChecked = defaultChecked;
    RefreshControls();
    ChangeParams([&](TBackgroundRemovalParams& p) { p.UseDefaultParams = defaultChecked; });
}

void TCliporaNewToolbar::ModeChanged(bool fast) {
    controls_.Mode = fast ? brmFast : brmStandard;
    ChangeParams([&](TBackgroundRemovalParams& p) { p.Mode = fast ? brmFast : brmStandard; });
}

void TCliporaNewToolbar::TurntableChanged(TBackgroundRemovalTurntable turntable) {
    controls_.Turntable = turntable;
    ChangeParams([&](TBackgroundRemovalParams& p) { p.Turntable = turntable; });
}

void TCliporaNewToolbar::ShadowSwitchChanged(bool on) {
    controls_.ShadowSwitch = on;
    model_.SetBackgroundRemovalShadow(on);
}

void TCliporaNewToolbar::PresetChosen(const std::string& name) {
    const std::string question =
        FORMAT("Restoring preset \"%s\" will override current custom parameters. Are you sure?", name);
    if (AppMessageBox(question, "", MB_YESNO | MB_ICONQUESTION, true) == IDNO) {
        return;
    }
    TBackgroundRemovalParams params = model_.BackgroundRemovalParams();
    if (const TMyJsonConfig* presets = PresetsConfig()) {
        LoadMaskEditPreset(name, params, *presets);
    }
    model_.SetBackgroundRemovalParams(params);
    RefreshControls();
}

void TCliporaNewToolbar::LoadSettings() {
    const TBackgroundRemovalParams& p = model_.BackgroundRemovalParams();
    controls_.SwitchOn = model_.BackgroundRemoval() && model_.BackgroundRemovalType() == brtNew;
    customAllowed_ = !(p.Opacity == -1 && p.Density == -1 && p.Smooth == 2);
    if (customAllowed_) {
        controls_.DefaultChecked = p.UseDefaultParams;
    }
    controls_.Mode = p.Mode == brmStandard ? brmStandard : brmFast;
    controls_.Turntable = p.Turntable;
    controls_.ShadowSwitch = model_.BackgroundRemovalShadow();
    controls_.PresetNames.clear();
    if (const TMyJsonConfig* presets = PresetsConfig()) {
        LoadMaskEditPresetNames(controls_.PresetNames, *presets);
    }
    RefreshControls();
}

void TCliporaNewToolbar::RefreshControls() {
    const TBackgroundRemovalParams p = model_.BackgroundRemovalParams();
    TCliporaNewControls& c = controls_;
    c.ProductIndex = -1;
    for (std::size_t i = 0; i < c.Products.size(); ++i) {
        if (c.Products[i].Value == p.Product) {
            c.ProductIndex = static_cast<int>(i);
        }
    }
    c.HDetector = p.HDetector;

    const bool on = c.SwitchOn;
    c.ProductEnabled = c.DefaultEnabled = c.HDetectorEnabled = on;
    c.CustomEnabled = on && customAllowed_;
    c.MatEnabled = c.GlassEnabled = c.ShadowEnabled = on;
    c.ShadowSwitchEnabled = on;
    const bool custom = !c.DefaultChecked;
    c.PresetsEnabled = c.ParameterLineEnabled = on && custom;
    c.ParameterLine = FORMAT(rsParameterLine.Text(), p.Opacity, p.Density, p.Smooth,
                             (p.HDetector ? rsSwitchOn : rsSwitchOff).Text());

    const std::int32_t modes = TBackgroundRemovalRunner::GetAvailableModes(Config());
    c.FastEnabled = on && (modes & 1);
    c.StandardEnabled = on && (modes & 2);
    if (!c.StandardEnabled && c.Mode == brmStandard) {
        ModeChanged(true);
    }
    const std::int32_t turntables = TBackgroundRemovalRunner::GetAvailableTurntables(c.Mode, Config());
    c.MatEnabled = on && (turntables & 1);
    c.GlassEnabled = on && (turntables & 2);
    c.ShadowEnabled = on && (turntables & 4);
    if ((c.Turntable == brtGlass && !c.GlassEnabled) || (c.Turntable == brtShadow && !c.ShadowEnabled)) {
        TurntableChanged(brtDefault);
    }
    const TBackgroundRemovalParams now = model_.BackgroundRemovalParams();
    c.ShadowSwitchEnabled =
        on && TBackgroundRemovalRunner::IsShadowAvailable(now.Mode, now.Turntable, now.Product, Config());
    if (!c.ShadowSwitchEnabled && c.ShadowSwitch) {
        ShadowSwitchChanged(false);
    }
    if (OnChanged) {
        OnChanged();
    }
}
