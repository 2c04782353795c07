#include "core/embedded_resources.h"
#include "look/bgra_controls.h"
#include "look/custom_drawn_check_boxes.h"
#include "look/custom_drawn_edits.h"
#include "look/custom_drawn_track_bars.h"
#include "look/standard_controls.h"
#include "look/theme_manager.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>

#include <stdexcept>
#include <string>
#include <vector>

// A label class of its own: the look knows it by its own name.
class TMyLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;
};

// The capture program's preset button is a styled button of its own class.
class TPresetButton : public TBCButton {
    Q_OBJECT

public:
    using TBCButton::TBCButton;
};

namespace {

std::string Message(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no exception";
}

TEST(ThemeManagerValues, ReadsWritesAndMissingKeys) {
    auto theme = CreateThemeManager<TThemeManager>();
    EXPECT_EQ(theme->Values().Count(), 48u);
    EXPECT_EQ(theme->GetColor("CAMERATAB_CONNECTED_COLOR"), 536870911u);
    EXPECT_EQ(theme->GetColor("THUMBNAIL_PEN_COLOR"), 65536u);
    EXPECT_EQ(theme->GetColor("CHERRY_COLOR"), 0x368DEBu);
    EXPECT_EQ(Message([&] { theme->GetColor("NO_SUCH_KEY"); }), "Theme color key \"NO_SUCH_KEY\" not found");

    theme->SetColor("PLATFORM_REACTION_PERCENTAGE", 10);
    EXPECT_EQ(theme->GetColor("PLATFORM_REACTION_PERCENTAGE"), 10u);
    theme->SetColor("NEW_KEY", 5);
    EXPECT_EQ(theme->Values().Lines().back(), "NEW_KEY=5");
    theme->SetColor("NEGATIVE", static_cast<TColor>(-1));
    EXPECT_EQ(theme->Values().Value("NEGATIVE"), "-1");
    EXPECT_EQ(theme->GetColor("NEGATIVE"), 0xFFFFFFFFu);
}

TEST(ThemeManagerValues, IntegerTexts) {
    struct TCase {
        const char* Text;
        bool Valid;
        std::int32_t Value;
    };
    const TCase cases[] = {
        {"$368DEB", true, 0x368DEB},
        {"$0000000", true, 0},
        {"536870911", true, 536870911},
        {"-20", true, -20},
        {"$FFFFFFFF", true, -1},
        {"2147483648", false, 0},
        {"$", false, 0},
        {"12a", false, 0},
        {"", false, 0},
    };
    for (const TCase& c : cases) {
        const auto value = TryStrToInt(c.Text);
        EXPECT_EQ(value.has_value(), c.Valid) << c.Text;
        if (c.Valid && value) {
            EXPECT_EQ(*value, c.Value) << c.Text;
        }
    }
    EXPECT_THROW(StrToInt("x5"), std::invalid_argument);
}

TEST(ThemeManagerValues, DarkSetOverridesAndAddsItsKeys) {
    auto dark = CreateThemeManagerByName("tthememanagerdark");
    EXPECT_EQ(dark->Values().Count(), 53u);
    EXPECT_EQ(dark->GetColor("LBL_TITLE_COLOR"), 0x202020u);
    EXPECT_EQ(dark->GetColor("ACTIVE_TOOL_PANEL_COLOR"), 0x202020u);
    EXPECT_EQ(dark->Values().Value("LBL_TITLE_COLOR"), "$202020");
    EXPECT_EQ(dark->GetColor("INACTIVE_TOOL_PANEL_COLOR"), 0u);
    EXPECT_EQ(dark->GetColor("BASE_BACKGROUND_COLOR"), 0u);
    EXPECT_EQ(dark->GetColor("CHERRY_COLOR"), 0x368DEBu);
    const std::vector<std::string> added(dark->Values().Lines().end() - 5, dark->Values().Lines().end());
    EXPECT_EQ(added,
              (std::vector<std::string>{"FONT_COLOR_EDIT=$101010", "STANDARD_EDIT_BACKGROUND_COLOR1=$303030",
                                        "STANDARD_EDIT_BACKGROUND_COLOR2=$202020",
                                        "STANDARD_EDIT_BACKGROUND_ACTIVE_COLOR=$DDFFDD",
                                        "STANDARD_EDIT_BACKGROUND_DECTIVE_COLOR=$DDDDFF"}));

    auto light = CreateThemeManagerByName("TThemeManagerLight");
    auto unknown = CreateThemeManagerByName("TThemeManagerPink");
    EXPECT_EQ(light->Values(), unknown->Values());
    for (const char* key : {"STANDARD_EDIT_BACKGROUND_COLOR1", "STANDARD_EDIT_BACKGROUND_COLOR2",
                            "STANDARD_EDIT_BACKGROUND_ACTIVE_COLOR", "STANDARD_EDIT_BACKGROUND_DECTIVE_COLOR",
                            "FONT_COLOR_EDIT"}) {
        EXPECT_THROW(light->GetColor(key), std::runtime_error) << key;
    }
}

// Restyling in a theme that records the components it visits.
class TRecordingTheme : public TThemeManagerDark {
public:
    std::vector<std::string> Visited;
    void ApplyTheme(QObject* component) override {
        Visited.push_back(ComponentName(component));
        TThemeManagerDark::ApplyTheme(component);
    }
};

TEST(ThemeManagerRestyling, ContainersAreStyledBeforeAndAfterTheirChildren) {
    auto theme = CreateThemeManager<TRecordingTheme>();
    auto& recorder = static_cast<TRecordingTheme&>(*theme);
    TPanel outer;
    outer.setObjectName("outer");
    auto* inner = new TPanel(&outer);
    inner->setObjectName("inner");
    auto* label = new QLabel(inner);
    label->setObjectName("label");
    theme->ApplyThemeToControls(&outer);
    EXPECT_EQ(recorder.Visited, (std::vector<std::string>{"outer", "inner", "label", "inner"}));

    recorder.Visited.clear();
    theme->ApplyThemeToControls(label); // a graphic control on its own: nothing
    EXPECT_TRUE(recorder.Visited.empty());
    EXPECT_EQ(ControlColor(label), 0u);
    EXPECT_EQ(FontColor(label), 0xF0F0F0u);
}

TEST(ThemeManagerRestyling, OnlyListedClassesChange) {
    auto theme = CreateThemeManagerByName("TThemeManagerDark");
    QWidget form;
    auto* own = new TMyLabel(&form);
    auto* plain = new QLabel(&form);
    auto* transparent = new QLabel(&form);
    SetControlColor(transparent, clNone);
    auto* spin = new QSpinBox(&form);
    theme->ApplyThemeToControls(&form);
    EXPECT_EQ(ControlColor(spin), 0x303030u);
    for (QLineEdit* part : spin->findChildren<QLineEdit*>()) {
        EXPECT_FALSE(part->property("FontColor").isValid()); // a widget's inner parts are its own
    }
    EXPECT_EQ(ControlColor(own), clDefault);
    EXPECT_EQ(FontColor(own), clDefault);
    EXPECT_EQ(ControlColor(plain), 0u);
    EXPECT_EQ(plain->font().pixelSize(), 11);
    EXPECT_EQ(ControlColor(transparent), clNone);
    EXPECT_EQ(FontColor(transparent), 0xF0F0F0u);
}

TEST(ThemeManagerRestyling, EditsNeedTheDarkSetsKeys) {
    QWidget form;
    form.setObjectName("SomeForm");
    auto* edit = new QLineEdit(&form);
    edit->setObjectName("edtName");
    auto light = CreateThemeManagerByName("TThemeManagerLight");
    EXPECT_EQ(Message([&] { light->ApplyTheme(edit); }),
              "Theme color key \"STANDARD_EDIT_BACKGROUND_COLOR1\" not found");
    EXPECT_EQ(FontColor(edit), 0u); // what came before the failure stays
    auto dark = CreateThemeManagerByName("TThemeManagerDark");
    dark->ApplyTheme(edit);
    EXPECT_EQ(ControlColor(edit), 0x303030u);

    form.setObjectName("PresetDetailsForm");
    edit->setObjectName("dbedDescription");
    dark->ApplyTheme(edit);
    EXPECT_EQ(FontColor(edit), 0xF1F1F1u);
}

struct TResourcesFixture : ::testing::Test {
    static void SetUpTestSuite() { RegisterEmbeddedResources(); }
};

TEST_F(TResourcesFixture, ToolImagesFollowTheirPanelAndTheirName) {
    auto theme = CreateThemeManagerByName("TThemeManagerDark");
    TImage tool;
    tool.setObjectName("imgCropTool");
    TPanel toolPanel;
    tool.setParent(&toolPanel);
    SetComponentTag(&toolPanel, 1);
    theme->ApplyTheme(&tool);
    EXPECT_EQ(tool.PictureName(), "imgCropToolActive");
    EXPECT_EQ(ControlColor(&toolPanel), 0x202020u);
    SetComponentTag(&toolPanel, 0);
    theme->ApplyTheme(&tool);
    EXPECT_EQ(tool.PictureName(), "imgCropTool");
    EXPECT_EQ(ControlColor(&toolPanel), 0u);
    tool.setParent(nullptr);

    TImage help;
    help.setObjectName("imgFilenamePatternHelp");
    theme->ApplyTheme(&help);
    EXPECT_EQ(help.PictureName(), "imgContextHelp");
    EXPECT_TRUE(help.Center());
}

// The light-image rule is chosen by class name: a class named TLightImage.
class TLightImage : public TImage {
    Q_OBJECT

public:
    using TImage::TImage;
};

TEST_F(TResourcesFixture, LightImageClassPicksLitAndUnlitPictures) {
    auto theme = CreateThemeManagerByName("TThemeManagerDark");
    struct TCase {
        const char* Name;
        int Level;
        const char* Picture;
    };
    const TCase cases[] = {
        {"Upper_Light", 19, "UpperLight"},
        {"Upper_Light", 20, "UpperLightActive"},
        {"Bottom_Light", -1, "BottomLightActiveSections"},
        {"Bottom_Light", 0, "BottomLight"},
        {"Left_Light", 100, "LeftLightActive"},
    };
    for (const TCase& c : cases) {
        TLightImage image;
        image.setObjectName(c.Name);
        SetComponentTag(&image, c.Level);
        theme->ApplyTheme(&image);
        EXPECT_EQ(image.PictureName(), c.Picture) << c.Name << " " << c.Level;
    }
}

TEST(ThemeManagerRestyling, PresetButtonGradientDependsOnHowLightItsColourIs) {
    auto theme = CreateThemeManagerByName("TThemeManagerDark");
    struct TCase {
        TColor Color;
        TColor Start;
        TColor End;
        TColor HoverStart;
    };
    // $232323 is light by the fast square root (60.7), $222222 dark (59.1).
    const TCase cases[] = {
        {0xFFFFFF, 0xFFFFFF, 0x666666, BlendColors(0x666666, 0x0000FF, 100000)},
        {0x232323, 0x232323, 0x0E0E0E, BlendColors(0x0E0E0E, 0x0000FF, 100000)},
        {0x222222, 0xA7A7A7, 0x222222, BlendColors(0x222222, 0xFFFFFF, 100000)},
    };
    for (const TCase& c : cases) {
        QWidget toolbar;
        TPresetButton button(&toolbar);
        button.resize(30, 20);
        button.StateNormal.Background.Color = c.Color;
        theme->ApplyTheme(&button);
        EXPECT_EQ(button.StateNormal.Background.Gradient1.StartColor, c.Start) << std::hex << c.Color;
        EXPECT_EQ(button.StateNormal.Background.Gradient1.EndColor, c.End) << std::hex << c.Color;
        EXPECT_EQ(button.StateHover.Background.Gradient1.StartColor, c.HoverStart) << std::hex << c.Color;
        EXPECT_EQ(button.StateHover.Background.Gradient1.EndColor, c.End);
        EXPECT_EQ(button.StateNormal.Background.Style, bbsGradient);
        EXPECT_EQ(button.Rounding.RoundX, 30);
        EXPECT_EQ(button.StateClicked.Border.Width, 3);
        EXPECT_EQ(button.StateNormal.FontEx.Color, 0xF0F0F0u);
    }
    QWidget disabledBar;
    disabledBar.setEnabled(false);
    TPresetButton greyed(&disabledBar);
    theme->ApplyTheme(&greyed);
    EXPECT_TRUE(greyed.StateNormal.FontEx.Italic);
    EXPECT_EQ(greyed.StateNormal.Background.Gradient1.StartColorOpacity, 100);
}

TEST_F(TResourcesFixture, ButtonsAndCustomDrawnControlsTakeTheirLooks) {
    auto theme = CreateThemeManagerByName("TThemeManagerDark");
    TBCButton folder;
    folder.setObjectName("bcbChangeFolder");
    theme->ApplyTheme(&folder);
    EXPECT_EQ(folder.size(), QSize(26, 26));
    EXPECT_FALSE(folder.ShowCaption);
    EXPECT_FALSE(folder.Glyph.isNull());
    EXPECT_EQ(folder.StateNormal.Border.Style, bboNone);
    EXPECT_EQ(folder.StateNormal.Background.Color, 0x202020u);

    TCDTrackBar zoom;
    zoom.setObjectName("tbPercentageZoom");
    theme->ApplyTheme(&zoom);
    EXPECT_EQ(zoom.DrawStyle(), dsExtra2);
    EXPECT_EQ(zoom.Params().Value("bar.color"), "2302755");
    EXPECT_EQ(zoom.Params().Value("slider.color"), std::to_string(0x368DEB));
    EXPECT_EQ(zoom.Params().Value("editbox.align"), "start");
    EXPECT_EQ(FontColor(&zoom), 0xF1F1F1u);

    // The editor's zoom scroll bars keep their flat look: the track-bar rule leaves them alone.
    for (const char* name : {"tbZoomHorizontal", "tbZoomVertical"}) {
        TCDTrackBar scroll;
        scroll.setObjectName(name);
        scroll.SetDrawStyle(dsExtra3);
        theme->ApplyTheme(&scroll);
        EXPECT_EQ(scroll.DrawStyle(), dsExtra3) << name;
        EXPECT_NE(scroll.Params().Value("editbox.align"), "start") << name;
    }

    TCDSpinEdit spin;
    theme->ApplyTheme(&spin);
    EXPECT_EQ(spin.Params().Value("arrow.color.alpha"), "0");
    EXPECT_EQ(spin.Params().Value("editbox.frame.color"), std::to_string(0x404040));

    TCDCheckBox box;
    box.setObjectName("cbSettings500");
    box.setEnabled(false);
    theme->ApplyTheme(&box);
    EXPECT_EQ(FontColor(&box), 0x9A9A9Au | 0x3F3F3Fu);
    EXPECT_EQ(box.font().pointSize(), 8);
}

} // namespace

#include "theme_manager_test.moc"
