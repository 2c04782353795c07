// The backend behind the adapter calls: a real adapter through libftdi1 or the simulated adapter.
#pragma once

#include "d2xx/ftd2xx.h"

#include <cstdint>
#include <memory>
#include <string>

namespace d2xx {

// Environment variable that chooses the backend once per process: "libftdi" or "simulated".
// Without it the simulated adapter is used when KAVENDA_SIMULATE is "1", else libftdi1.
constexpr const char* kBackendVariable = "KAVENDA_D2XX_BACKEND";
constexpr const char* kSimulateVariable = "KAVENDA_SIMULATE";
// Profiles of the devices a simulated adapter made from the environment starts with, separated by
// ","; unset gives one "GRANDO3", empty gives none.
constexpr const char* kSimulatedDevicesVariable = "KAVENDA_SIM_TURNTABLES";

// One device as the adapter lists it.
struct DeviceInfo {
    std::uint32_t Flags = 0;
    std::uint32_t Type = 0;
    std::uint32_t ID = 0;
    std::uint32_t LocId = 0;
    std::string SerialNumber;
    std::string Description;
    FT_HANDLE Handle = 0;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual FT_STATUS CreateDeviceInfoList(std::uint32_t& count) = 0;
    // The list built by the last CreateDeviceInfoList; false for an index outside it.
    virtual bool DeviceAt(std::uint32_t index, DeviceInfo& info) const = 0;
    virtual std::uint32_t ListedCount() const = 0;
    virtual FT_STATUS Open(int index, FT_HANDLE& handle) = 0;
    virtual FT_STATUS CyclePort(FT_HANDLE handle) = 0;
    virtual FT_STATUS ResetDevice(FT_HANDLE handle) = 0;
    virtual FT_STATUS SetBaudRate(FT_HANDLE handle, std::uint32_t baudRate) = 0;
    virtual FT_STATUS SetDataCharacteristics(FT_HANDLE handle, std::uint8_t wordLength, std::uint8_t stopBits,
                                             std::uint8_t parity) = 0;
    virtual FT_STATUS SetTimeouts(FT_HANDLE handle, std::uint32_t readMs, std::uint32_t writeMs) = 0;
    virtual FT_STATUS Write(FT_HANDLE handle, const std::uint8_t* data, std::uint32_t count,
                            std::uint32_t& written) = 0;
    virtual FT_STATUS Read(FT_HANDLE handle, std::uint8_t* data, std::uint32_t count,
                           std::uint32_t& read) = 0;
    virtual FT_STATUS GetQueueStatus(FT_HANDLE handle, std::uint32_t& queued) = 0;
    virtual FT_STATUS Close(FT_HANDLE handle) = 0;
};

enum class BackendKind { LibFtdi, Simulated };

// The kind the environment asks for (see kBackendVariable).
BackendKind BackendKindFromEnvironment();

// The process's backend, made on first use by the environment's choice.
Backend& CurrentBackend();
// Replaces the process's backend; call it before any thread uses the adapter (start-up, tests).
void SetBackend(std::shared_ptr<Backend> backend);

} // namespace d2xx
