#include "canon/canon_texts.h"

#include "core/testing/temp_home.h"
#include "core/translations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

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

TEST(CanonTexts, EveryResultCodeHasItsMessage)
{
    struct Message {
        std::uint32_t code;
        const char* text;
    };
    const Message table[] = {
        {1, "Not implemented"},
        {2, "Internal error"},
        {3, "Memory allocation error"},
        {4, "Memory release error"},
        {5, "Operation canceled"},
        {6, "Version error"},
        {7, "Not supported"},
        {8, "Unexpected exception"},
        {9, "Protection violation"},
        {10, "Missing subcomponent"},
        {11, "Selection unavailable"},
        {32, "I/O error"},
        {33, "Too many files open"},
        {34, "File does not exist"},
        {35, "Open error"},
        {36, "Close error"},
        {37, "Seek error"},
        {38, "Tell error"},
        {39, "Read error"},
        {40, "Write error"},
        {41, "Permission error"},
        {42, "Disk full"},
        {43, "File already exists"},
        {44, "Format error"},
        {45, "Invalid data"},
        {46, "File naming error"},
        {64, "Directory does not exist"},
        {65, "I/O error"},
        {66, "No file in directroy"},
        {67, "File in directory"},
        {68, "Directory full"},
        {80, "Property unavailable"},
        {81, "Property mismatch"},
        {83, "Property not loaded"},
        {96, "Invalid function parameter"},
        {97, "Handle error"},
        {98, "Pointer error"},
        {99, "Index error"},
        {100, "Length error"},
        {101, "Function pointer error"},
        {102, "Sort functoin error"},
        {128, "Device not found"},
        {129, "Device busy"},
        {130, "Device error"},
        {131, "Device emergency"},
        {132, "Device memory full"},
        {133, "Internal device error"},
        {134, "Device invalid parameter"},
        {135, "No Disk"},
        {136, "Disk error"},
        {137, "The CF gate has been changed"},
        {138, "The dial has been changed"},
        {139, "Device not installed"},
        {140, "Device connected in awake mode"},
        {141, "Device not released"},
        {160, "Stream I/O error"},
        {161, "Stream open error"},
        {162, "Stream already open"},
        {163, "Failed to open stream"},
        {164, "Failed to close stream"},
        {165, "Stream seek error"},
        {166, "Stream tell error"},
        {167, "Failed to read stream"},
        {168, "Failed to write stream"},
        {169, "Permission error"},
        {170, "Could not start reading thumbnail"},
        {171, "Invalid stream option"},
        {172, "Invalid stream termination"},
        {192, "Port in use"},
        {193, "Port disconnected"},
        {194, "Incompatible device"},
        {195, "Buffer full"},
        {196, "USB bus error"},
        {208, "Failed to lock the UI"},
        {209, "Failed to unlock the UI"},
        {224, "Unknown STI"},
        {225, "Internal STI error"},
        {226, "Device creation error"},
        {227, "Device release error"},
        {228, "Device startup faild"},
        {240, "Enumeration terminated"},
        {241, "Called in a mode when the function could not be used"},
        {242, "Handle not found"},
        {243, "Invalid ID"},
        {244, "Time out"},
        {245, "Not used"},
        {0x2003, "Session open error"},
        {0x2004, "Invalid transaction ID"},
        {0x2007, "Transfer problem"},
        {0x2008, "Storage error"},
        {0x200A, "Unsupported device property"},
        {0x200B, "Invalid object format code"},
        {0x2011, "Failed self-diagnosis"},
        {0x2012, "Failed in partial deletion"},
        {0x2014, "Unsupported format specification"},
        {0x2015, "Invalid object information"},
        {0x2016, "Invalid code format"},
        {0x2017, "Unknown vendor code"},
        {0x2018, "Capture already terminated"},
        {0x201A, "Invalid parent object"},
        {0x201B, "Invalid property format"},
        {0x201C, "Invalid property value"},
        {0x201E, "Session already open"},
        {0x201F, "Transaction canceled"},
        {0x2020, "Unsupported destination specification"},
        {0x8D01, "Focus failed"},
        {0x8D02, "Reserved"},
        {0x8D03, "Currently configuring mirror up"},
        {0x8D04, "Currently cleaning sensor"},
        {0x8D05, "Currently performing silent operations"},
        {0x8D06, "Card not installed"},
        {0x8D07, "Error writing to card. Please switch camera off and on and try again"},
        {0x8D08, "Card write protected"},
        {0x8D09, "Cropping movie"},
        {0x8D0A, "Strobe charging"},
        {0x8D0B, "Lens not found"},
        {0x8D0C, "This camera does not support taking pictures in Video mode.\r\n"
                 "Please switch the camera back to Picture (Manual) mode"},
        {0x8D0D, "rsEDS_ERR_TAKE_PICTURE_LV_REL_PROHIBIT_MODE_NG"},
        {0xA001, "Unknown command"},
        {0xA005, "Operation refused"},
        {0xA006, "Lens cover closed"},
        {0xA101, "Battery is low"},
        {0xA102, "Image data set not ready for live view"},
    };
    EXPECT_EQ(std::size(table), 123u);
    for (const Message& m : table)
        EXPECT_EQ(CanonErrorText(m.code), m.text) << std::hex << m.code;
    for (std::uint32_t code : {0u, 12u, 82u, 0x2013u, 0x8D0Eu, 0xA002u})
        EXPECT_EQ(CanonErrorText(code), "") << std::hex << code;
}

TEST(CanonTexts, ResultMessagesFollowTheLanguage)
{
    TTempHome home;
    const std::filesystem::path po = home.Path() / "Kavenda.pl.po";
    std::ofstream(po) << "#: canoncameraunit.rserror0081\nmsgid \"Device busy\"\nmsgstr \"Aparat zajety\"\n";
    ASSERT_TRUE(TranslateResourceStrings(po.string()));
    EXPECT_EQ(CanonErrorText(129), "Aparat zajety");
    EXPECT_EQ(CanonErrorText(128), "Device not found") << "a text without translation stays English";
    FinalizeTranslations();
    EXPECT_EQ(CanonErrorText(129), "Device busy");
}

TEST(CanonTexts, ShootingModes)
{
    EXPECT_EQ(CanonShootingModeName(3), "Manual");
    EXPECT_EQ(CanonShootingModeName(28), "Candlelight Portrait");
    EXPECT_EQ(CanonShootingModeName(16), "Unknown");
}

}  // namespace
