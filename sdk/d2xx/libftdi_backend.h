// The real adapter through libftdi1.
//
// A user needs read and write access to the adapter's USB device, for instance through a udev rule
// such as (in /etc/udev/rules.d/60-kavenda-turntable.rules, then `udevadm control --reload` and
// re-plug; the user must be in the group plugdev):
//   SUBSYSTEM=="usb", ATTRS{idVendor}=="0403", MODE="0660", GROUP="plugdev"
// and the kernel's serial driver must not hold it (libftdi1 detaches ftdi_sio when it opens a device).
#pragma once

#include "d2xx/d2xx_backend.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

struct ftdi_context;
struct libusb_device;

namespace d2xx {

class LibFtdiBackend : public Backend {
public:
    LibFtdiBackend();
    ~LibFtdiBackend() override;
    LibFtdiBackend(const LibFtdiBackend&) = delete;
    LibFtdiBackend& operator=(const LibFtdiBackend&) = delete;

    FT_STATUS CreateDeviceInfoList(std::uint32_t& count) override;
    bool DeviceAt(std::uint32_t index, DeviceInfo& info) const override;
    std::uint32_t ListedCount() const override;
    FT_STATUS Open(int index, FT_HANDLE& handle) override;
    FT_STATUS CyclePort(FT_HANDLE handle) override;
    FT_STATUS ResetDevice(FT_HANDLE handle) override;
    FT_STATUS SetBaudRate(FT_HANDLE handle, std::uint32_t baudRate) override;
    FT_STATUS SetDataCharacteristics(FT_HANDLE handle, std::uint8_t wordLength, std::uint8_t stopBits,
                                     std::uint8_t parity) override;
    FT_STATUS SetTimeouts(FT_HANDLE handle, std::uint32_t readMs, std::uint32_t writeMs) override;
    FT_STATUS Write(FT_HANDLE handle, const std::uint8_t* data, std::uint32_t count,
                    std::uint32_t& written) override;
    FT_STATUS Read(FT_HANDLE handle, std::uint8_t* data, std::uint32_t count, std::uint32_t& read) override;
    FT_STATUS GetQueueStatus(FT_HANDLE handle, std::uint32_t& queued) override;
    FT_STATUS Close(FT_HANDLE handle) override;

private:
    struct Listed {
        libusb_device* Device = nullptr;
        DeviceInfo Info;
    };
    struct OpenDevice {
        std::mutex Mutex;
        ftdi_context* Context = nullptr;
        int Bus = -1;
        int Address = -1;
        DeviceInfo Info;
        std::uint32_t ReadTimeoutMs = 100;
        // Bytes read ahead from the chip, so that the number waiting can be told.
        std::deque<std::uint8_t> Ahead;
        bool Lost = false;
    };
    std::shared_ptr<OpenDevice> Find(FT_HANDLE handle) const;
    // Reads what the chip holds into Ahead; false when the link is lost.
    static bool TopUp(OpenDevice& device);
    void ReleaseList();

    mutable std::mutex mutex_;
    ftdi_context* enumerator_ = nullptr;
    std::vector<Listed> listed_;
    std::map<FT_HANDLE, std::shared_ptr<OpenDevice>> handles_;
    FT_HANDLE nextHandle_ = 1;
};

} // namespace d2xx
