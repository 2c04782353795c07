#include "d2xx/simulated_adapter.h"

#include <algorithm>
#include <limits>

namespace d2xx {

namespace {

constexpr std::uint32_t kSimDeviceType = 5;
constexpr std::uint32_t kSimDeviceId = 0x04036001;
// Longest single wait of a read; keeps a real-clock read responsive to writes of other threads.
constexpr std::int64_t kReadPollMs = 2;

} // namespace

SimulatedAdapter::SimulatedAdapter(std::shared_ptr<SimClock> clock) : clock_(std::move(clock)) {
    if (!clock_)
        clock_ = std::make_shared<SteadyClock>();
}

std::shared_ptr<SimDevice> SimulatedAdapter::Attach(const std::string& serialNumber,
                                                    const SimProfile& profile,
                                                    const std::string& description) {
    auto slot = std::make_shared<Slot>();
    slot->Device =
        std::make_shared<SimDevice>(serialNumber, description.empty() ? profile.Name : description, profile);
    std::lock_guard<std::mutex> lock(mutex_);
    slots_.push_back(slot);
    return slot->Device;
}

bool SimulatedAdapter::Detach(const std::string& serialNumber) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = std::find_if(slots_.begin(), slots_.end(), [&](const std::shared_ptr<Slot>& s) {
        return s->Device->SerialNumber() == serialNumber;
    });
    if (it == slots_.end())
        return false;
    (*it)->Attached = false;
    slots_.erase(it);
    return true;
}

std::shared_ptr<SimDevice> SimulatedAdapter::Device(const std::string& serialNumber) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& slot : slots_)
        if (slot->Device->SerialNumber() == serialNumber)
            return slot->Device;
    return nullptr;
}

FT_STATUS SimulatedAdapter::CreateDeviceInfoList(std::uint32_t& count) {
    std::lock_guard<std::mutex> lock(mutex_);
    listed_ = slots_;
    count = static_cast<std::uint32_t>(listed_.size());
    return FT_OK;
}

std::uint32_t SimulatedAdapter::ListedCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<std::uint32_t>(listed_.size());
}

bool SimulatedAdapter::DeviceAt(std::uint32_t index, DeviceInfo& info) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (index >= listed_.size())
        return false;
    const Slot& slot = *listed_[index];
    info.Flags = slot.OpenHandle ? FT_FLAGS_OPENED : 0;
    info.Type = kSimDeviceType;
    info.ID = kSimDeviceId;
    info.LocId = index + 1;
    info.SerialNumber = slot.Device->SerialNumber();
    info.Description = slot.Device->Description();
    info.Handle = slot.OpenHandle;
    return true;
}

FT_STATUS SimulatedAdapter::Open(int index, FT_HANDLE& handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (index < 0 || static_cast<std::size_t>(index) >= listed_.size() || !listed_[index]->Attached)
        return FT_DEVICE_NOT_FOUND;
    const std::shared_ptr<Slot>& slot = listed_[index];
    if (slot->OpenHandle)
        return FT_DEVICE_NOT_OPENED;
    handle = nextHandle_++;
    slot->OpenHandle = handle;
    handles_[handle] = HandleState{slot, 0, 0};
    std::lock_guard<std::recursive_mutex> deviceLock(slot->Device->Mutex);
    slot->Device->Purge();
    return FT_OK;
}

std::shared_ptr<SimulatedAdapter::Slot> SimulatedAdapter::Usable(FT_HANDLE handle, FT_STATUS& status,
                                                                 HandleState* copy) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = handles_.find(handle);
    if (it == handles_.end()) {
        status = FT_INVALID_HANDLE;
        return nullptr;
    }
    if (!it->second.Owner->Attached) {
        status = FT_IO_ERROR;
        return nullptr;
    }
    if (copy)
        *copy = it->second;
    status = FT_OK;
    return it->second.Owner;
}

FT_STATUS SimulatedAdapter::CyclePort(FT_HANDLE handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = handles_.find(handle);
    if (it == handles_.end())
        return FT_INVALID_HANDLE;
    const std::shared_ptr<Slot> slot = it->second.Owner;
    handles_.erase(it);
    if (!slot->Attached)
        return FT_IO_ERROR;
    // The device re-enumerates: it is listed again, closed, with its state reset.
    slot->OpenHandle = 0;
    std::lock_guard<std::recursive_mutex> deviceLock(slot->Device->Mutex);
    slot->Device->SetProfile(slot->Device->Profile());
    return FT_OK;
}

FT_STATUS SimulatedAdapter::ResetDevice(FT_HANDLE handle) {
    FT_STATUS status;
    auto slot = Usable(handle, status);
    if (!slot)
        return status;
    std::lock_guard<std::recursive_mutex> lock(slot->Device->Mutex);
    slot->Device->Purge();
    return FT_OK;
}

FT_STATUS SimulatedAdapter::SetBaudRate(FT_HANDLE handle, std::uint32_t baudRate) {
    FT_STATUS status;
    auto slot = Usable(handle, status);
    if (slot && baudRate == 0)
        return FT_INVALID_PARAMETER;
    return status;
}

FT_STATUS SimulatedAdapter::SetDataCharacteristics(FT_HANDLE handle, std::uint8_t wordLength,
                                                   std::uint8_t stopBits, std::uint8_t parity) {
    FT_STATUS status;
    auto slot = Usable(handle, status);
    if (slot && (wordLength != FT_BITS_7 && wordLength != FT_BITS_8))
        return FT_INVALID_PARAMETER;
    (void)stopBits;
    (void)parity;
    return status;
}

FT_STATUS SimulatedAdapter::SetTimeouts(FT_HANDLE handle, std::uint32_t readMs, std::uint32_t writeMs) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = handles_.find(handle);
    if (it == handles_.end())
        return FT_INVALID_HANDLE;
    if (!it->second.Owner->Attached)
        return FT_IO_ERROR;
    it->second.ReadTimeoutMs = readMs;
    it->second.WriteTimeoutMs = writeMs;
    return FT_OK;
}

FT_STATUS SimulatedAdapter::Write(FT_HANDLE handle, const std::uint8_t* data, std::uint32_t count,
                                  std::uint32_t& written) {
    written = 0;
    FT_STATUS status;
    auto slot = Usable(handle, status);
    if (!slot)
        return status;
    SimDevice& device = *slot->Device;
    std::lock_guard<std::recursive_mutex> lock(device.Mutex);
    if (device.ConsumeWriteFailure())
        return FT_IO_ERROR;
    const std::int64_t now = clock_->NowMs();
    device.Advance(now);
    device.Receive(data, count, now);
    written = count;
    return FT_OK;
}

FT_STATUS SimulatedAdapter::Read(FT_HANDLE handle, std::uint8_t* data, std::uint32_t count,
                                 std::uint32_t& read) {
    read = 0;
    FT_STATUS status;
    HandleState state;
    auto slot = Usable(handle, status, &state);
    if (!slot)
        return status;
    SimDevice& device = *slot->Device;
    {
        std::lock_guard<std::recursive_mutex> lock(device.Mutex);
        if (device.ConsumeReadFailure())
            return FT_IO_ERROR;
    }
    const std::int64_t deadline = clock_->NowMs() + state.ReadTimeoutMs;
    for (;;) {
        std::int64_t next;
        {
            std::lock_guard<std::recursive_mutex> lock(device.Mutex);
            const std::int64_t now = clock_->NowMs();
            device.Advance(now);
            if (device.Queued() >= count || now >= deadline) {
                read = static_cast<std::uint32_t>(device.Take(data, count));
                return FT_OK;
            }
            next = std::min(deadline, device.NextEventMs()) - now;
        }
        clock_->SleepMs(std::clamp<std::int64_t>(next, 1, kReadPollMs));
        if (!Usable(handle, status))
            return status;
    }
}

FT_STATUS SimulatedAdapter::GetQueueStatus(FT_HANDLE handle, std::uint32_t& queued) {
    queued = 0;
    FT_STATUS status;
    auto slot = Usable(handle, status);
    if (!slot)
        return status;
    SimDevice& device = *slot->Device;
    std::lock_guard<std::recursive_mutex> lock(device.Mutex);
    if (device.ConsumeQueueStatusFailure())
        return FT_IO_ERROR;
    device.Advance(clock_->NowMs());
    queued = static_cast<std::uint32_t>(device.Queued());
    return FT_OK;
}

FT_STATUS SimulatedAdapter::Close(FT_HANDLE handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = handles_.find(handle);
    if (it == handles_.end())
        return FT_INVALID_HANDLE;
    if (it->second.Owner->OpenHandle == handle)
        it->second.Owner->OpenHandle = 0;
    handles_.erase(it);
    return FT_OK;
}

std::shared_ptr<SimulatedAdapter> UseSimulatedAdapter(std::shared_ptr<SimClock> clock) {
    auto adapter = std::make_shared<SimulatedAdapter>(std::move(clock));
    SetBackend(adapter);
    return adapter;
}

} // namespace d2xx
