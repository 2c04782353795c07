// The bodies of one maker that one camera layer drives: found on USB and at the PTP/IP addresses,
// connected on their own threads, let go when they belong to another maker, looked for again after
// they are gone.
#pragma once

#include "gphoto/device.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace gphoto {

using DevicePtr = std::shared_ptr<Device>;

// Called on the devices' threads.
struct FleetEvents {
    std::function<void(const DevicePtr&)> arrived;
    std::function<void(const DevicePtr&, const std::vector<std::string>& names)> changed;
    std::function<void(const DevicePtr&, File file)> file;
    std::function<void(const DevicePtr&, Outcome outcome)> lostFile;
    // A body that had arrived is gone.
    std::function<void(const DevicePtr&, const std::string& why)> gone;
};

class Fleet {
public:
    // Maker: the word the makers' names begin with ("Canon", "Nikon").
    Fleet(std::string maker, std::vector<std::string> watched, FleetEvents events);
    ~Fleet();
    Fleet(const Fleet&) = delete;
    Fleet& operator=(const Fleet&) = delete;

    // The bodies that have arrived and are not gone, in the order they arrived.
    std::vector<DevicePtr> Devices() const;
    // Looks at once instead of at the next round.
    void LookNow();

private:
    struct Entry {
        DevicePtr device;
        bool arrived = false;
        uint64_t order = 0;
    };

    void Run();
    void Look();
    void Open(const std::string& port, const std::string& model);
    DevicePtr Of(const Device& device) const;
    void Arrived(const Device& device);
    void Ended(const Device& device, const std::string& why);
    bool OfMaker(const std::string& name) const;

    const std::string maker_;
    const std::vector<std::string> watched_;
    FleetEvents events_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::map<std::string, Entry> entries_;
    std::set<std::string> foreign_;
    std::map<std::string, std::chrono::steady_clock::time_point> retryAt_;
    std::set<std::string> reported_;
    uint64_t arrivals_ = 0;
    bool stop_ = false;
    bool lookNow_ = false;
    std::thread thread_;
};

}  // namespace gphoto
