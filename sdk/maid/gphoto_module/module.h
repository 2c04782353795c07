// Inside the Nikon module on libgphoto2: the bodies behind the sources, the pictures waiting on
// them and the work that completes in asynchronous passes, beside the objects the program opened.
#pragma once

#include "gphoto/fleet.h"
#include "maid/maid.h"
#include "module_core/module_core.h"
#include "module_core/work_list.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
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

using maidcore::Call;
using maidcore::CapDef;
using maidcore::Node;

struct Work : maidcore::Job {
    enum class Kind { Capture, Acquire };
    Kind kind = Kind::Capture;
    size_t offset = 0;
};

// What the bodies' threads report, taken in by the next asynchronous pass.
struct Report {
    enum class Kind { Arrived, File, LostFile, Gone };
    Kind kind = Kind::Arrived;
    gphoto::DevicePtr device;
    gphoto::File file;
    gphoto::Outcome outcome;
};

// The capabilities, read from and written to the body's libgphoto2 settings.
const maidcore::CapabilityTable& Capabilities();

struct Module final : maidcore::ModuleCore {
    Module() : ModuleCore(0x20001, Capabilities()) {}
    ~Module() override;

    std::map<uint32_t, Source> sources;
    uint32_t nextSource = 1;
    maidcore::WorkList<Work> work;

    std::mutex inboxMutex;
    std::deque<Report> inbox;
    std::unique_ptr<gphoto::Fleet> fleet;

    // Takes in the bodies' reports: new sources, pictures, failed captures, bodies gone.
    void TakeReports();

private:
    std::vector<uint32_t> Sources() const override;
    std::vector<uint32_t> Shots(uint32_t source) const override;
    std::optional<uint32_t> DataTypeOf(const Node& item) const override;
    bool Announce(Node& module, uint32_t source) override;

    void OpeningModule() override;  // starts the fleet
    void Close(uint64_t ref) override;
    int32_t BeforeListing(const Node& node) override;
    // Takes in the reports, then hands pictures to the data procedures.
    void Advance() override;
    bool Busy() const override { return !work.Empty(); }
};

Module& State();
// The bodies are looked for while a module object is open.
void StartFleet();
void StopFleet();
Source* SourceOf(const Node& node);
Shot* ShotOf(const Node& node);
// The module's answer for what libgphoto2 reported.
int32_t ResultOf(const gphoto::Outcome& outcome, int32_t otherwise);

}  // namespace nikongp
