#include "canon/canon_texts.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    TCanonValueText textOf;
    std::uint32_t code;
    const char* expected;
};

TEST(CanonTexts, ValueCodesGiveTheirTexts)
{
    const Case cases[] = {
        {CanonImageQualityText, 0x00640113, " RAW + JPEG, Middle, Fine Quality"},
        {CanonImageQualityText, 0x0113FF0F, " JPEG, Middle, Fine Quality"},
        {CanonImageQualityText, 0x0010FF0F, " JPEG, Large"},
        {CanonImageQualityText, 0x0064FF0F, " RAW"},
        {CanonImageQualityText, 0x0264FF0F, " SRAW(SRAW2)"},
        {CanonImageQualityText, 0x0510FF0F, " JPEG, M1"},
        {CanonImageQualityText, 0x01640610, " MRAW(SRAW1) + JPEG, M2"},
        {CanonImageQualityText, 0x0E12FF0F, " JPEG, S1, Normal Quality"},
        {CanonImageQualityText, 0x02640E13, " SRAW(SRAW2) + JPEG, S1, Fine Quality"},
        {CanonImageQualityText, 0x1013FF0F, " JPEG, S3"},
        {CanonImageQualityText, 0x0110FF0F, "Unknown (0x110FF0F)"},
        {CanonImageQualityText, 0x0364FF0F, "Unknown (0x364FF0F)"},
        {CanonImageQualityText, 0xFFFFFFFF, "Unknown"},
        {CanonShutterSpeedText, 0x48, "1/4 "},
        {CanonShutterSpeedText, 0x15, "20s"},
        {CanonShutterSpeedText, 0x0B, "Unknown (0xB)"},
        {CanonApertureText, 0x2D, "5.0"},
        {CanonApertureText, 0x44, "13"},
        {CanonIsoSpeedText, 0x00, "Auto"},
        {CanonIsoSpeedText, 0x98, "102400"},
        {CanonWhiteBalanceText, 10, "Custom 1"},
        {CanonWhiteBalanceText, 21, "Custom 5"},
        {CanonWhiteBalanceText, 15, "Manual 2"},
        {CanonWhiteBalanceText, 19, "Manual 5"},
        {CanonWhiteBalanceText, static_cast<std::uint32_t>(-2), "Copied from another image"},
        {CanonWhiteBalanceText, 7, "Unknown (0x7)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.textOf(c.code), c.expected) << std::hex << c.code;
}

TEST(CanonTexts, ErrorsAndShootingModes)
{
    EXPECT_EQ(CanonErrorText(129), "Device busy");
    EXPECT_EQ(CanonErrorText(0x8D06), "Card not installed");
    EXPECT_EQ(CanonErrorText(0x8D0C), "This camera does not support taking pictures in Video mode.\r\n"
                                      "Please switch the camera back to Picture (Manual) mode");
    EXPECT_EQ(CanonErrorText(0), "");
    EXPECT_EQ(CanonErrorText(0x8D0E), "");
    EXPECT_EQ(CanonShootingModeName(3), "Manual");
    EXPECT_EQ(CanonShootingModeName(28), "Candlelight Portrait");
    EXPECT_EQ(CanonShootingModeName(16), "Unknown");
}

}  // namespace
