// The mask and shadow presets of the settings section "maskEditSettings".
#include "interface/project_data.h"
#include "message_capture.h"
#include "umbrafilter/mask_config_parser.h"
#include "umbrafilter/shadow_properties.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

namespace {

QJsonObject parse(const char* text) {
    return QJsonDocument::fromJson(text).object();
}

QJsonArray presetsOf(const QJsonObject& settings) {
    return settings.value("maskEditSettings").toObject().value("presets").toArray();
}

} // namespace

TEST(MaskPresets, StoreReplacesInPlaceAndApplyReadsBack) {
    ProjectData project;
    ShadowProperties shadow;
    MaskConfigParser parser(&shadow, &project);
    QJsonObject settings = parse(R"({"other": 1})");
    parser.storePreset(settings, "a");
    EXPECT_EQ(presetsOf(settings).size(), 1) << "the section is created with a one-element array";

    project.setOpacity(40);
    project.setBackgroundStyle(Background::Style::Solid);
    project.setBackgroundColor(QColor(1, 2, 3));
    project.setProductType(Product::Type::Glasses);
    shadow.setFeather(33);
    parser.storePreset(settings, "b");
    parser.saveCurrent(settings);
    project.setOpacity(55);
    parser.storePreset(settings, "a");
    const QJsonArray presets = presetsOf(settings);
    ASSERT_EQ(presets.size(), 2);
    EXPECT_EQ(presets.at(0).toObject().value("name"), "a") << "replaced where it stood";
    EXPECT_EQ(presets.at(0).toObject().value("opacity"), 55);
    EXPECT_EQ(settings.value("other"), 1);
    EXPECT_EQ(settings.value("maskEditSettings").toObject().value("current").toObject().value("bgrColor"), "#010203");

    ProjectData other;
    ShadowProperties otherShadow;
    MaskConfigParser(&otherShadow, &other).applyPreset(settings, "b");
    EXPECT_EQ(other.opacity(), 40);
    EXPECT_EQ(other.backgroundStyle(), Background::Style::Solid);
    EXPECT_EQ(other.backgroundColor(), QColor(1, 2, 3));
    EXPECT_EQ(other.productType(), Product::Type::Glasses);
    EXPECT_EQ(otherShadow.feather(), 33);

    EXPECT_TRUE(MaskConfigParser::deletePresetFromSettings(settings, "a"));
    EXPECT_FALSE(MaskConfigParser::deletePresetFromSettings(settings, "a"));
    EXPECT_EQ(presetsOf(settings).size(), 1);
}

TEST(MaskPresets, OddRecordValues) {
    const QJsonObject settings = parse(R"({"maskEditSettings": {"presets": [
        {"name": "odd", "productId": 7, "transparency": 0, "opacity": -300, "density": 12, "hDetector": "1",
         "shadow": {"enabled": 1, "smooth": "x", "intensity": 80}},
        {"name": "odd", "density": 13}]}})");
    ProjectData project;
    project.setProductType(Product::Type::Bottle);
    project.setOpacity(5);
    project.setHDetector(true);
    ShadowProperties shadow;
    MessageCapture messages;
    MaskConfigParser(&shadow, &project).applyPreset(settings, "odd");
    EXPECT_EQ(project.productType(), Product::Type::Bottle) << "7 is no product";
    EXPECT_EQ(project.backgroundStyle(), Background::Style::Solid) << "transparency 0 selects a solid background";
    EXPECT_EQ(project.opacity(), 5);
    EXPECT_TRUE(messages.contains("warning: Strange value (preset:field:value): \"odd\" : \"opacity\""));
    EXPECT_TRUE(messages.contains("warning: Strange value -shadow- (preset:field:value): \"odd\" : \"smooth\" : \"x\""));
    EXPECT_EQ(project.density(), 13) << "the later record of the same name wins";
    EXPECT_FALSE(project.hDetector()) << "a string counts as 0";
    EXPECT_EQ(shadow.smooth(), 5);
    EXPECT_EQ(shadow.intensity(), 80);
}

TEST(MaskPresets, WriteFlagsOfTheNameList) {
    MessageCapture messages;
    const QMap<QString, bool> flags = MaskConfigParser::presetWriteFlags(parse(R"({"maskEditSettings": {"presets": [
        {"name": "plain"}, {"name": "fixed", "writeFlag": 0}, {"name": "text", "writeFlag": "yes"},
        {"writeFlag": 1}, {"name": "again", "writeFlag": 0}, {"name": "again", "writeFlag": 1}]}})"));
    EXPECT_EQ(flags.value("plain"), true);
    EXPECT_EQ(flags.value("fixed"), false);
    EXPECT_EQ(flags.value("text"), false);
    EXPECT_TRUE(messages.contains("Wrong 'writFlag' ( \"yes\" ) in \"maskEditSettings\" preset: \"text\""));
    EXPECT_TRUE(flags.contains(""));
    EXPECT_EQ(flags.value("again"), true);
    EXPECT_TRUE(MaskConfigParser::presetWriteFlags(parse(R"({"maskEditSettings": {"presets": {}}})")).isEmpty());
}
