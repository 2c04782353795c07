#include "nikon/nikon_module_family.h"
#include "nikon/nikon_module_list.h"
#include "nikon/nikon_texts.h"

#include "maid/maid.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

TEST(NikonTexts, ResultsModesBatteryAndZoomRates)
{
    EXPECT_EQ(NikonErrorText(-127), "Operation not supported");
    EXPECT_EQ(NikonErrorText(152), "Device busy");
    EXPECT_EQ(NikonErrorText(155), "Unknown error");
    EXPECT_EQ(NikonShootingModeName(22, 0), "Manual");
    EXPECT_EQ(NikonShootingModeName(0, maid::result::NotSupported), "Unsupported");
    EXPECT_EQ(NikonShootingModeName(22, maid::result::DeviceBusy), "");
    EXPECT_EQ(NikonShootingModeName(29, 0), "Unknown (29)");
    EXPECT_EQ(NikonBatteryText(-1), "charging...");
    EXPECT_EQ(NikonBatteryText(80), "80%");
    EXPECT_EQ(NikonEnumValueText(maid::cap::LiveViewZoomRate, 5), "100%");
    EXPECT_EQ(NikonEnumValueText(maid::cap::LiveViewZoomRate, 6), "LiveViewImageZoomRate 6");
    EXPECT_EQ(NikonEnumValueText(maid::cap::LiveViewSelector, 1), "");
}

TEST(NikonModuleList, TakesNamesSkipsDisabledOnesAndKeepsEmptyNames)
{
    const std::string list = "Type0020=D-series\r\n"
                             "#Type0019=disabled\n"
                             "  #Type0018=blank before the mark\n"
                             "\tType0017 = spaced\n"
                             "no separator\n"
                             "Type0020=listed twice=with another value\n";
    const std::vector<std::string> expected{"Type0020", "#Type0018", "Type0017", "", "Type0020"};
    EXPECT_EQ(NikonModuleNames(list), expected);
    EXPECT_TRUE(NikonModuleNames("#A=1\n#B=2\n").empty());
    EXPECT_TRUE(NikonModuleNames("").empty());
}

TEST(NikonModuleFamily, LiveViewLayoutsByFamily)
{
    struct Case {
        const char* name;
        int header;
        int offset;
    };
    for (const Case& c : {Case{"Type0022 Module", 384, 12}, Case{"TYPE0014 MODULE", 384, 12},
                          Case{"type0008 module", 384, 12}, Case{"Type0013 Module", 384, 8},
                          Case{"Type0005 Module", 384, 4}, Case{"Type0003 Module", 128, 4},
                          Case{"Type0001 Module", 64, 4}}) {
        const auto layout = NikonLiveViewLayout(c.name);
        ASSERT_TRUE(layout) << c.name;
        EXPECT_EQ(layout->HeaderSize, c.header) << c.name;
        EXPECT_EQ(layout->ValueOffset, c.offset) << c.name;
    }
    for (const char* unknown : {"Type0023 Module", "Type0020 Modules", "Type20 Module", ""})
        EXPECT_FALSE(NikonLiveViewLayout(unknown)) << unknown;

    std::vector<std::uint8_t> frame(64);
    const std::uint8_t values[] = {0x17, 0x70, 0x0F, 0xA0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0B, 0xB8, 0x07, 0xD0, 0x05, 0xDC, 0x0B, 0xB8};
    std::copy(std::begin(values), std::end(values), frame.begin() + 4);
    const auto header = ReadNikonLiveViewHeader(frame.data(), frame.size(), TNikonLiveViewLayout{64, 4});
    ASSERT_TRUE(header);
    EXPECT_EQ(header->Width, 6000);
    EXPECT_EQ(header->Height, 4000);
    EXPECT_EQ(header->ZoomWidth, 3000);
    EXPECT_EQ(header->ZoomHeight, 2000);
    EXPECT_EQ(header->CentreX, 1500);
    EXPECT_EQ(header->CentreY, 3000);
    EXPECT_FALSE(ReadNikonLiveViewHeader(frame.data(), 63, TNikonLiveViewLayout{64, 4}));
}

TEST(NikonModuleFamily, WhiteBalanceShiftReadsBackWhatWasWritten)
{
    const TCameraWhiteBalanceResolution coarse = NikonWhiteBalanceResolution("TYPE0009 MODULE");
    EXPECT_EQ(coarse.ScaleA, 10000);
    EXPECT_EQ(NikonShiftGridWidth(coarse), 13);
    EXPECT_EQ(NikonShiftToValue(0, 0, coarse), 84.0);

    const TCameraWhiteBalanceResolution fine = NikonWhiteBalanceResolution("TYPE0015 MODULE");
    EXPECT_EQ(fine.Steps, 12);
    EXPECT_EQ(fine.ScaleA, 5000);
    EXPECT_EQ(fine.ScaleB, 2500);
    EXPECT_EQ(NikonShiftGridWidth(fine), 25);
    for (const auto& r : {coarse, fine}) {
        const int maxA = static_cast<int>(60000 / r.ScaleA);
        const int maxB = static_cast<int>(60000 / r.ScaleB);
        for (int b = -maxB; b <= maxB; ++b) {
            for (int a = -maxA; a <= maxA; ++a) {
                const auto index = static_cast<std::uint32_t>(NikonShiftToValue(a, b, r));
                const TCameraWhiteBalanceShift back = NikonShiftFromIndex(index, r);
                ASSERT_EQ(back.ShiftA, a) << "scale " << r.ScaleA << " b " << b;
                ASSERT_EQ(back.ShiftB, b) << "scale " << r.ScaleA << " a " << a;
            }
        }
    }
}

TEST(NikonModuleFamily, WhiteBalanceModesHaveShiftCapabilities)
{
    EXPECT_EQ(NikonWhiteBalanceShiftCapability("Auto"), 0x8119u);
    EXPECT_EQ(NikonWhiteBalanceShiftCapability("Preset 6"), 0x8355u);
    try {
        NikonWhiteBalanceShiftCapability("Natural Light Auto");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "White Balance mode not supported: Natural Light Auto");
    }
}

}  // namespace
