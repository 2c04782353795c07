// The Canon camera SDK calls, ids, records and result codes that the Canon driver uses.
//
// All calls are made from the GUI thread. Callbacks are never run inside the call that
// caused them: they are handed to the delivery hook of edsdk/simulator.h and run later on
// the GUI thread. Every reference handed out is counted and freed with EdsRelease.
#pragma once

#include <cstdint>

using EdsError = uint32_t;

struct EdsObject;
using EdsBaseRef = EdsObject*;
using EdsCameraListRef = EdsBaseRef;
using EdsCameraRef = EdsBaseRef;
using EdsVolumeRef = EdsBaseRef;
using EdsDirectoryItemRef = EdsBaseRef;
using EdsStreamRef = EdsBaseRef;
using EdsEvfImageRef = EdsBaseRef;

// Kind of a property's data, as EdsGetPropertySize reports it.
enum class EdsDataType : uint32_t {
    Unknown = 0,
    Int32 = 1,
    Int32Array = 2,
    Point = 3,
    Size = 4,
    Rect = 5,
    FocusInfo = 6,
};

struct EdsPoint {
    int32_t x = 0;
    int32_t y = 0;
};

struct EdsSize {
    int32_t width = 0;
    int32_t height = 0;
};

struct EdsRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

struct EdsDeviceInfo {
    char portName[256];
    char deviceDescription[256];
};

struct EdsVolumeInfo {
    uint32_t storageType;  // 0: no card
    uint64_t capacityBytes;
    uint64_t freeBytes;
    char label[256];
};

struct EdsDirectoryItemInfo {
    uint64_t size;
    uint32_t format;  // low 8 bits: 1 jpg, 2 crw, 3 cr2, 8 cr3; movies carry other values
    char fileName[256];
};

constexpr int kEdsMaxPropertyValues = 256;

// The values a property may take, in the camera's order.
struct EdsPropertyDesc {
    int32_t count;
    int32_t codes[kEdsMaxPropertyValues];
};

// Announced to the camera before it sends pictures to the computer.
struct EdsCapacity {
    int32_t freeClusters;
    int32_t bytesPerSector;
    int32_t reset;
};

constexpr int kEdsMaxFocusPoints = 256;

struct EdsFocusPoint {
    uint32_t valid;
    uint32_t selected;
    uint32_t state;  // low four bits: 1 focusing, 2 in focus, 4 failed
    EdsRect rect;
    uint32_t reserved;
};

struct EdsFocusInfo {
    EdsRect pictureRect;
    uint32_t pointCount;
    EdsFocusPoint points[kEdsMaxFocusPoints];
};

// Of a live-view frame: the camera's level sensor.
struct EdsRollPitch {
    int32_t status;  // 1 when the values are valid
    int32_t roll;    // hundredths of a degree
    int32_t pitch;
    int32_t reserved;
};

using EdsStateEventHandler = EdsError (*)(uint32_t event, uint32_t param, void* context);
using EdsObjectEventHandler = EdsError (*)(uint32_t event, EdsBaseRef item, void* context);
using EdsPropertyEventHandler = EdsError (*)(uint32_t event, uint32_t propertyId, uint32_t param,
                                             void* context);

EdsError EdsInitializeSDK();
EdsError EdsTerminateSDK();

EdsError EdsGetCameraList(EdsCameraListRef* list);
EdsError EdsGetChildCount(EdsBaseRef parent, uint32_t* count);
EdsError EdsGetChildAtIndex(EdsBaseRef parent, int32_t index, EdsBaseRef* child);
EdsError EdsGetDeviceInfo(EdsCameraRef camera, EdsDeviceInfo* info);
EdsError EdsGetVolumeInfo(EdsVolumeRef volume, EdsVolumeInfo* info);

EdsError EdsOpenSession(EdsCameraRef camera);
EdsError EdsCloseSession(EdsCameraRef camera);

EdsError EdsGetPropertySize(EdsBaseRef ref, uint32_t propertyId, int32_t param, EdsDataType* type,
                            uint32_t* size);
EdsError EdsGetPropertyData(EdsBaseRef ref, uint32_t propertyId, int32_t param, uint32_t size,
                            void* data);
EdsError EdsSetPropertyData(EdsBaseRef ref, uint32_t propertyId, int32_t param, uint32_t size,
                            const void* data);
EdsError EdsGetPropertyDesc(EdsBaseRef ref, uint32_t propertyId, EdsPropertyDesc* desc);

EdsError EdsSendCommand(EdsCameraRef camera, uint32_t command, int32_t param);
EdsError EdsSendStatusCommand(EdsCameraRef camera, uint32_t command, int32_t param);
EdsError EdsSetCapacity(EdsCameraRef camera, EdsCapacity capacity);

EdsError EdsGetDirectoryItemInfo(EdsDirectoryItemRef item, EdsDirectoryItemInfo* info);
EdsError EdsDownload(EdsDirectoryItemRef item, uint64_t size, EdsStreamRef stream);
EdsError EdsDownloadComplete(EdsDirectoryItemRef item);
EdsError EdsDeleteDirectoryItem(EdsDirectoryItemRef item);

EdsError EdsCreateMemoryStream(uint64_t size, EdsStreamRef* stream);
EdsError EdsGetPointer(EdsStreamRef stream, void** pointer);
EdsError EdsGetLength(EdsStreamRef stream, uint64_t* length);
EdsError EdsCreateEvfImageRef(EdsStreamRef stream, EdsEvfImageRef* image);
EdsError EdsDownloadEvfImage(EdsCameraRef camera, EdsEvfImageRef image);

EdsError EdsSetCameraStateEventHandler(EdsCameraRef camera, uint32_t event, EdsStateEventHandler handler,
                                       void* context);
EdsError EdsSetObjectEventHandler(EdsCameraRef camera, uint32_t event, EdsObjectEventHandler handler,
                                  void* context);
EdsError EdsSetPropertyEventHandler(EdsCameraRef camera, uint32_t event, EdsPropertyEventHandler handler,
                                    void* context);

EdsError EdsRelease(EdsBaseRef ref);

namespace eds {

namespace prop {
constexpr uint32_t BatteryLevel = 0x0008;
constexpr uint32_t SaveTo = 0x000B;
constexpr uint32_t ImageQuality = 0x0100;
constexpr uint32_t FocusInfo = 0x0104;
constexpr uint32_t WhiteBalance = 0x0106;
constexpr uint32_t WhiteBalanceShift = 0x0108;  // two 32-bit values
constexpr uint32_t ShootingMode = 0x0400;
constexpr uint32_t IsoSpeed = 0x0402;
constexpr uint32_t FocusMode = 0x0404;
constexpr uint32_t Aperture = 0x0405;
constexpr uint32_t ShutterSpeed = 0x0406;
constexpr uint32_t ShootingModeSelect = 0x0436;
constexpr uint32_t LiveViewOutput = 0x0500;
constexpr uint32_t LiveViewMode = 0x0501;
constexpr uint32_t DepthOfFieldPreview = 0x0504;
constexpr uint32_t Zoom = 0x0507;
constexpr uint32_t ZoomPosition = 0x0508;  // EdsPoint
constexpr uint32_t Recording = 0x0510;
constexpr uint32_t FixedMovie = 0x01000422;
// Written with an activation parameter and the id of the property to switch on.
constexpr uint32_t FeatureSwitch = 0x01000000;
// Of a live-view frame.
constexpr uint32_t EvfCoordinateSystem = 0x0540;  // EdsSize
constexpr uint32_t EvfZoomRect = 0x0541;          // EdsRect
constexpr uint32_t EvfRollPitch = 0x01000544;     // EdsRollPitch
}  // namespace prop

// Activation parameters of the two writes of prop::FeatureSwitch.
constexpr int32_t kActivateFixedMovie = 0x4B560422;
constexpr int32_t kActivateRollPitch = 0x4B560544;

namespace value {
constexpr int32_t SaveToCamera = 1;
constexpr int32_t SaveToHost = 2;
constexpr int32_t ModeManual = 3;
constexpr int32_t ModeMovie = 20;
constexpr int32_t FocusModeManual = 3;
constexpr int32_t LiveViewOff = 0;
constexpr int32_t LiveViewToComputer = 2;
constexpr int32_t LiveViewModeOff = 0;
constexpr int32_t LiveViewModePhoto = 1;
constexpr int32_t LiveViewModeMovie = 2;
constexpr int32_t RecordingStop = 0;
constexpr int32_t RecordingStart = 4;
}  // namespace value

namespace cmd {
constexpr uint32_t ShutterButton = 0x0004;
constexpr uint32_t LiveViewAutofocus = 0x0102;
constexpr uint32_t DriveLens = 0x0103;
constexpr uint32_t MovieSelectorOn = 0x0107;
constexpr uint32_t MovieSelectorOff = 0x0108;
constexpr uint32_t RequestRollPitch = 0x0109;

constexpr int32_t ShutterOff = 0;
constexpr int32_t ShutterHalfway = 1;
constexpr int32_t ShutterFully = 3;
constexpr int32_t ShutterFullyNoAutofocus = 0x10003;
constexpr int32_t DriveNear1 = 1;  // 2 and 3 for larger steps
constexpr int32_t DriveFar1 = 0x8001;  // 0x8002 and 0x8003 for larger steps

// EdsSendStatusCommand
constexpr uint32_t LockControls = 0;
constexpr uint32_t UnlockControls = 1;
}  // namespace cmd

namespace event {
constexpr uint32_t StateAll = 0x300;
constexpr uint32_t StateShutdown = 0x301;
constexpr uint32_t ObjectAll = 0x200;
constexpr uint32_t ObjectItemToTransfer = 0x204;  // an item stored on the card
constexpr uint32_t ObjectItemToHost = 0x208;      // a picture meant for the computer
constexpr uint32_t PropertyAll = 0x100;
constexpr uint32_t PropertyChanged = 0x101;
}  // namespace event

namespace err {
constexpr EdsError Ok = 0;
constexpr EdsError NotSupported = 7;
constexpr EdsError PropertyUnavailable = 80;
constexpr EdsError InvalidParameter = 96;
constexpr EdsError HandleError = 97;
constexpr EdsError PointerError = 98;
constexpr EdsError IndexError = 99;
constexpr EdsError LengthError = 100;
constexpr EdsError DeviceNotFound = 128;
constexpr EdsError DeviceBusy = 129;
constexpr EdsError DeviceMemoryFull = 132;
constexpr EdsError PortDisconnected = 193;
constexpr EdsError LockFailed = 208;
constexpr EdsError UnlockFailed = 209;
constexpr EdsError WrongMode = 241;  // the call cannot be used now
constexpr EdsError TimeOut = 244;
constexpr EdsError SessionNotOpen = 0x2003;
constexpr EdsError InvalidPropertyValue = 0x201C;
constexpr EdsError SessionAlreadyOpen = 0x201E;
constexpr EdsError CardNotInstalled = 0x8D06;
constexpr EdsError PictureInMovieMode = 0x8D0C;
constexpr EdsError LiveViewNotReady = 0xA102;
}  // namespace err

}  // namespace eds
