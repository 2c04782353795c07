#include "d2xx/libftdi_backend.h"

#include <ftdi.h>
#include <libusb.h>

#include <chrono>
#include <thread>

namespace d2xx {

namespace {

constexpr std::uint32_t kDeviceType = 5;

void Free(ftdi_context* context) {
    if (!context)
        return;
    ftdi_usb_close(context);
    ftdi_free(context);
}

} // namespace

LibFtdiBackend::LibFtdiBackend() = default;

LibFtdiBackend::~LibFtdiBackend() {
    std::lock_guard<std::mutex> lock(mutex_);
    ReleaseList();
    for (auto& [handle, device] : handles_) {
        std::lock_guard<std::mutex> deviceLock(device->Mutex);
        Free(device->Context);
        device->Context = nullptr;
    }
    handles_.clear();
    if (enumerator_)
        ftdi_free(enumerator_);
}

void LibFtdiBackend::ReleaseList() {
    for (Listed& entry : listed_)
        libusb_unref_device(entry.Device);
    listed_.clear();
}

FT_STATUS LibFtdiBackend::CreateDeviceInfoList(std::uint32_t& count) {
    count = 0;
    std::lock_guard<std::mutex> lock(mutex_);
    ReleaseList();
    if (!enumerator_ && !(enumerator_ = ftdi_new()))
        return FT_OTHER_ERROR;
    ftdi_device_list* list = nullptr;
    // Vendor and product 0: the adapter's default identifiers.
    if (ftdi_usb_find_all(enumerator_, &list, 0, 0) < 0)
        return FT_OTHER_ERROR;
    for (ftdi_device_list* node = list; node; node = node->next) {
        Listed entry;
        entry.Device = libusb_ref_device(node->dev);
        const int bus = libusb_get_bus_number(node->dev);
        const int address = libusb_get_device_address(node->dev);
        entry.Info.Type = kDeviceType;
        entry.Info.LocId = static_cast<std::uint32_t>(bus << 8 | address);
        bool held = false;
        for (const auto& [handle, device] : handles_) {
            if (device->Bus == bus && device->Address == address) {
                // Strings cannot be read from a device held open: use those read when it was opened.
                entry.Info = device->Info;
                entry.Info.Flags = FT_FLAGS_OPENED;
                entry.Info.Handle = handle;
                held = true;
            }
        }
        if (!held) {
            char description[64] = {};
            char serial[16] = {};
            if (ftdi_usb_get_strings(enumerator_, node->dev, nullptr, 0, description, sizeof description,
                                     serial, sizeof serial) == 0) {
                entry.Info.Description = description;
                entry.Info.SerialNumber = serial;
            }
        }
        listed_.push_back(entry);
    }
    ftdi_list_free(&list);
    count = static_cast<std::uint32_t>(listed_.size());
    return FT_OK;
}

bool LibFtdiBackend::DeviceAt(std::uint32_t index, DeviceInfo& info) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (index >= listed_.size())
        return false;
    info = listed_[index].Info;
    return true;
}

std::uint32_t LibFtdiBackend::ListedCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<std::uint32_t>(listed_.size());
}

FT_STATUS LibFtdiBackend::Open(int index, FT_HANDLE& handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (index < 0 || static_cast<std::size_t>(index) >= listed_.size())
        return FT_DEVICE_NOT_FOUND;
    const Listed& entry = listed_[index];
    if (entry.Info.Handle)
        return FT_DEVICE_NOT_OPENED;
    auto device = std::make_shared<OpenDevice>();
    device->Context = ftdi_new();
    if (!device->Context)
        return FT_OTHER_ERROR;
    if (ftdi_usb_open_dev(device->Context, entry.Device) < 0) {
        ftdi_free(device->Context);
        return FT_DEVICE_NOT_OPENED;
    }
    device->Bus = libusb_get_bus_number(entry.Device);
    device->Address = libusb_get_device_address(entry.Device);
    device->Info = entry.Info;
    handle = nextHandle_++;
    device->Info.Handle = handle;
    handles_[handle] = device;
    listed_[index].Info.Handle = handle;
    listed_[index].Info.Flags = FT_FLAGS_OPENED;
    return FT_OK;
}

std::shared_ptr<LibFtdiBackend::OpenDevice> LibFtdiBackend::Find(FT_HANDLE handle) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = handles_.find(handle);
    return it == handles_.end() ? nullptr : it->second;
}

FT_STATUS LibFtdiBackend::CyclePort(FT_HANDLE handle) {
    std::shared_ptr<OpenDevice> device;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = handles_.find(handle);
        if (it == handles_.end())
            return FT_INVALID_HANDLE;
        device = it->second;
        handles_.erase(it);
    }
    std::lock_guard<std::mutex> lock(device->Mutex);
    FT_STATUS status = FT_OK;
    if (device->Context && device->Context->usb_dev && libusb_reset_device(device->Context->usb_dev) != 0)
        status = FT_IO_ERROR;
    Free(device->Context);
    device->Context = nullptr;
    return status;
}

bool LibFtdiBackend::TopUp(OpenDevice& device) {
    if (device.Lost || !device.Context)
        return false;
    unsigned char chunk[256];
    const int n = ftdi_read_data(device.Context, chunk, sizeof chunk);
    if (n < 0) {
        device.Lost = true;
        return false;
    }
    device.Ahead.insert(device.Ahead.end(), chunk, chunk + n);
    return true;
}

#define KV_WITH_DEVICE(handle)                                                                               \
    std::shared_ptr<OpenDevice> device = Find(handle);                                                       \
    if (!device)                                                                                             \
        return FT_INVALID_HANDLE;                                                                            \
    std::lock_guard<std::mutex> deviceLock(device->Mutex);                                                   \
    if (device->Lost || !device->Context)                                                                    \
        return FT_IO_ERROR;

FT_STATUS LibFtdiBackend::ResetDevice(FT_HANDLE handle) {
    KV_WITH_DEVICE(handle)
    device->Ahead.clear();
    if (ftdi_usb_reset(device->Context) < 0 || ftdi_tcioflush(device->Context) < 0)
        return FT_IO_ERROR;
    return FT_OK;
}

FT_STATUS LibFtdiBackend::SetBaudRate(FT_HANDLE handle, std::uint32_t baudRate) {
    KV_WITH_DEVICE(handle)
    return ftdi_set_baudrate(device->Context, static_cast<int>(baudRate)) < 0 ? FT_IO_ERROR : FT_OK;
}

FT_STATUS LibFtdiBackend::SetDataCharacteristics(FT_HANDLE handle, std::uint8_t wordLength,
                                                 std::uint8_t stopBits, std::uint8_t parity) {
    KV_WITH_DEVICE(handle)
    const auto bits = wordLength == FT_BITS_7 ? BITS_7 : BITS_8;
    const auto stop = stopBits == FT_STOP_BITS_2 ? STOP_BIT_2 : STOP_BIT_1;
    const auto par = parity <= static_cast<int>(SPACE) ? static_cast<ftdi_parity_type>(parity) : NONE;
    if (ftdi_set_line_property(device->Context, bits, stop, par) < 0 ||
        ftdi_setflowctrl(device->Context, SIO_DISABLE_FLOW_CTRL) < 0)
        return FT_IO_ERROR;
    return FT_OK;
}

FT_STATUS LibFtdiBackend::SetTimeouts(FT_HANDLE handle, std::uint32_t readMs, std::uint32_t writeMs) {
    KV_WITH_DEVICE(handle)
    device->ReadTimeoutMs = readMs;
    device->Context->usb_read_timeout = static_cast<int>(readMs);
    device->Context->usb_write_timeout = static_cast<int>(writeMs);
    return FT_OK;
}

FT_STATUS LibFtdiBackend::Write(FT_HANDLE handle, const std::uint8_t* data, std::uint32_t count,
                                std::uint32_t& written) {
    written = 0;
    KV_WITH_DEVICE(handle)
    const int n = ftdi_write_data(device->Context, data, static_cast<int>(count));
    if (n < 0) {
        device->Lost = true;
        return FT_IO_ERROR;
    }
    written = static_cast<std::uint32_t>(n);
    return FT_OK;
}

FT_STATUS LibFtdiBackend::Read(FT_HANDLE handle, std::uint8_t* data, std::uint32_t count,
                               std::uint32_t& read) {
    read = 0;
    KV_WITH_DEVICE(handle)
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(device->ReadTimeoutMs);
    while (device->Ahead.size() < count) {
        if (!TopUp(*device))
            return FT_IO_ERROR;
        if (device->Ahead.size() >= count || std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    while (read < count && !device->Ahead.empty()) {
        data[read++] = device->Ahead.front();
        device->Ahead.pop_front();
    }
    return FT_OK;
}

FT_STATUS LibFtdiBackend::GetQueueStatus(FT_HANDLE handle, std::uint32_t& queued) {
    queued = 0;
    KV_WITH_DEVICE(handle)
    if (!TopUp(*device))
        return FT_IO_ERROR;
    queued = static_cast<std::uint32_t>(device->Ahead.size());
    return FT_OK;
}

#undef KV_WITH_DEVICE

FT_STATUS LibFtdiBackend::Close(FT_HANDLE handle) {
    std::shared_ptr<OpenDevice> device;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = handles_.find(handle);
        if (it == handles_.end())
            return FT_INVALID_HANDLE;
        device = it->second;
        handles_.erase(it);
        for (Listed& entry : listed_)
            if (entry.Info.Handle == handle) {
                entry.Info.Handle = 0;
                entry.Info.Flags = 0;
            }
    }
    std::lock_guard<std::mutex> lock(device->Mutex);
    Free(device->Context);
    device->Context = nullptr;
    return FT_OK;
}

} // namespace d2xx
