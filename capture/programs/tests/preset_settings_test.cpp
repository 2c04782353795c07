#include "programs/preset_buttons.h"
#include "programs/tests/presets_test_support.h"

using namespace presets_test;

namespace {

// Records the fields the current preset table reports changed, in order.
class TFieldRecorder : public TMemTableLink {
public:
    void RecordChanged(TMemTable& table, int field) override {
        if (field >= 0) {
            Changes.push_back(table.Fields()[static_cast<std::size_t>(field)].Name + "=" + table.FieldText(field));
        }
    }
    std::vector<std::string> Changes;
};

TEST_F(PresetsFixture, SettingsTextSurvivesCommasBlanksAndQuotesAndAppliesInItsOrder) {
    auto manager = Start();
    current->SetFieldText("CameraShutterSpeed", "1/60");
    current->SetFieldText("CameraImageSize", "Large, fine");
    current->SetFieldText("CameraImageQuality", "say \"hi\"");
    current->SetFieldText("CameraWhiteBalance", "2|-1");
    const std::string text = TPresetsManager::GetPresetSettingsText(*current);
    EXPECT_EQ(text.rfind("CameraShutterSpeed=1/60,CameraApertureSize=,CameraISOSpeed=,", 0), 0u) << text;

    // A new preset takes the current settings and the next number.
    ASSERT_TRUE(saved->Append());
    EXPECT_EQ(saved->FieldText(PresetField::Name), "Preset#1");
    EXPECT_EQ(saved->FieldText(PresetField::Presets), text);
    saved->Post();

    current->SetFieldText("CameraImageSize", "");
    current->SetFieldText("CameraISOSpeed", "400");
    current->Post();
    current->Edit();
    TFieldRecorder recorder;
    current->AddLink(&recorder);
    saved->Edit();
    saved->SetFieldText(PresetField::Presets, "CameraISOSpeed=,Unknown=1," + text + ",CameraISOSpeed=800");
    saved->Post();
    manager->ApplyPreset();
    EXPECT_EQ(recorder.Changes,
              (std::vector<std::string>{"CameraISOSpeed=", "CameraShutterSpeed=1/60", "CameraApertureSize=",
                                        "CameraImageSize=Large, fine", "CameraImageQuality=say \"hi\"",
                                        "CameraWhiteBalanceProgram=", "CameraWhiteBalance=2|-1"}));
    EXPECT_EQ(current->State(), mtsEdit);
    current->SetFieldText("CameraShutterSpeed", "1/250");
    saved->Edit();
    saved->SetFieldText(PresetField::Presets, "CameraISOSpeed=100");
    saved->Post();
    manager->ApplyPreset();
    EXPECT_EQ(current->FieldText("CameraShutterSpeed"), "1/250") << "fields the preset lacks keep their value";
    current->RemoveLink(&recorder);
    EXPECT_FALSE(current->Append());
    EXPECT_EQ(current->RecordCount(), 1) << "the current preset stays one record";
}

class TLookRecorder : public IPresetButtonView {
public:
    explicit TLookRecorder(int* looks) : looks_(looks) {}
    void SetLook(const TPresetButtonLook&) override { ++*looks_; }

private:
    int* looks_;
};

TEST_F(PresetsFixture, QuickButtonsFollowTheGroupColourAndMarks) {
    auto manager = Start();
    AppendRow(*saved, {"red", "", "", "255", "False", "{1}", "my presets"});
    AppendRow(*saved, {"blue", "  ", "", "x", "True", "{2}", "default"});
    AppendRow(*saved, {"plain", "", "", "", "False", "{3}", "my presets"});
    AppendRow(*saved, {"green", "Two\nlines", "", "65280", "False", "{4}", "default"});

    int looks = 0;
    TPresetButtonList list([&](TPresetButton&) { return std::make_unique<TLookRecorder>(&looks); });
    list.SetDataSource(saved.get());
    list.SetGroup("[All Presets]");
    list.RebuildButtons();
    ASSERT_EQ(list.GetCount(), 3) << "presets without colour get no button";
    EXPECT_EQ(list.DefaultPresetID(), "{2}");

    TPresetButton& blue = *list.FindButton("{2}");
    EXPECT_EQ(blue.Look.Color, 0u) << "a colour that is no number";
    EXPECT_EQ(blue.Look.Caption, "B");
    EXPECT_EQ(blue.Look.Hint, "blue") << "a description of blanks only";
    EXPECT_EQ(blue.Look.BorderColor, TPresetButtonList::DefaultBorderColor);
    EXPECT_EQ(list.FindButton("{4}")->Look.Hint, "green (Group: [default])\n-----\n\nTwo\nlines");
    EXPECT_FALSE(list.FindButton("{1}")->Look.HasBorder);

    list.SetSelectedPresetID("{2}");
    EXPECT_EQ(blue.Look.BorderColor, TPresetButtonList::BothBorderColor);
    list.SetSelectedPresetID("{1}");
    EXPECT_EQ(blue.Look.BorderColor, TPresetButtonList::DefaultBorderColor);
    EXPECT_EQ(list.FindButton("{1}")->Look.BorderColor, TPresetButtonList::SelectedBorderColor);

    // Losing the colour removes the button; a click moves the table to the button's preset.
    ASSERT_TRUE(manager->FindPresetByID("{4}"));
    saved->Edit();
    saved->SetFieldText(PresetField::Color, "");
    saved->Post();
    EXPECT_EQ(list.FindButton("{4}"), nullptr);
    int clicks = 0;
    list.OnButtonClick = [&](TPresetButtonList&) { ++clicks; };
    list.ButtonClicked(*list.FindButton("{1}"));
    EXPECT_EQ(saved->FieldText(PresetField::Name), "red");
    EXPECT_EQ(clicks, 1);

    list.SetGroup("[My Presets]");
    list.RebuildButtons();
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.Buttons()[0]->PresetID, "{1}");
    EXPECT_GT(looks, 0);
}

} // namespace
