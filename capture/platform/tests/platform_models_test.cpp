#include "platform/platform_commands.h"
#include "platform/platform_models.h"
#include "platform_test_support.h"

#include <stdexcept>

namespace platform_test {
namespace {

// A model object on an opened simulated device, without a manager.
class Model : public PlatformHarness {
protected:
    std::unique_ptr<TPlatform> Make(int type, const std::string& profile, bool newCommunication) {
        device = Attach("M1", profile);
        std::uint32_t count = 0;
        FT_CreateDeviceInfoList(&count);
        FT_HANDLE handle = 0;
        EXPECT_EQ(FT_Open(0, &handle), FT_OK);
        auto platform = CreatePlatformOfType(type, handle);
        platform->NewCommunication = newCommunication;
        platform->InitSettings();
        return platform;
    }
    std::shared_ptr<d2xx::SimDevice> device;
};

TEST_F(Model, FamiliesAndCalibrationByModel) {
    struct Case {
        int Type;
        const char* Name;
        TPlatformFamily Family;
        bool Calibration;
        int Method;
        std::size_t Lights;
    };
    const Case cases[] = {
        {0xBB, "RX", pfRX, true, 0, 7},
        {0xF2, "K2", pfRX, false, -1, 9},
        {0xBD, "K", pfK, false, -1, 7},
        {0xF7, "GRANDO3", pfGrando, true, 1, 6},
        {0xF6, "DUETTO", pfDuetto, true, 1, 4},
        {0xF3, "GRANDO_RX90v2", pfGrando, true, 0, 5},
        {0xF4, "VORN Lumio", pfLumio, false, -1, 5},
        {0xF8, "Boomtrak", pfBoomtrak, false, -1, 0},
    };
    for (const Case& c : cases) {
        auto platform = CreatePlatformOfType(c.Type, 0);
        ASSERT_TRUE(platform) << c.Name;
        EXPECT_EQ(platform->GetPlatformName(), c.Name);
        EXPECT_EQ(platform->GetPlatformFamily(), c.Family) << c.Name;
        EXPECT_EQ(platform->HasExtendedFunction(), c.Calibration) << c.Name;
        EXPECT_EQ(platform->GetExtendedFunctionValue(), c.Method) << c.Name;
        EXPECT_EQ(platform->Lights.size(), c.Lights) << c.Name;
    }
    EXPECT_EQ(CreatePlatformOfType(0x42, 0), nullptr);
    EXPECT_EQ(CreatePlatformOfType(0xF6, 0)->GetFamilyCode(), "duetto");
}

TEST_F(Model, DefaultsWithoutFunctionInformationAndTheShadowLight) {
    auto platform = CreatePlatformOfType(0xF7, 0);
    platform->NewCommunication = true;
    EXPECT_EQ(platform->GetLightReactionPercentage(), 20);
    EXPECT_TRUE(platform->HasDimmableLights());
    EXPECT_TRUE(platform->HasExtendedFunction());
    EXPECT_FALSE(platform->HasLaserCentering());
    platform->AddShadowLight();
    EXPECT_EQ(platform->Lights.size(), 6u);
    platform->FunctionsInfo = std::make_unique<TPlatformFunctionsInfo>();
    platform->AddShadowLight();
    EXPECT_EQ(platform->Lights.size(), 6u);
    platform->FunctionsInfo->ShadowLight = true;
    platform->AddShadowLight();
    ASSERT_EQ(platform->Lights.size(), 7u);
    EXPECT_EQ(platform->Lights.back()->Channel, 116);
    EXPECT_EQ(platform->Lights.back()->GetSectionCode(), "SH");
}

TEST_F(Model, SettingsFollowReportsAndLimits) {
    TPlatformSettings s;
    s.Steps = 24;
    s.SetCurrentStep(26);
    EXPECT_EQ(s.CurrentStep, 1);
    s.SetCurrentStep(25);
    EXPECT_EQ(s.CurrentStep, 25);

    auto platform = CreatePlatformOfType(0xBB, 0);
    platform->InitSettings();
    for (int count : {31, 0})
        platform->SetProgramSeries(count);
    EXPECT_EQ(platform->Settings->SeriesCount, 1);
    platform->SetProgramSeries(30);
    EXPECT_EQ(platform->Settings->SeriesCount, 30);

    // Old communication translates codes: 0xB4 is 16 steps, whatever was there before.
    platform->Settings->Steps = 180;
    platform->Settings->SetStepsCode(0xB4);
    EXPECT_EQ(platform->Settings->Steps, 16);
    platform->Settings->SetStepsCode(0x99);
    EXPECT_EQ(platform->Settings->Steps, 16) << "a code outside the table changes nothing";
}

TEST(PlatformLight, NamesAndCodes) {
    EXPECT_EQ(TPlatformLight::ChannelFromName("LIGHT"), -1);
    EXPECT_EQ(TPlatformLight::ChannelFromName("LIGHT_1_2"), -1);
    EXPECT_EQ(TPlatformLight::ChannelFromName("LIGHT_7"), 7);
    auto light = TPlatformLight::Create<TPlatformRX2Light>(7, 0, 0, 0);
    EXPECT_EQ(light->ChannelOfCode("brf"), 7);
    EXPECT_EQ(light->FrameCode, 0xD7);
    EXPECT_EQ(light->OffCode, 0xD7);
    EXPECT_EQ(light->GetSectionCode(), "BRF");
    EXPECT_THROW(light->SetSectionLevel(6, 10), std::out_of_range);
    EXPECT_THROW(light->SetSectionLevel(1, 101), std::out_of_range);
}

TEST_F(Model, LightsStringSelectsTheModelsLights) {
    auto platform = Make(0xBE, "GRANDO3", true);
    Received(device);
    platform->SetLightsFromString(TPlatform::DefaultLights());
    std::vector<int> channels;
    for (const auto& entry : platform->RequestedLights)
        if (entry.Channel != -1)
            channels.push_back(entry.Channel);
    EXPECT_EQ(channels, (std::vector<int>{4, 5, 1, 2})) << "BB, BF, L1, R1; BC, BRF and BLF have no light";
    EXPECT_EQ(Received(device).size(), 4u);

    platform->SetLightsFromString("bb=40");
    EXPECT_EQ(platform->RequestedLights[0].Channel, 4);
    Received(device);
    platform->SetLightsFromString("BB = 40");
    for (const auto& entry : platform->RequestedLights)
        EXPECT_EQ(entry.Channel, -1);
    EXPECT_TRUE(Received(device).empty());

    // A level is one percentage for the whole light (clamped) or the sections' percentages.
    platform->SetLightsFromString("BB=150,BF=10;20;x");
    const TRequestedLightState& whole = platform->RequestedLights[0];
    EXPECT_EQ(whole.Level, 100);
    EXPECT_EQ(whole.Sections, (std::array<int, 5>{100, 100, 100, 100, 100}));
    const TRequestedLightState& sections = platform->RequestedLights[1];
    EXPECT_EQ(sections.Level, -1);
    EXPECT_EQ(sections.Sections[0], 10);
    EXPECT_EQ(sections.Sections[1], 20);
    EXPECT_EQ(sections.Sections[2], -1) << "no integer";
    Received(device);

    EXPECT_THROW(platform->SetLightsFromString("BB=40,BF=lots"), std::runtime_error);
    EXPECT_TRUE(Received(device).empty()) << "a bad level sends nothing of its string";
}

TEST_F(Model, OldCommunicationLightsOnlyToggle) {
    auto platform = Make(0xBB, "RX", false);
    platform->GetLightByChannel(1)->Level = 40;
    Received(device);
    platform->SetLightsFromString("BLF=60");
    EXPECT_TRUE(Received(device).empty()) << "already on";
    platform->SetLightsFromString("BLF=0");
    EXPECT_EQ(Received(device), (std::vector<Bytes>{{0x31}})) << "the frame code alone";
}

TEST_F(Model, LevelsTravelInTheDevicesUnit) {
    auto platform = Make(0xF1, "RX2", true);
    platform->FunctionsInfo = std::make_unique<TPlatformFunctionsInfo>();
    platform->FunctionsInfo->DimmingStep = 10;
    Received(device);
    TRequestedLightState entry;
    entry.Channel = 4;
    entry.Level = 45;
    EXPECT_EQ(platform->SwitchLight(entry), 0);
    EXPECT_EQ(Received(device), (std::vector<Bytes>{{0x3A, 0x34, 4, 0, 0xFF}}));
    TPlatformUpdateLightStatusCommand report(platform.get(), 0x04, 4, 4, 0, 0xFF);
    TPlatformCommandResult result;
    report.Execute(result);
    EXPECT_EQ(platform->GetLightByChannel(4)->Level, 40);
}

TEST_F(Model, SectionReportsKeepTheirPercentages) {
    auto platform = Make(0xF7, "GRANDO3", true);
    platform->FunctionsInfo = std::make_unique<TPlatformFunctionsInfo>();
    platform->FunctionsInfo->DimmingStep = 20;
    TPlatformLight& light = *platform->GetLightByChannel(5);
    light.Sections = {9, 9, 9, 9, 9};
    TPlatformCommandResult result;
    TPlatformUpdateLightStatusCommand(platform.get(), 0x05, 5, 40, 50, 60).Execute(result);
    EXPECT_EQ(light.Level, -1);
    EXPECT_EQ(light.Sections, (std::array<std::uint8_t, 5>{40, 50, 60, 9, 9})) << "first half only";
    TPlatformUpdateLightStatusCommand(platform.get(), 0x05, 5, 70, 80, 0xFE).Execute(result);
    EXPECT_EQ(light.Sections, (std::array<std::uint8_t, 5>{40, 50, 60, 70, 80}));
    EXPECT_EQ(platform->GetLightsString().substr(0, 18), "BF=40;50;60;70;80,");

    // A whole-light report on a sectioned channel is still in tenths at this dimming step.
    TPlatformUpdateLightStatusCommand(platform.get(), 0x05, 5, 3, 0, 0xFF).Execute(result);
    EXPECT_EQ(light.Level, 30);
}

} // namespace
} // namespace platform_test
