// The USB serial adapter calls of the turntable layer, forwarded to the backend chosen for the process.
#pragma once

#include <cstdint>

// Status of every call: FT_OK (0) is success, every other value a failure.
using FT_STATUS = std::uint32_t;
// Opaque handle of an opened device; 0 is no handle. Handles are never reused within a process.
using FT_HANDLE = std::uint64_t;

enum : FT_STATUS {
    FT_OK = 0,
    FT_INVALID_HANDLE = 1,
    FT_DEVICE_NOT_FOUND = 2,
    FT_DEVICE_NOT_OPENED = 3,
    FT_IO_ERROR = 4,
    FT_INVALID_PARAMETER = 6,
    FT_OTHER_ERROR = 18,
};

enum : std::uint8_t {
    FT_BITS_8 = 8,
    FT_BITS_7 = 7,
    FT_STOP_BITS_1 = 0,
    FT_STOP_BITS_2 = 2,
    FT_PARITY_NONE = 0,
};

// Set in FT_DEVICE_LIST_INFO_NODE::Flags when this process holds the device open.
constexpr std::uint32_t FT_FLAGS_OPENED = 1;

struct FT_DEVICE_LIST_INFO_NODE {
    std::uint32_t Flags = 0;
    std::uint32_t Type = 0;
    std::uint32_t ID = 0;
    std::uint32_t LocId = 0;
    char SerialNumber[16] = {};
    char Description[64] = {};
    FT_HANDLE ftHandle = 0;
};

// Builds the list of attached devices (in attach order) and returns their number.
FT_STATUS FT_CreateDeviceInfoList(std::uint32_t* numDevs);
// Copies up to *numDevs entries of the list built last; *numDevs becomes the number of entries.
FT_STATUS FT_GetDeviceInfoList(FT_DEVICE_LIST_INFO_NODE* list, std::uint32_t* numDevs);
// One entry of the list built last. Serial number and description are zero-terminated and cut to
// fit 16 and 64 bytes; they are also given for devices this process holds open.
FT_STATUS FT_GetDeviceInfoDetail(std::uint32_t index, std::uint32_t* flags, std::uint32_t* type,
                                 std::uint32_t* id, std::uint32_t* locId, char* serialNumber,
                                 char* description, FT_HANDLE* handle);
// Opens the device at the index of the list built last; a device already open fails.
FT_STATUS FT_Open(int index, FT_HANDLE* handle);
// Makes the device re-enumerate; the handle is no longer valid afterwards.
FT_STATUS FT_CyclePort(FT_HANDLE handle);
FT_STATUS FT_ResetDevice(FT_HANDLE handle);
FT_STATUS FT_SetBaudRate(FT_HANDLE handle, std::uint32_t baudRate);
FT_STATUS FT_SetDataCharacteristics(FT_HANDLE handle, std::uint8_t wordLength, std::uint8_t stopBits,
                                    std::uint8_t parity);
FT_STATUS FT_SetTimeouts(FT_HANDLE handle, std::uint32_t readTimeoutMs, std::uint32_t writeTimeoutMs);
FT_STATUS FT_Write(FT_HANDLE handle, const void* buffer, std::uint32_t bytesToWrite,
                   std::uint32_t* bytesWritten);
// Returns at once when bytesToRead bytes are queued, else waits up to the read time-out and returns
// what arrived (possibly nothing).
FT_STATUS FT_Read(FT_HANDLE handle, void* buffer, std::uint32_t bytesToRead, std::uint32_t* bytesReturned);
// Number of received bytes waiting to be read.
FT_STATUS FT_GetQueueStatus(FT_HANDLE handle, std::uint32_t* bytesInQueue);
FT_STATUS FT_Close(FT_HANDLE handle);
