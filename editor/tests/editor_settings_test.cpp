#include "core/file_utils.h"
#include "core/testing/temp_home.h"
#include "core/xml_prop_storage.h"
#include "editor/editor_settings.h"
#include "publish/tessivar_account_key.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class EditorSettings : public ::testing::Test {
protected:
    // A settings file holding the values, each "<key>" or "<group><key>" under Settings.
    void WriteFile(const std::string& settingsBody) {
        std::ofstream(path_) << "<?xml version=\"1.0\"?><CONFIG><Settings>" << settingsBody
                             << "</Settings></CONFIG>";
    }
    TXMLPropStorage Storage() {
        TXMLPropStorage storage;
        storage.SetFileName(path_);
        storage.SetRootNodePath("Settings");
        EXPECT_TRUE(storage.Restore());
        return storage;
    }

    TTempHome home_;
    std::string path_ = (home_.Path() / "Kavenda.xml").string();
};

TEST_F(EditorSettings, AFileWithoutTheEditorsKeysGivesTheDefaults) {
    WriteFile("<CameraVendor Value=\"Canon\"/>");
    TEditorSettings settings;
    settings.Shadow.Radius = 17;
    settings.Texture.Mode = TTextureParametersMode::tpTile;
    RestoreEditorSettings(Storage(), settings);
    EXPECT_EQ(settings.JPGCompressionQuality, 95);
    EXPECT_EQ(settings.PictureBackgroundColor, BGRAWhite);
    EXPECT_EQ(settings.PNGCompressionLevel, "");
    EXPECT_EQ(settings.AutoCrop.Border, 6);
    EXPECT_EQ(settings.AutoCrop.Padding, 10);
    EXPECT_EQ(settings.AutoCrop.Diameter, 28);
    EXPECT_EQ(settings.AutoCrop.Contrast, 90);
    EXPECT_EQ(settings.AutoCrop.Reserved, 1);
    EXPECT_EQ(settings.AutoCrop.ThresholdOffset, 0);
    EXPECT_EQ(settings.Texture.Mode, TTextureParametersMode::tpStretch);
    EXPECT_EQ(settings.Quillane.DefaultWidth, 500);
    EXPECT_FALSE(settings.Maximized);
    EXPECT_EQ(settings.ApplicationLanguage, "en");
    EXPECT_EQ(settings.Shadow.Radius, 17) << "an absent shadow key keeps the current value";
}

TEST_F(EditorSettings, ValuesAreReadInTheirTextForms) {
    WriteFile(
        "<PictureBackgroundColor Value=\"1,2,x,4\"/><ShadowMagnification Value=\"150\"/>"
        "<ShadowOffsetPercentX Value=\"-12.5\"/><ShadowOffsetPercentY Value=\"abc\"/>"
        "<ShadowColor Value=\"10203040\"/><TextureMode Value=\"tile\"/><TextureGrayscale Value=\"True\"/>"
        "<TextureOpacity Value=\"300\"/><ReflectionGamma Value=\"0.75\"/>"
        "<Quillane><Checkbox1360 Value=\"-1\"/><CheckboxOrig Value=\"7\"/><Width Value=\"x\"/></Quillane>"
        "<ImprellaMaximized Value=\"True\"/><AutoCrop><Border Value=\"3\"/></AutoCrop>"
        "<ApplicationLanguage Value=\"pl\"/>");
    TEditorSettings settings;
    settings.Shadow.OffsetPercentY = 70000;
    settings.Texture.Opacity = 99;
    RestoreEditorSettings(Storage(), settings);
    EXPECT_EQ(settings.PictureBackgroundColor, BGRA(1, 2, 255, 4));
    EXPECT_EQ(settings.Shadow.Magnification, 15000);
    EXPECT_EQ(settings.Shadow.OffsetPercentX, -125000);
    EXPECT_EQ(settings.Shadow.OffsetPercentY, 70000);
    EXPECT_EQ(settings.Shadow.Color, BGRA(0x10, 0x20, 0x30, 0x40));
    EXPECT_EQ(settings.Texture.Mode, TTextureParametersMode::tpTile);
    EXPECT_TRUE(settings.Texture.Grey);
    EXPECT_EQ(settings.Texture.Opacity, 99);
    EXPECT_DOUBLE_EQ(settings.Reflection.Gamma, 0.75);
    EXPECT_TRUE(settings.Quillane.MediumChecked);
    EXPECT_TRUE(settings.Quillane.LargeChecked);
    EXPECT_EQ(settings.Quillane.DefaultWidth, 500);
    EXPECT_TRUE(settings.Maximized);
    EXPECT_EQ(settings.AutoCrop.Border, 3);
    EXPECT_EQ(settings.ApplicationLanguage, "pl");

    WriteFile("<PictureBackgroundColor Value=\"1,2,3\"/><ShadowMagnification Value=\"-1\"/>"
              "<TextureMode Value=\"Mosaic\"/>");
    settings.Texture.Mode = TTextureParametersMode::tpCenter;
    RestoreEditorSettings(Storage(), settings);
    EXPECT_EQ(settings.PictureBackgroundColor, BGRAWhite);
    EXPECT_EQ(settings.Shadow.Magnification, 15000) << "-1 keeps the magnification";
    for (const char* outside : {"41000", "0", "201"}) {
        WriteFile(std::string("<ShadowMagnification Value=\"") + outside + "\"/>");
        RestoreEditorSettings(Storage(), settings);
        EXPECT_EQ(settings.Shadow.Magnification, 15000) << outside;
    }
    EXPECT_EQ(settings.Texture.Mode, TTextureParametersMode::tpStretch);
}

TEST_F(EditorSettings, SavingWritesTheTextFormsAndKeepsTheOtherKeys) {
    WriteFile("<ApplicationPicturesPath Value=\"/pics\"/><TessivarURL Value=\"http://old.example/\"/>"
              "<AutoCrop><Padding Value=\"12\"/></AutoCrop><ApplicationLanguage Value=\"pl\"/>");
    TXMLPropStorage storage = Storage();
    TEditorSettings settings;
    RestoreEditorSettings(storage, settings);
    settings.Shadow.Magnification = 15000;
    settings.Shadow.OffsetPercentX = 50000;
    settings.Shadow.OffsetPercentY = -3333;
    settings.Shadow.Color = BGRA(1, 0xAB, 3, 4);
    settings.Texture.Mode = TTextureParametersMode::tpCenter;
    settings.Quillane.MediumChecked = true;
    settings.Reflection.PositionFromTop = 0.7;
    settings.Maximized = true;
    settings.PictureBackgroundColor = BGRA(9, 8, 7, 0);
    SaveEditorSettings(storage, settings);
    storage.Save();

    const TXMLPropStorage again = Storage();
    EXPECT_EQ(again.ReadString("ShadowMagnification", ""), "150");
    EXPECT_EQ(again.ReadString("ShadowOffsetPercentX", ""), "5");
    EXPECT_EQ(again.ReadString("ShadowOffsetPercentY", ""), "-0.3333");
    EXPECT_EQ(again.ReadString("ShadowColor", ""), "01AB0304");
    EXPECT_EQ(again.ReadString("TextureMode", ""), "Center");
    EXPECT_EQ(again.ReadString("Quillane.Checkbox1360", ""), "-1");
    EXPECT_EQ(again.ReadString("Quillane.CheckboxOrig", ""), "0");
    EXPECT_EQ(again.ReadString("ReflectionPositionFromTop", ""), "0.7");
    EXPECT_EQ(again.ReadString("ImprellaMaximized", ""), "True");
    EXPECT_EQ(again.ReadString("PictureBackgroundColor", ""), "9,8,7,0");
    EXPECT_EQ(again.ReadString("TessivarURL", ""), DefaultTessivarURL);
    EXPECT_EQ(again.ReadString("ApplicationPicturesPath", ""), "/pics");
    EXPECT_EQ(again.ReadString("AutoCrop.Padding", ""), "12");
    EXPECT_EQ(again.ReadString("ApplicationLanguage", ""), "pl");

    TEditorSettings restored;
    RestoreEditorSettings(again, restored);
    EXPECT_EQ(restored.Shadow.Magnification, settings.Shadow.Magnification);
    EXPECT_EQ(restored.Shadow.OffsetPercentY, settings.Shadow.OffsetPercentY);
    EXPECT_EQ(restored.Shadow.Color, settings.Shadow.Color);
    EXPECT_DOUBLE_EQ(restored.Reflection.PositionFromTop, 0.7);
}

TEST(EditorSettingKeys, DeclaredKeysAreFoundWithoutRegardToCase) {
    ASSERT_NE(FindEditorSettingKey("Quillane.CheckBox1360"), nullptr);
    EXPECT_STREQ(FindEditorSettingKey("Quillane.CheckBox1360")->Name, "Quillane.Checkbox1360");
    EXPECT_EQ(FindEditorSettingKey("CameraVendor"), nullptr);
    EXPECT_EQ(EditorSettingKeys().size(), 36u);
    EXPECT_EQ(FindEditorSettingKey("LiveViewGridSize")->Form, TSettingForm::Carried);
}

TEST(EditorSettingTexts, DecimalsBooleansAndColours) {
    std::int64_t value = 1;
    EXPECT_TRUE(TextToDecimal("2.00005", value));
    EXPECT_EQ(value, 20000) << "halves to even at the fourth decimal";
    EXPECT_TRUE(TextToDecimal("2.00015", value));
    EXPECT_EQ(value, 20002);
    EXPECT_TRUE(TextToDecimal(".5", value));
    EXPECT_EQ(value, 5000);
    for (const char* bad : {"", "-", "1,5", "1.2.3", "1e3"}) {
        value = 7;
        EXPECT_FALSE(TextToDecimal(bad, value)) << bad;
        EXPECT_EQ(value, 7);
    }
    EXPECT_EQ(DecimalToText(0), "0");
    EXPECT_EQ(DecimalToText(-5000), "-0.5");
    EXPECT_EQ(DecimalToText(123456789), "12345.6789");

    bool flag = false;
    EXPECT_TRUE(TextToBoolean("true", flag) && flag);
    EXPECT_TRUE(TextToBoolean("0", flag) && !flag);
    EXPECT_TRUE(TextToBoolean("-1", flag) && flag);
    EXPECT_FALSE(TextToBoolean("yes", flag));

    TBGRAPixel color = BGRABlack;
    EXPECT_TRUE(HexTextToColor("#ff8000", color));
    EXPECT_EQ(color, BGRA(255, 128, 0, 255));
    EXPECT_FALSE(HexTextToColor("12345", color));
    EXPECT_EQ(color, BGRA(255, 128, 0, 255));
    EXPECT_EQ(ColorToHexText(BGRA(255, 128, 0, 1)), "FF800001");
}

} // namespace
