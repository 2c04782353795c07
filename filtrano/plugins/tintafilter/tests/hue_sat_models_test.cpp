// The hue and saturation presets and the colorize filter's palette with its colour conversions.
#include "tintafilter/hue_sat_tintafilter_model.h"
#include "tintafilter/tintafilter_model.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

namespace {

QJsonObject parse(const char* text) {
    return QJsonDocument::fromJson(text).object();
}

} // namespace

TEST(HueSatPresets, AddChangeRemoveWriteTheWholeSection) {
    QJsonObject settings = parse(R"({"colorizePresets": {"presets": [
        {"name": "fixed", "writeFlag": 0, "hue": 10, "sat": 20, "brightness": 30, "lowRanges": [1,2,3,4,5,6],
         "highRanges": [6,5,4,3,2,1], "lowBlendingRanges": [0,0,0,0,0,0], "highBlendingRanges": [9,9,9,9,9,9],
         "groupIndex": 2, "colorIndex": 3, "buttonIndex": 4}], "other": 1}})");
    HueSatTintafilterModel model;
    model.setSectionName("colorizePresets");
    model.setSettings(&settings);
    EXPECT_EQ(model.presetNames(), QStringList{"fixed"});
    EXPECT_EQ(model.groupIndex(), 1);
    model.setHue(-40);
    model.addElement("mine");
    const QJsonObject section = settings.value("colorizePresets").toObject();
    EXPECT_EQ(section.keys(), QStringList{"presets"});
    const QJsonArray presets = section.value("presets").toArray();
    ASSERT_EQ(presets.size(), 2);
    EXPECT_EQ(presets.at(1).toObject().keys().size(), 12);
    EXPECT_EQ(presets.at(1).toObject().value("hue"), -40);
    EXPECT_EQ(presets.at(1).toObject().value("groupIndex"), 1);
    EXPECT_EQ(model.writeFlags(), (QList<int>{0, 1}));

    QSignalSpy hue(&model, &HueSatTintafilterModel::hueChanged);
    QSignalSpy button(&model, &HueSatTintafilterModel::buttonIndexChanged);
    ASSERT_TRUE(model.readElement(0));
    EXPECT_EQ(model.hue(), 10);
    EXPECT_EQ(model.lowRange(), (QList<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(model.buttonIndex(), 4);
    ASSERT_TRUE(model.readElement(0));
    EXPECT_EQ(hue.count(), 1) << "reading equal values emits nothing";
    EXPECT_EQ(button.count(), 1);

    model.changeElement(1, "renamed");
    model.removeElement(0);
    EXPECT_EQ(model.presetNames(), QStringList{"renamed"});
    EXPECT_EQ(settings.value("colorizePresets").toObject().value("presets").toArray().at(0).toObject().value("hue"), 10);
}

TEST(HueSatPresets, MissingKeysAndFreshModels) {
    QJsonObject settings = parse(R"({"hueSatPresets": {"presets": [{"name": "a", "hue": "x"}]}})");
    HueSatTintafilterModel model;
    model.setSectionName("hueSatPresets");
    model.setSettings(&settings);
    EXPECT_EQ(model.groupIndex(), -1);
    EXPECT_FALSE(model.readElement(0)) << "no stored group index";
}

TEST(ColourGroups, ReadsWritesAndGuardsFixedEntries) {
    QJsonObject settings = parse(R"({"colorizeSettings": {"colorGroups": [
        {"name": "fixed", "writeFlag": 0, "colors": [{"name": "c", "writeFlag": 0, "red": 10, "blue": 30}]},
        {"name": "empty", "writeFlag": 1}, {"writeFlag": 1}]}})");
    TintafilterModel model;
    model.setSettings(&settings);
    EXPECT_EQ(model.groupNames(), (QStringList{"fixed", "empty"}));
    EXPECT_EQ(model.colorPresets()[0][0], (QList<int>{10, 0, 30}));
    EXPECT_TRUE(model.colorNames()[1].isEmpty());

    model.removeElement(0, 0, 0);
    EXPECT_EQ(model.groupNames().size(), 2) << "a fixed group stays";
    model.addElement(1, 0, 1, "new", 1, 2, 3);
    model.addElement(5, 0, 1, "nowhere", 1, 2, 3);
    EXPECT_EQ(model.colorNames()[1], QStringList{"new"});
    const QJsonArray groups = settings.value("colorizeSettings").toObject().value("colorGroups").toArray();
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups.at(1).toObject().value("colors").toArray().at(0).toObject().value("blue"), 3);
    EXPECT_EQ(groups.at(1).toObject().value("colors").toArray().at(0).toObject().value("writeFlag"), 1);
    model.addElement(0, 0, 0, "first", 0, 0, 0);
    EXPECT_EQ(model.groupNames().first(), "first");
    EXPECT_EQ(model.colorNames().first(), QStringList{});
}

TEST(ColourGroups, ConversionsAndNames) {
    TintafilterModel model;
    const QList<double> red = model.getHSL({255, 0, 0});
    EXPECT_NEAR(red[0], 0, 1e-4);
    EXPECT_NEAR(red[1], 100, 1e-3);
    EXPECT_NEAR(red[2], -0.39, 0.01);
    EXPECT_NEAR(model.getHSL({0, 255, 255})[0], 180, 1e-3) << "180 stays 180";
    const QList<double> blue = model.getRGB({-120, 100, 0});
    const QList<double> same = model.getRGB({240, 100, 0});
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(blue[k], same[k], 1e-3);
    }
    EXPECT_NEAR(blue[2], 255.99999, 1e-3);
    EXPECT_EQ(model.getRGBColor(blue), QColor(0, 0, 255));
    EXPECT_EQ(model.getRGBColor({1, 2}), QColor(0, 0, 0));
    EXPECT_EQ(model.getDefaultName({"default name", "default name_1"}), "default name_2");
    EXPECT_EQ(model.getDefaultName({}), "default name");
    EXPECT_FALSE(model.checkName("", {}));
    EXPECT_FALSE(model.checkName("+ New preset", {"+ New preset", "a"}));
    EXPECT_TRUE(model.checkName("b", {"+ New preset", "a"}));
}
