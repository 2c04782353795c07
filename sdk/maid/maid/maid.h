// The interface of the Nikon camera modules: entry point, records, commands, data types,
// capabilities, events and results.
//
// A module is a shared library exporting the entry point named kMaidEntryPointName. Every call
// comes from the GUI thread; completion, event and data procedures are called inside entry
// point calls on that thread, mostly inside asynchronous passes (cmd::Async). The completion
// procedure of a call that passes one is called exactly once, also when the call fails.
#pragma once

#include <cstdint>

#pragma pack(push, 2)

// One object of a module's tree: the module, a source (one camera), an item (one shot) or a
// data object (the picture or movie of an item).
struct MaidObject {
    uint32_t type;
    uint32_t id;
    uint64_t clientRef;  // set by the program
    uint64_t moduleRef;  // set by the module when the object is opened
};

struct MaidCapInfo {
    uint32_t id;
    uint32_t type;        // maid::captype
    uint32_t visibility;
    uint32_t operations;  // maid::op bits
    char description[256];
};

// Element count is the length of the element array: for packed strings the number of bytes.
// The current and default values are indexes into the elements.
struct MaidEnum {
    uint32_t type;  // maid::enumtype
    uint32_t count;
    uint32_t value;
    uint32_t defaultValue;
    uint16_t bytesPerElement;
    void* data;  // supplied by the program, filled by cmd::CapGetArray
};

struct MaidRange {
    double lower;
    double upper;
    double value;  // used when steps is 0
    double defaultValue;
    uint32_t valueIndex;  // used when steps is not 0: value = lower + index * (upper - lower) / (steps - 1)
    uint32_t defaultIndex;
    uint32_t steps;
};

struct MaidPoint {
    int32_t x;
    int32_t y;
};

struct MaidString {
    char text[256];
};

struct MaidArray {
    uint32_t type;
    uint32_t count;
    uint16_t bytesPerElement;
    void* data;  // supplied by the program, filled by cmd::CapGetArray
};

struct MaidCallback {
    void (*proc)();  // a MaidEventProc or MaidDataProc
    intptr_t reference;
};

// Passed to the data procedure with each block of a file.
struct MaidDataInfo {
    uint32_t type;  // maid::filedata
    uint32_t format;
    uint32_t totalLength;
    uint32_t start;
    uint32_t length;
};

// The block-wise transfer of a movie file (capability cap::MovieTransfer).
struct MaidMovieTransfer {
    uint32_t mode;  // 2: blocks into the program's buffer
    uint64_t totalLength;
    uint64_t offset;
    uint32_t blockLength;
    uint32_t bufferSize;
    void* buffer;
};

#pragma pack(pop)

using MaidCompletionProc = void (*)(MaidObject* object, uint32_t command, uint32_t param, uint32_t dataType,
                                    intptr_t data, intptr_t reference, int32_t result);
using MaidEventProc = void (*)(intptr_t reference, uint32_t event, intptr_t data);
using MaidDataProc = int32_t (*)(intptr_t reference, void* dataInfo, void* data);
using MaidEntryPointProc = int32_t (*)(MaidObject* object, uint32_t command, uint32_t param, uint32_t dataType,
                                       intptr_t data, MaidCompletionProc completion, intptr_t reference);

constexpr const char* kMaidEntryPointName = "MAIDEntryPoint";

namespace maid {

namespace object {
constexpr uint32_t Module = 1;
constexpr uint32_t Source = 2;
constexpr uint32_t Item = 3;
constexpr uint32_t Data = 4;
}  // namespace object

namespace cmd {
constexpr uint32_t Async = 0;
constexpr uint32_t Open = 1;  // param: the child's id; data: the child's record
constexpr uint32_t Close = 2;
constexpr uint32_t CapCount = 3;
constexpr uint32_t CapInfo = 4;  // param: how many records the array holds
constexpr uint32_t CapStart = 5;
constexpr uint32_t CapSet = 6;
constexpr uint32_t CapGet = 7;
constexpr uint32_t CapGetArray = 9;
constexpr uint32_t EnumChildren = 13;
}  // namespace cmd

namespace type {
constexpr uint32_t Null = 0;
constexpr uint32_t Unsigned = 3;  // the value itself
constexpr uint32_t IntegerPtr = 5;
constexpr uint32_t UnsignedPtr = 6;
constexpr uint32_t PointPtr = 8;
constexpr uint32_t StringPtr = 11;
constexpr uint32_t CallbackPtr = 13;
constexpr uint32_t RangePtr = 14;
constexpr uint32_t ArrayPtr = 15;
constexpr uint32_t EnumPtr = 16;
constexpr uint32_t ObjectPtr = 17;
constexpr uint32_t CapInfoPtr = 18;
constexpr uint32_t GenericPtr = 19;
}  // namespace type

namespace captype {
constexpr uint32_t Process = 0;
constexpr uint32_t Integer = 2;
constexpr uint32_t Unsigned = 3;
constexpr uint32_t Point = 5;
constexpr uint32_t String = 8;
constexpr uint32_t Callback = 10;
constexpr uint32_t Array = 11;
constexpr uint32_t Enum = 12;
constexpr uint32_t Range = 13;
constexpr uint32_t Generic = 14;
}  // namespace captype

namespace op {
constexpr uint32_t Start = 0x1;
constexpr uint32_t Get = 0x2;
constexpr uint32_t Set = 0x4;
constexpr uint32_t GetArray = 0x8;
}  // namespace op

namespace enumtype {
constexpr uint32_t Unsigned = 2;
constexpr uint32_t PackedString = 7;  // zero-terminated texts one after the other
}  // namespace enumtype

namespace cap {
constexpr uint32_t EventProc = 3;
constexpr uint32_t DataProc = 4;
constexpr uint32_t Name = 9;
constexpr uint32_t DataTypes = 12;  // of an item: datatypes::Image, datatypes::Video
constexpr uint32_t Capture = 17;
constexpr uint32_t ShootingMode = 19;
constexpr uint32_t Acquire = 20;
constexpr uint32_t BatteryLevel = 49;  // -1 while charging
constexpr uint32_t ImageQuality = 0x8110;
constexpr uint32_t ShutterSpeed = 0x8112;
constexpr uint32_t Aperture = 0x8113;
constexpr uint32_t IsoSpeed = 0x8117;
constexpr uint32_t WhiteBalanceMode = 0x8118;
constexpr uint32_t WhiteBalanceShiftAuto = 0x8119;  // to 0x811F, one per white-balance mode
constexpr uint32_t WhiteBalanceShiftCloudy = 0x811F;
constexpr uint32_t ImageSize = 0x8157;
constexpr uint32_t AutofocusStatus = 0x81C3;  // 3 and 4: not in focus
constexpr uint32_t DeviceKind = 0x81D7;
constexpr uint32_t CaptureWithAutofocus = 0x8225;
constexpr uint32_t LiveViewStatus = 0x823E;  // 1 on, 0 off
constexpr uint32_t LiveViewZoomRate = 0x823F;
constexpr uint32_t Autofocus = 0x8240;  // set 0 start, 1 stop; reads 18 when there is nothing to start
constexpr uint32_t LiveViewImage = 0x8247;
constexpr uint32_t FocusDriveAmount = 0x8248;
constexpr uint32_t FocusDriveDirection = 0x8249;  // 0 near, 1 far; setting it drives the lens
constexpr uint32_t LiveViewZoomCentre = 0x824A;
constexpr uint32_t WhiteBalanceShiftColorTemperature = 0x824E;
constexpr uint32_t WhiteBalanceShiftPreset1 = 0x824F;  // to 0x8253 for presets 1 to 5
constexpr uint32_t WhiteBalanceShiftPreset5 = 0x8253;
constexpr uint32_t LiveViewProhibited = 0x825E;  // 0: allowed
constexpr uint32_t MovieRecording = 0x8298;      // 1 start, 0 stop
constexpr uint32_t MovieCardStatus = 0x8299;     // 0 ready, 1 no card, 2 card full
constexpr uint32_t PreCapture = 0x8305;          // set to 1 before a capture
constexpr uint32_t MovieTransfer = 0x8317;
constexpr uint32_t LiveViewSelector = 0x8334;
constexpr uint32_t SpotWhiteBalance = 0x8358;
constexpr uint32_t WhiteBalanceShiftPreset6 = 0x8355;
}  // namespace cap

namespace datatypes {
constexpr uint32_t Image = 0x1;
constexpr uint32_t Video = 0x4;
}  // namespace datatypes

namespace filedata {
constexpr uint32_t File = 16;
constexpr uint32_t Image = 17;
constexpr uint32_t Movie = 18;
}  // namespace filedata

namespace event {
constexpr uint32_t AddChild = 0;
constexpr uint32_t RemoveChild = 1;
constexpr uint32_t CapChange = 4;
constexpr uint32_t AddPreviewImage = 263;
constexpr uint32_t CaptureComplete = 264;
constexpr uint32_t AddChildInCard = 265;
}  // namespace event

namespace result {
constexpr int32_t NotSupported = -127;
constexpr int32_t UnexpectedDataType = -126;
constexpr int32_t ValueOutOfBounds = -125;
constexpr int32_t BufferSize = -124;
constexpr int32_t Aborted = -123;
constexpr int32_t NoMedia = -122;
constexpr int32_t NoEventProc = -121;
constexpr int32_t NoDataProc = -120;
constexpr int32_t ZombieObject = -119;
constexpr int32_t UnexpectedError = -117;
constexpr int32_t Ok = 0;
constexpr int32_t Pending = 1;
constexpr int32_t MediaFull = 131;
constexpr int32_t CameraNotFound = 134;
constexpr int32_t DataTransferFailure = 141;
constexpr int32_t CaptureFailure = 148;
constexpr int32_t CaptureDisabled = 151;
constexpr int32_t DeviceBusy = 152;
constexpr int32_t NotLiveView = 159;
constexpr int32_t FocusDriveEnd = 160;
// Answers of a capture or acquire start that mean the work goes on, like Pending.
constexpr int32_t CapturePendingFirst = 164;
constexpr int32_t CapturePendingLast = 166;
}  // namespace result

}  // namespace maid
