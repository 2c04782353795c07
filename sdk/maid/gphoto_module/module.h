// Inside the Nikon module on libgphoto2: the objects the program opened, the bodies behind the
// sources, the pictures waiting on them, the work that completes in asynchronous passes and the
// events waiting for delivery.
#pragma once

#include "gphoto/fleet.h"
#include "maid/maid.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace nikongp {

// The module's name decides how the program reads its live-view frames and white-balance shift:
// a 384-byte frame header with its values at offset 12, and a 13 x 13 shift grid.
constexpr const char* kModuleName = "Type0012 Module";
constexpr int kFrameHeaderSize = 384;
constexpr int kFrameValueOffset = 12;
constexpr int kShiftGrid = 13;

struct Shot {
    uint32_t id = 0;  // the picture type in its top bits: 5 JPEG, 1 NEF
    std::string name;
    std::vector<uint8_t> bytes;
    int32_t failure = 0;  // a shot whose transfer failed: its acquire ends with this
};

// One Nikon body, announced to the program as a source.
struct Source {
    uint32_t id = 0;
    gphoto::DevicePtr device;
    bool announced = false;
    bool gone = false;
    bool liveView = false;
    std::vector<uint8_t> frame;  // the live-view frame with its header, as last handed out
    uint32_t zoomIndex = 0;      // 0 "Full" to 5 "100%"
    MaidPoint zoomCentre{};
    uint32_t driveAmount = 0;
    uint32_t shiftGreen = kShiftGrid / 2;  // the second axis of the shift grid, which the bodies do not keep
    std::map<uint32_t, Shot> waiting;
    uint32_t shots = 0;
};

struct Node {
    uint64_t ref = 0;
    uint32_t type = 0;
    uint32_t id = 0;
    uint64_t parent = 0;
    uint32_t source = 0;
    uint32_t shot = 0;
    MaidCallback eventProc{};
    MaidCallback dataProc{};
};

// A call whose answer comes in a later asynchronous pass.
struct Call {
    MaidObject* object = nullptr;
    uint32_t command = 0;
    uint32_t param = 0;
    uint32_t dataType = 0;
    intptr_t data = 0;
    MaidCompletionProc completion = nullptr;
    intptr_t reference = 0;
};

struct Work {
    enum class Kind { Capture, Acquire };
    Kind kind = Kind::Capture;
    uint64_t node = 0;
    uint32_t source = 0;
    size_t offset = 0;
    Call call;
};

struct Event {
    uint64_t node = 0;
    uint32_t event = 0;
    intptr_t data = 0;
};

// What the bodies' threads report, taken in by the next asynchronous pass.
struct Report {
    enum class Kind { Arrived, File, LostFile, Gone };
    Kind kind = Kind::Arrived;
    gphoto::DevicePtr device;
    gphoto::File file;
    gphoto::Outcome outcome;
};

struct Module {
    ~Module();
    std::map<uint64_t, Node> nodes;
    uint64_t nextRef = 0x20001;
    std::map<uint32_t, Source> sources;
    uint32_t nextSource = 1;
    std::map<uint64_t, Work> work;
    uint64_t nextWork = 1;
    std::deque<Event> events;
    int delivering = 0;  // inside the program's event procedures

    std::mutex inboxMutex;
    std::deque<Report> inbox;
    std::unique_ptr<gphoto::Fleet> fleet;
};

Module& State();
// The bodies are looked for while a module object is open.
void StartFleet();
void StopFleet();
Node* FindNode(uint64_t ref);
Source* SourceOf(const Node& node);
Shot* ShotOf(const Node& node);
// Takes in the bodies' reports: new sources, pictures, failed captures, bodies gone.
void TakeReports();
// Answers the call that started the work, once.
void Finish(uint64_t workId, int32_t result);
// Queues an event for every opened object of the source (the module's events go to the module).
void NotifySource(uint32_t source, uint32_t event, intptr_t data);

// Capabilities.
struct CapDef {
    uint32_t id = 0;
    uint32_t type = 0;
    uint32_t operations = 0;
};
std::vector<CapDef> CapsOf(const Node& node);
int32_t GetCapability(Node& node, const CapDef& def, uint32_t dataType, intptr_t data);
int32_t GetCapabilityArray(Node& node, const CapDef& def, uint32_t dataType, intptr_t data);
int32_t SetCapability(Node& node, const CapDef& def, uint32_t dataType, intptr_t data);
// Starts a capture or a transfer; deferred when its answer comes later.
int32_t StartCapability(Node& node, const CapDef& def, const Call& call, bool& deferred);
// The module's answer for what libgphoto2 reported.
int32_t ResultOf(const gphoto::Outcome& outcome, int32_t otherwise);

}  // namespace nikongp
