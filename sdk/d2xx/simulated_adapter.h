// The simulated USB serial adapter: simulated devices are attached and detached by serial number, and
// the adapter calls behave as a real adapter's do, including their failures.
#pragma once

#include "d2xx/d2xx_backend.h"
#include "d2xx/sim_clock.h"
#include "d2xx/simulated_device.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace d2xx {

class SimulatedAdapter : public Backend {
public:
    explicit SimulatedAdapter(std::shared_ptr<SimClock> clock = std::make_shared<SteadyClock>());

    // Test and development controls. A device keeps its place in attach order until it is detached.
    std::shared_ptr<SimDevice> Attach(const std::string& serialNumber, const SimProfile& profile,
                                      const std::string& description = {});
    bool Detach(const std::string& serialNumber);
    // The attached device with that serial number (none when detached); lock its Mutex to use it.
    std::shared_ptr<SimDevice> Device(const std::string& serialNumber) const;
    SimClock& Clock() const { return *clock_; }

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
    struct Slot {
        std::shared_ptr<SimDevice> Device;
        bool Attached = true;
        FT_HANDLE OpenHandle = 0;
    };
    struct HandleState {
        std::shared_ptr<Slot> Owner;
        std::uint32_t ReadTimeoutMs = 0;
        std::uint32_t WriteTimeoutMs = 0;
    };
    // The slot of a handle still valid on an attached device; status tells why not.
    std::shared_ptr<Slot> Usable(FT_HANDLE handle, FT_STATUS& status, HandleState* copy = nullptr) const;

    std::shared_ptr<SimClock> clock_;
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Slot>> slots_;
    std::vector<std::shared_ptr<Slot>> listed_;
    std::map<FT_HANDLE, HandleState> handles_;
    FT_HANDLE nextHandle_ = 1;
};

// Installs a new simulated adapter as the process's backend and returns it.
std::shared_ptr<SimulatedAdapter> UseSimulatedAdapter(std::shared_ptr<SimClock> clock = nullptr);

} // namespace d2xx
