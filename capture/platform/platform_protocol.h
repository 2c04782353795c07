// The turntables' serial protocol: command records, wire frames of both generations, reply decoding
// and the code tables of steps, work angles, device types and function information.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A command before it goes on the wire: command byte and four parameters.
using TPlatformCommandRecord = std::array<std::uint8_t, 5>;
// A reply as read: old communication fills byte 0, new communication all five.
using TPlatformBuffer = std::array<std::uint8_t, 5>;

namespace PlatformCode {
// Framing.
constexpr std::uint8_t Lead = 0x3A;
// Commands sent by the program.
constexpr std::uint8_t Identify = 0xAA;
constexpr std::uint8_t FunctionInfo = 0xAB;
constexpr std::uint8_t Stop = 0x1B;
constexpr std::uint8_t ConnectNew = 0x44;
constexpr std::uint8_t Rotate = 0x0D;
constexpr std::uint8_t PreviousWorkAngle = 0x29;
constexpr std::uint8_t NextWorkAngle = 0x2A;
constexpr std::uint8_t PreviousProgram = 0x2C;
constexpr std::uint8_t NextProgram = 0x2E;
constexpr std::uint8_t FreeMode = 0x6D;
constexpr std::uint8_t FreeRotationLeft = 0x5B;
constexpr std::uint8_t FreeRotationRight = 0x5D;
constexpr std::uint8_t StartVideo = 0x43;
constexpr std::uint8_t LaserCentering = 0x71;
constexpr std::uint8_t Standby = 0x72;
constexpr std::uint8_t CalibrationStart = 0xA1;
constexpr std::uint8_t CalibrationCancel = 0xA2;
constexpr std::uint8_t CalibrationLight = 0xA4;
constexpr std::uint8_t ArmAngle = 0x0E;
constexpr std::uint8_t ArmHeight = 0x80;
// Light parameter 3 markers: a whole light, the second half of a sectioned one.
constexpr std::uint8_t WholeLight = 0xFF;
constexpr std::uint8_t SecondHalf = 0xFE;
// Replies.
constexpr std::uint8_t Nothing = 0x00;
constexpr std::uint8_t WorkAngleReport = 0x2A;
constexpr std::uint8_t StepsReport = 0x2C;
constexpr std::uint8_t StepsValue = 0xB1;
constexpr std::uint8_t WorkAngleValue = 0xA0;
constexpr std::uint8_t CalibrationDone = 0x55;
constexpr std::uint8_t LaserStatus = 0x71;
constexpr std::uint8_t StandbyStatus = 0x72;
constexpr std::uint8_t ShadowLight = 0x74;
constexpr std::uint8_t StepDone = 0xCC;
constexpr std::uint8_t VideoTurn = 0xCD;
constexpr std::uint8_t AllStepsEnd = 0xFC;
constexpr std::uint8_t ArmAngleReport = 0x11;
constexpr std::uint8_t ArmHeightReport = 0x12;
constexpr std::uint8_t ArmAngleDone = 0x14;
// Function information items.
constexpr std::uint8_t InfoLightFunction = 0x0F;
constexpr std::uint8_t InfoFlag1E = 0x1E;
constexpr std::uint8_t InfoStepAngles = 0x21;
constexpr std::uint8_t InfoStandby = 0x22;
constexpr std::uint8_t InfoShadowLight = 0x23;
constexpr std::uint8_t InfoExtendedFunction = 0x2E;
constexpr std::uint8_t InfoLaserCentering = 0x70;
constexpr std::uint8_t InfoExtendedValue = 0xA0;
constexpr std::uint8_t InfoEnd = 0xAB;
// A first function-information frame with this code refuses the request.
constexpr std::uint8_t InfoRefused = 0x54;
} // namespace PlatformCode

// Device type codes.
namespace PlatformType {
constexpr std::uint8_t RX = 0xBB;
constexpr std::uint8_t GRANDO2 = 0xBC;
constexpr std::uint8_t K = 0xBD;
constexpr std::uint8_t GRANDO = 0xBE;
constexpr std::uint8_t SPINEL = 0xBF;
constexpr std::uint8_t RX2 = 0xF1;
constexpr std::uint8_t K2 = 0xF2;
constexpr std::uint8_t GRANDORX90v2 = 0xF3;
constexpr std::uint8_t VornLumio = 0xF4;
constexpr std::uint8_t SPINELMini = 0xF5;
constexpr std::uint8_t DUETTO = 0xF6;
constexpr std::uint8_t GRANDO3 = 0xF7;
constexpr std::uint8_t Boomtrak = 0xF8;
} // namespace PlatformType

bool IsPlatformTypeCode(std::uint8_t code);

// What the device said of itself in its function information.
struct TPlatformFunctionsInfo {
    int PlatformType = -1;
    int PlatformTypeData = -1;
    int LightFunction = -1;
    int DimmingStep = 0;
    bool ExtendedFunction = false;
    int ExtendedFunctionValue = -1;
    bool Flag1E = false;
    bool LaserCentering = false;
    bool StepAnglesSelectable = false;
    bool Standby = false;
    bool ShadowLight = false;
};

// Stores one function-information reply (new communication) by its code; other codes are ignored.
void StoreFunctionInfo(TPlatformFunctionsInfo& info, const TPlatformBuffer& frame);

TPlatformCommandRecord BuildCommandRecord(std::uint8_t command, std::uint8_t p1 = 0, std::uint8_t p2 = 0,
                                          std::uint8_t p3 = 0, std::uint8_t p4 = 0);
// The five bytes of a send as logged: new communication ':' and the first four record bytes, old
// communication the record itself.
TPlatformBuffer FrameBuffer(const TPlatformCommandRecord& record, bool newCommunication);
// The bytes on the wire: 5 on new communication, the command byte alone on old communication.
std::vector<std::uint8_t> WireFrame(const TPlatformCommandRecord& record, bool newCommunication);

// A relative move in tenths of a degree as 0x0D carries it: d, or 3600 + |d| for a negative d.
std::uint16_t EncodeRotation(int tenths);
std::uint8_t LowByte(int value);
std::uint8_t HighByte(int value);

std::uint8_t ReplyCode(const TPlatformBuffer& buffer, bool newCommunication);
// Data 1 + 256 x data 2.
int ReplyValue16(const TPlatformBuffer& buffer);
// "3A,AA,00,00,00".
std::string BufferToHex(const TPlatformBuffer& buffer);
// Two upper-case hexadecimal digits.
std::string ByteToHex(std::uint8_t value);

// Steps and work-angle tables of old communication; -1 for a code outside the table.
int StepsOfCode(std::uint8_t code);
int WorkAngleOfCode(std::uint8_t code);
// The 22 names "PLATFORM_STEPS_2" ... "PLATFORM_ANGLE_60" with their codes, steps table first.
const std::vector<std::pair<std::string, std::uint8_t>>& PlatformCodeNames();

// The light channel a light reply code reports (1-9, 116), -1 for other codes.
int LightChannelOfReply(std::uint8_t code);
