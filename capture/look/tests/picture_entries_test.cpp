// The program's pictures: every entry is a real picture, and each state variant looks unlike its plain
// picture, as the naming rules promise.
#include "core/embedded_resources.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSet>

#include <string>

namespace {

QImage Picture(const TResourceEntry& entry) {
    return QImage::fromData(entry.Data.data(), static_cast<int>(entry.Data.size()), "PNG");
}

TEST(PictureEntries, EveryEntryIsAPictureWithMoreThanOneColour) {
    RegisterEmbeddedResources();
    EXPECT_EQ(Resources().Find("Placeholder", "PNG"), nullptr);
    int pictures = 0;
    for (std::size_t i = 0; i < Resources().Count(); ++i) {
        const TResourceEntry& entry = Resources().At(i);
        if (entry.ValueType != "PNG") {
            continue;
        }
        ++pictures;
        const QImage image = Picture(entry);
        ASSERT_FALSE(image.isNull()) << entry.Name;
        QSet<QRgb> colours;
        for (int y = 0; y < image.height() && colours.size() < 2; ++y) {
            for (int x = 0; x < image.width() && colours.size() < 2; ++x) {
                colours.insert(image.pixel(x, y));
            }
        }
        EXPECT_GE(colours.size(), 2) << entry.Name << " is a blank square";
    }
    EXPECT_GT(pictures, 180);
}

TEST(PictureEntries, StateVariantsDifferFromTheirPlainPicture) {
    RegisterEmbeddedResources();
    int pairs = 0;
    for (std::size_t i = 0; i < Resources().Count(); ++i) {
        const TResourceEntry& variant = Resources().At(i);
        if (variant.ValueType != "PNG") {
            continue;
        }
        for (const std::string suffix : {"Active", "Hover", "Clicked", "ActiveSections", "Inactive", "InActive"}) {
            const std::string& name = variant.Name;
            if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix)) {
                continue;
            }
            const std::string stem = name.substr(0, name.size() - suffix.size());
            for (const std::string& plain : {stem, stem + "Active", stem + "Inactive", stem + "InActive"}) {
                const TResourceEntry* other = Resources().Find(plain, "PNG");
                if (!other || other == &variant) {
                    continue;
                }
                ++pairs;
                EXPECT_NE(other->Data, variant.Data) << name << " looks like " << other->Name;
                EXPECT_NE(Picture(*other), Picture(variant)) << name << " looks like " << other->Name;
            }
        }
    }
    EXPECT_GT(pairs, 60);
}

} // namespace
