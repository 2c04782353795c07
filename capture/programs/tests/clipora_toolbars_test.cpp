#include "core/testing/recording_dialogs.h"
#include "core/testing/temp_home.h"
#include "programs/clipora_toolbars.h"
#include "programs/tests/capture_test_support.h"

#include <fstream>

using namespace capture_test;
namespace fs = std::filesystem;

namespace {

class CliporaToolbarTest : public CaptureFixture {
protected:
    const TMyJsonConfig* Load(TMyJsonConfig& config, const std::string& name, const std::string& text) {
        const fs::path file = home.Path() / name;
        std::ofstream(file) << text;
        config.SetFilename(file.string());
        return &config;
    }
    TTempHome home;
    TMyJsonConfig device;
    TMyJsonConfig presets;
    TDialogsRecorder dialogs;
};

TEST_F(CliporaToolbarTest, TheSecondToolSwitchedOnWithOnlyStandardModesStoresTheStandardMode) {
    devices->Table = std::make_unique<TFakeTurntable>(pfGrando, "grando", "Grando");
    Load(device, "config.json",
         R"({"device": {"grando": {"mode": {"std": {"turntable": {"default": {}, "glass": {}}}}}}})");
    TCliporaNewToolbar toolbar(model, &device, Load(presets, "Filtrano.json", "{}"));
    TBackgroundRemovalParams params = model.BackgroundRemovalParams();
    params.Turntable = brtShadow;
    model.SetBackgroundRemovalParams(params);
    toolbar.LoadSettings();
    toolbar.SwitchClicked(true);

    EXPECT_TRUE(model.BackgroundRemoval());
    EXPECT_EQ(model.BackgroundRemovalType(), brtNew);
    EXPECT_EQ(model.BackgroundRemovalParams().Mode, brmStandard);
    const TCliporaNewControls& c = toolbar.Controls();
    EXPECT_FALSE(c.FastEnabled);
    EXPECT_TRUE(c.StandardEnabled);
    EXPECT_TRUE(c.MatEnabled && c.GlassEnabled);
    EXPECT_FALSE(c.ShadowEnabled);
    EXPECT_EQ(model.BackgroundRemovalParams().Turntable, brtDefault) << "a disabled option gives way to Mat";
    EXPECT_FALSE(c.ShadowSwitchEnabled);

    // The first tool's switch sets its own type although the second one was on.
    SwitchBackgroundRemoval(model, true, brtQev);
    EXPECT_EQ(model.BackgroundRemovalType(), brtQev);
    EXPECT_TRUE(model.BackgroundRemoval());
}

TEST_F(CliporaToolbarTest, WithoutATurntableNoModeOrTurntableIsOfferedAndARefusalKeepsTheSwitchOff) {
    TCliporaNewToolbar toolbar(model, Load(device, "config.json", "{}"), Load(presets, "Filtrano.json", "{}"));
    toolbar.SwitchClicked(true);
    const TCliporaNewControls& c = toolbar.Controls();
    EXPECT_TRUE(c.ProductEnabled);
    EXPECT_FALSE(c.FastEnabled || c.StandardEnabled || c.MatEnabled || c.GlassEnabled || c.ShadowEnabled);

    model.SetBackgroundRemoval(false);
    model.OnBeforeBackgroundRemovalChange = [](TUIModel& m) {
        if (!m.BackgroundRemoval()) {
            throw std::runtime_error("refused");
        }
    };
    EXPECT_THROW(toolbar.SwitchClicked(true), std::runtime_error);
    EXPECT_FALSE(model.BackgroundRemoval());
    EXPECT_FALSE(toolbar.Controls().SwitchOn);
}

TEST_F(CliporaToolbarTest, AMaskEditPresetReplacesTheCustomParametersOnlyAfterYes) {
    TCliporaNewToolbar toolbar(
        model, Load(device, "config.json", "{}"),
        Load(presets, "Filtrano.json",
             R"({"maskEditSettings": {"presets": [{"name": "Glass", "productId": 3, "opacity": 40,
                  "density": 90, "smooth": 5, "hDetector": false}]}})"));
    TBackgroundRemovalParams params = model.BackgroundRemovalParams();
    params.Opacity = -1;
    params.Density = -1;
    params.Smooth = 2;
    model.SetBackgroundRemovalParams(params);
    toolbar.LoadSettings();
    EXPECT_EQ(toolbar.Controls().PresetNames, (std::vector<std::string>{"Glass"}));
    toolbar.SwitchClicked(true);
    EXPECT_FALSE(toolbar.Controls().CustomEnabled) << "parameters never customised";

    dialogs->Answer = IDNO;
    toolbar.PresetChosen("Glass");
    EXPECT_EQ(model.BackgroundRemovalParams().Opacity, -1);
    ASSERT_EQ(dialogs->Boxes.size(), 1u);
    EXPECT_EQ(dialogs->Boxes[0].Text,
              "Restoring preset \"Glass\" will override current custom parameters. Are you sure?");

    dialogs->Answer = IDYES;
    toolbar.PresetChosen("Glass");
    const TBackgroundRemovalParams& now = model.BackgroundRemovalParams();
    EXPECT_EQ(now.Product, brpGlasses);
    EXPECT_EQ(now.Opacity, 40);
    EXPECT_EQ(now.Smooth, 5);
    EXPECT_FALSE(now.HDetector);
    EXPECT_EQ(toolbar.Controls().ParameterLine, "Opacity: 40, Density: 90, Smooth: 5, HDetector: Off");
    EXPECT_EQ(toolbar.Controls().ProductIndex, 3);
}

} // namespace
