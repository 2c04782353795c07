#include "platform/platform_detector.h"

#include "core/common_exceptions.h"
#include "d2xx/ftd2xx.h"
#include "platform/platform_log.h"
#include "platform/platform_manager.h"
#include "platform/platform_protocol.h"

#include <pthread.h>

#include <stdexcept>
#include <vector>

TPlatformDetector::TPlatformDetector(TPlatformManager* PlatformManager, TBoomtrakManager* BoomtrakManager)
    : Thread(std::make_unique<TCustomThread>(true)), platformManager_(PlatformManager),
      boomtrakManager_(BoomtrakManager) {}

TPlatformDetector::~TPlatformDetector() {
    Stop();
}

void TPlatformDetector::Start() {
    PlatformLog(this, "Initializing...");
    Thread->SetInterval(DetectionInterval);
    Thread->SetOnExecute([this](TCustomThread&) { Detect(); });
    Thread->Paused = false;
    Thread->Start();
}

void TPlatformDetector::ResumeDetection() {
    Thread->Paused = false;
}

void TPlatformDetector::Stop() {
    Thread->Terminate();
    Thread->WaitFor();
}

void TPlatformDetector::Detect() {
    if (!platformManager_ || !boomtrakManager_ || Busy.exchange(true))
        return;
    struct Clear {
        std::atomic<bool>& Flag;
        ~Clear() { Flag = false; }
    } clear{Busy};

    const unsigned connected =
        (platformManager_->IsConnected() ? 1u : 0u) + (boomtrakManager_->IsConnected() ? 1u : 0u);
    std::uint32_t count = 0;
    FT_STATUS status = FT_CreateDeviceInfoList(&count);
    if (status != FT_OK)
        PlatformLog(this, FORMAT("Error %d calling FT_CreateDeviceInfoList", status));
    std::vector<FT_DEVICE_LIST_INFO_NODE> nodes(count);
    std::uint32_t listed = count;
    status = FT_GetDeviceInfoList(nodes.data(), &listed);
    if (status != FT_OK)
        PlatformLog(this, FORMAT("Error %d calling FT_GetDeviceInfoList", status));
    if (count <= connected)
        return;

    for (unsigned index = 0; index < count; ++index) {
        try {
            // A device was given to a manager: later devices wait for the next pass.
            if (Examine(index))
                return;
        } catch (const std::exception& e) {
            PlatformLog(this, FORMAT("Detector recieved exception: %s", e.what()));
        }
    }
}

bool TPlatformDetector::Examine(unsigned index) {
    std::uint32_t flags = 0, type = 0, id = 0, location = 0;
    char serial[100] = {};
    char description[100] = {};
    FT_HANDLE listHandle = 0;
    const FT_STATUS status =
        FT_GetDeviceInfoDetail(index, &flags, &type, &id, &location, serial, description, &listHandle);
    if (status != FT_OK)
        throw std::runtime_error(FORMAT("FT_GetDeviceInfoDetail returned error code: %d", status));
    const std::string serialNumber = serial;
    const std::string descriptionText = description;
    if (platformManager_->HoldsDevice(serialNumber) || boomtrakManager_->HoldsDevice(serialNumber))
        return false;
    PlatformLog(this,
                FORMAT("Detected new FTDI device (Index: %d, Type: %d, Handle: %d, Serial: %s, Desc: %s).",
                       index, type, static_cast<std::int64_t>(listHandle), serial, description));

    FT_HANDLE handle = 0;
    const FT_STATUS opened = FT_Open(static_cast<int>(index), &handle);
    if (opened != FT_OK) {
        FT_CyclePort(listHandle);
        throw TFTDIException(FORMAT("FT_Open returned error code: %d", opened));
    }
    PlatformLog(this, FORMAT("Opened connection with device (serial %s) at handle: %d", serial,
                             static_cast<std::int64_t>(handle)));
    // A device that no manager takes is closed again, so that a later pass can open it afresh.
    struct CloseUnlessTaken {
        FT_HANDLE Handle;
        bool Taken = false;
        ~CloseUnlessTaken() {
            if (!Taken)
                FT_Close(Handle);
        }
    } guard{handle};

    const FT_STATUS reset = FT_ResetDevice(handle);
    if (reset != FT_OK) {
        PlatformLog(this, FORMAT("FT_ResetDevice returned error code: %d", reset));
        return false;
    }
    PlatformLog(
        this, FORMAT("Device type: %d, ID: %d, serial: %s, description: %s", type, id, serial, description));
    FT_SetBaudRate(handle, 9600);
    FT_SetDataCharacteristics(handle, FT_BITS_8, FT_STOP_BITS_1, FT_PARITY_NONE);
    FT_SetTimeouts(handle, 100, 100);

    int platformType = 0;
    bool functionInfo = false;
    bool newCommunication = false;
    platformManager_->IdentifyPlatform(handle, platformType, functionInfo, newCommunication);
    TPlatformManager* manager = platformType == PlatformType::Boomtrak
                                    ? static_cast<TPlatformManager*>(boomtrakManager_)
                                    : platformManager_;
    manager->ConnectPlatform(handle, descriptionText, serialNumber, platformType, functionInfo,
                             newCommunication);
    guard.Taken = true;
    return true;
}
