#include "gphoto/fleet.h"

#include "gphoto/finder.h"
#include "gphoto/library.h"

#include <algorithm>
#include <cctype>

namespace gphoto {

namespace {

constexpr auto kRound = std::chrono::milliseconds(1500);
constexpr auto kRetryNetwork = std::chrono::seconds(5);
constexpr auto kRetryAfterGone = std::chrono::seconds(2);

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

Fleet::Fleet(std::string maker, std::vector<std::string> watched, FleetEvents events)
    : maker_(std::move(maker)), watched_(std::move(watched)), events_(std::move(events))
{
    thread_ = std::thread([this] { Run(); });
}

Fleet::~Fleet()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
    std::map<std::string, Entry> entries;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        entries.swap(entries_);
    }
    // The owner may hold on to devices; none may call back into a fleet that is gone.
    for (auto& [port, entry] : entries)
        entry.device->Stop();
}

std::vector<DevicePtr> Fleet::Devices() const
{
    std::vector<std::pair<uint64_t, DevicePtr>> arrived;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& [port, entry] : entries_) {
            if (entry.arrived && !entry.device->Gone())
                arrived.emplace_back(entry.order, entry.device);
        }
    }
    std::sort(arrived.begin(), arrived.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<DevicePtr> devices;
    for (auto& [order, device] : arrived)
        devices.push_back(std::move(device));
    return devices;
}

void Fleet::LookNow()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        lookNow_ = true;
    }
    wake_.notify_all();
}

void Fleet::Run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
        lock.unlock();
        Look();
        lock.lock();
        wake_.wait_for(lock, kRound, [this] { return stop_ || lookNow_; });
        lookNow_ = false;
    }
}

void Fleet::Look()
{
    std::vector<std::pair<std::string, std::string>> wanted;
    for (const FoundCamera& found : FindUsbCameras()) {
        if (OfMaker(found.model))
            wanted.emplace_back(found.port, found.model);
    }
    for (const std::string& port : PtpIpPorts())
        wanted.emplace_back(port, std::string());

    std::vector<DevicePtr> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto now = std::chrono::steady_clock::now();
        for (auto it = entries_.begin(); it != entries_.end();) {
            const bool foreign = foreign_.count(it->first) > 0;
            // A gone device is dropped once it has told its end, so the owner hears of it.
            if ((it->second.device->Gone() && it->second.device->Finished()) || foreign) {
                retryAt_[it->first] = now + (it->second.arrived ? kRetryAfterGone : kRetryNetwork);
                dropped.push_back(std::move(it->second.device));
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
        for (const auto& [port, model] : wanted) {
            if (stop_ || entries_.count(port) || foreign_.count(port))
                continue;
            auto retry = retryAt_.find(port);
            if (retry != retryAt_.end() && retry->second > now)
                continue;
            Open(port, model);
        }
    }
    for (const DevicePtr& device : dropped)
        device->Stop();  // outside the lock: a device may be calling back
}

void Fleet::Open(const std::string& port, const std::string& model)
{
    auto self = std::make_shared<const Device*>(nullptr);
    DeviceEvents events;
    events.ready = [this, self] { Arrived(**self); };
    events.gone = [this, self](const std::string& why) { Ended(**self, why); };
    events.changed = [this, self](const std::vector<std::string>& names) {
        if (DevicePtr device = Of(**self); device && events_.changed)
            events_.changed(device, names);
    };
    events.file = [this, self](File file) {
        if (DevicePtr device = Of(**self); device && events_.file)
            events_.file(device, std::move(file));
    };
    events.lostFile = [this, self](Outcome outcome) {
        if (DevicePtr device = Of(**self); device && events_.lostFile)
            events_.lostFile(device, outcome);
    };
    auto device = std::make_shared<Device>(port, model, watched_, std::move(events));
    *self = device.get();
    entries_[port] = Entry{device, false, 0};
    device->Start();
}

// The device, once it has arrived and while the fleet holds it.
DevicePtr Fleet::Of(const Device& device) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = entries_.find(device.Port());
    if (found == entries_.end() || found->second.device.get() != &device || !found->second.arrived)
        return nullptr;
    return found->second.device;
}

void Fleet::Arrived(const Device& device)
{
    const std::string who = device.Manufacturer() + " " + device.Model();
    DevicePtr arrived;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto found = entries_.find(device.Port());
        if (found == entries_.end() || found->second.device.get() != &device)
            return;
        if (!OfMaker(device.Manufacturer()) && !OfMaker(device.Model())) {
            foreign_.insert(device.Port());
        } else {
            found->second.arrived = true;
            found->second.order = ++arrivals_;
            reported_.erase(device.Port());
            arrived = found->second.device;
        }
    }
    if (!arrived) {
        LogLine("The camera on " + PortForUser(device.Port()) + " is a " + who + ", not a " + maker_ +
                " camera: it is left to the other camera layer");
        LookNow();
        return;
    }
    LogLine("Camera connected through libgphoto2: " + who + " on " + PortForUser(device.Port()));
    if (events_.arrived)
        events_.arrived(arrived);
}

void Fleet::Ended(const Device& device, const std::string& why)
{
    DevicePtr gone;
    bool report = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto found = entries_.find(device.Port());
        if (found == entries_.end() || found->second.device.get() != &device)
            return;
        if (found->second.arrived)
            gone = found->second.device;
        else
            report = reported_.insert(device.Port()).second;
    }
    if (gone) {
        LogLine("The camera on " + PortForUser(device.Port()) + " is gone: " + why);
        if (events_.gone)
            events_.gone(gone, why);
    } else if (report) {
        LogLine("No camera could be reached on " + PortForUser(device.Port()) + ": " + why);
    }
    LookNow();
}

bool Fleet::OfMaker(const std::string& name) const
{
    return Lower(name).find(Lower(maker_)) != std::string::npos;
}

}  // namespace gphoto
