#include "platform/platform_protocol.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(PlatformProtocol, WireFramesByGeneration) {
    const TPlatformCommandRecord record = BuildCommandRecord(0x34, 40, 0, 0xFF, 0x77);
    EXPECT_EQ(WireFrame(record, false), (Bytes{0x34})) << "old communication sends the command byte only";
    EXPECT_EQ(WireFrame(record, true), (Bytes{0x3A, 0x34, 40, 0, 0xFF})) << "p4 never reaches the wire";
    EXPECT_EQ(BufferToHex(FrameBuffer(record, true)), "3A,34,28,00,FF");
    EXPECT_EQ(BufferToHex(FrameBuffer(record, false)), "34,28,00,FF,77");
}

TEST(PlatformProtocol, RotationValues) {
    struct Case {
        int Tenths;
        std::uint16_t Encoded;
    };
    for (const Case& c : {Case{0, 0}, Case{900, 900}, Case{-900, 4500}, Case{-1800, 5400}, Case{3600, 3600}})
        EXPECT_EQ(EncodeRotation(c.Tenths), c.Encoded) << c.Tenths;
    const std::uint16_t v = EncodeRotation(-900);
    EXPECT_EQ(WireFrame(BuildCommandRecord(0x0D, LowByte(v), HighByte(v), 0), true),
              (Bytes{0x3A, 0x0D, 0x94, 0x11, 0x00}));
}

TEST(PlatformProtocol, RepliesAndCodeTables) {
    const TPlatformBuffer frame{0x00, 0xB1, 0x18, 0x01, 0};
    EXPECT_EQ(ReplyCode(frame, true), 0xB1) << "the lead byte is not checked";
    EXPECT_EQ(ReplyCode(frame, false), 0x00);
    EXPECT_EQ(ReplyValue16(frame), 280);
    EXPECT_EQ(StepsOfCode(0xB1), 4);
    EXPECT_EQ(StepsOfCode(0xB4), 16);
    EXPECT_EQ(StepsOfCode(0xA0), -1);
    EXPECT_EQ(WorkAngleOfCode(0xA4), 90);
    ASSERT_EQ(PlatformCodeNames().size(), 22u);
    EXPECT_EQ(PlatformCodeNames().front(), (std::pair<std::string, std::uint8_t>{"PLATFORM_STEPS_2", 0x6C}));
    EXPECT_EQ(PlatformCodeNames().back(), (std::pair<std::string, std::uint8_t>{"PLATFORM_ANGLE_60", 0xA8}));
    EXPECT_EQ(LightChannelOfReply(0xC3), 3);
    EXPECT_EQ(LightChannelOfReply(0xD8), 8);
    EXPECT_EQ(LightChannelOfReply(0x74), 116);
    EXPECT_EQ(LightChannelOfReply(0xC7), -1) << "0xC7 is 120 steps, no light";
}

TEST(PlatformProtocol, FunctionInformationItems) {
    TPlatformFunctionsInfo info;
    for (const TPlatformBuffer& frame :
         {TPlatformBuffer{0x3A, 0xF7, 2, 0, 0}, TPlatformBuffer{0x3A, 0x0F, 1, 2, 0},
          TPlatformBuffer{0x3A, 0x23, 0, 0, 0}, TPlatformBuffer{0x3A, 0xA0, 1, 0, 0},
          TPlatformBuffer{0x3A, 0x99, 1, 0, 0}})
        StoreFunctionInfo(info, frame);
    EXPECT_EQ(info.PlatformType, 0xF7);
    EXPECT_EQ(info.PlatformTypeData, 2);
    EXPECT_EQ(info.LightFunction, 1);
    EXPECT_EQ(info.DimmingStep, 10);
    EXPECT_TRUE(info.ShadowLight);
    EXPECT_EQ(info.ExtendedFunctionValue, 1);
    EXPECT_FALSE(info.ExtendedFunction);
    StoreFunctionInfo(info, {0x3A, 0x0F, 3, 7, 0});
    EXPECT_EQ(info.DimmingStep, 10) << "an unknown dimming code leaves the step unchanged";
    StoreFunctionInfo(info, {0x3A, 0x0F, 3, 3, 0});
    EXPECT_EQ(info.DimmingStep, 1);
}

} // namespace
