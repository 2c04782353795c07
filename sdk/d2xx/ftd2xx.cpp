#include "d2xx/ftd2xx.h"

#include "d2xx/d2xx_backend.h"

#include <algorithm>
#include <cstring>

namespace {

void CopyText(const std::string& text, char* target, std::size_t size) {
    if (!target)
        return;
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(target, text.data(), n);
    target[n] = '\0';
}

} // namespace

FT_STATUS FT_CreateDeviceInfoList(std::uint32_t* numDevs) {
    if (!numDevs)
        return FT_INVALID_PARAMETER;
    return d2xx::CurrentBackend().CreateDeviceInfoList(*numDevs);
}

FT_STATUS FT_GetDeviceInfoList(FT_DEVICE_LIST_INFO_NODE* list, std::uint32_t* numDevs) {
    if (!numDevs)
        return FT_INVALID_PARAMETER;
    const d2xx::Backend& backend = d2xx::CurrentBackend();
    const std::uint32_t listed = backend.ListedCount();
    if (list) {
        const std::uint32_t n = std::min(listed, *numDevs);
        for (std::uint32_t i = 0; i < n; ++i) {
            d2xx::DeviceInfo info;
            if (!backend.DeviceAt(i, info))
                break;
            FT_DEVICE_LIST_INFO_NODE& node = list[i];
            node.Flags = info.Flags;
            node.Type = info.Type;
            node.ID = info.ID;
            node.LocId = info.LocId;
            CopyText(info.SerialNumber, node.SerialNumber, sizeof node.SerialNumber);
            CopyText(info.Description, node.Description, sizeof node.Description);
            node.ftHandle = info.Handle;
        }
    }
    *numDevs = listed;
    return FT_OK;
}

FT_STATUS FT_GetDeviceInfoDetail(std::uint32_t index, std::uint32_t* flags, std::uint32_t* type,
                                 std::uint32_t* id, std::uint32_t* locId, char* serialNumber,
                                 char* description, FT_HANDLE* handle) {
    d2xx::DeviceInfo info;
    if (!d2xx::CurrentBackend().DeviceAt(index, info))
        return FT_DEVICE_NOT_FOUND;
    if (flags)
        *flags = info.Flags;
    if (type)
        *type = info.Type;
    if (id)
        *id = info.ID;
    if (locId)
        *locId = info.LocId;
    CopyText(info.SerialNumber, serialNumber, 16);
    CopyText(info.Description, description, 64);
    if (handle)
        *handle = info.Handle;
    return FT_OK;
}

FT_STATUS FT_Open(int index, FT_HANDLE* handle) {
    if (!handle)
        return FT_INVALID_PARAMETER;
    *handle = 0;
    return d2xx::CurrentBackend().Open(index, *handle);
}

FT_STATUS FT_CyclePort(FT_HANDLE handle) {
    return d2xx::CurrentBackend().CyclePort(handle);
}

FT_STATUS FT_ResetDevice(FT_HANDLE handle) {
    return d2xx::CurrentBackend().ResetDevice(handle);
}

FT_STATUS FT_SetBaudRate(FT_HANDLE handle, std::uint32_t baudRate) {
    return d2xx::CurrentBackend().SetBaudRate(handle, baudRate);
}

FT_STATUS FT_SetDataCharacteristics(FT_HANDLE handle, std::uint8_t wordLength, std::uint8_t stopBits,
                                    std::uint8_t parity) {
    return d2xx::CurrentBackend().SetDataCharacteristics(handle, wordLength, stopBits, parity);
}

FT_STATUS FT_SetTimeouts(FT_HANDLE handle, std::uint32_t readTimeoutMs, std::uint32_t writeTimeoutMs) {
    return d2xx::CurrentBackend().SetTimeouts(handle, readTimeoutMs, writeTimeoutMs);
}

FT_STATUS FT_Write(FT_HANDLE handle, const void* buffer, std::uint32_t bytesToWrite,
                   std::uint32_t* bytesWritten) {
    std::uint32_t written = 0;
    FT_STATUS status = FT_INVALID_PARAMETER;
    if (buffer || bytesToWrite == 0)
        status = d2xx::CurrentBackend().Write(handle, static_cast<const std::uint8_t*>(buffer), bytesToWrite,
                                              written);
    if (bytesWritten)
        *bytesWritten = written;
    return status;
}

FT_STATUS FT_Read(FT_HANDLE handle, void* buffer, std::uint32_t bytesToRead, std::uint32_t* bytesReturned) {
    std::uint32_t read = 0;
    FT_STATUS status = FT_INVALID_PARAMETER;
    if (buffer || bytesToRead == 0)
        status = d2xx::CurrentBackend().Read(handle, static_cast<std::uint8_t*>(buffer), bytesToRead, read);
    if (bytesReturned)
        *bytesReturned = read;
    return status;
}

FT_STATUS FT_GetQueueStatus(FT_HANDLE handle, std::uint32_t* bytesInQueue) {
    std::uint32_t queued = 0;
    const FT_STATUS status = d2xx::CurrentBackend().GetQueueStatus(handle, queued);
    if (bytesInQueue)
        *bytesInQueue = queued;
    return status;
}

FT_STATUS FT_Close(FT_HANDLE handle) {
    return d2xx::CurrentBackend().Close(handle);
}
