// Inside the simulated camera module: its cameras, the shots waiting on them, the outstanding
// asynchronous work and the faults tests ask for, beside the objects the program opened.
#pragma once

#include "maid/maid.h"
#include "maid/simulated_module.h"
#include "module_core/module_core.h"
#include "module_core/work_list.h"
#include "simbody/movie_recorder.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace maidsim {

using maid::sim::CameraConfig;

struct Enum {
    uint32_t type = maid::enumtype::PackedString;
    std::vector<std::string> texts;  // packed strings
    std::vector<uint32_t> values;    // unsigned elements
    uint32_t current = 0;

    uint32_t Choices() const;
    uint16_t BytesPerElement() const;
    std::vector<uint8_t> Elements() const;
    uint32_t Count() const;  // of elements: bytes for packed strings
};

struct Shot {
    uint32_t id = 0;
    bool video = false;
    bool raw = false;
    std::string fileName;
    std::vector<uint8_t> bytes;
};

struct Camera {
    uint32_t id = 0;
    CameraConfig config;
    bool attached = true;
    std::map<uint32_t, uint32_t> unsignedValues;
    std::map<uint32_t, int32_t> integers;
    std::map<uint32_t, Enum> enums;
    std::map<uint32_t, MaidRange> ranges;
    MaidPoint zoomCentre{};
    int focusPosition = 5000;
    std::vector<uint8_t> frame;  // the live-view frame last asked for
    int frames = 0;
    int shots = 0;
    std::map<uint32_t, Shot> waiting;  // taken, not yet closed
    uint64_t recordingNode = 0;        // the source that started a recording, 0 when none
    std::unique_ptr<simbody::MovieRecorder> recorder;  // while recording

    bool LiveView() const;
};

using maidcore::Call;
using maidcore::CapDef;
using maidcore::Node;

struct Work : maidcore::Job {
    enum class Kind { Capture, Acquire, Autofocus };
    Kind kind = Kind::Capture;
    int passes = 0;
    bool running = false;  // inside one of the program's procedures
    size_t offset = 0;
    int blocks = 0;
};

struct Fault {
    uint32_t command = 0;
    uint32_t capability = 0;
    int32_t result = 0;
};

// How a module family lays out its live-view header and white-balance shift grid.
struct Family {
    int headerSize = 384;
    int valueOffset = 12;
    int gridWidth = 13;
    int gridHeight = 13;
};
Family FamilyOf(const std::string& moduleName);

// The capability commands on the simulated cameras.
const maidcore::CapabilityTable& Capabilities();

struct Module final : maidcore::ModuleCore {
    Module() : ModuleCore(0x10001, Capabilities()) {}

    std::string name;
    Family family;
    std::map<uint32_t, std::shared_ptr<Camera>> cameras;
    uint32_t nextCamera = 1;
    std::map<uint64_t, std::set<uint32_t>> announced;  // of each module object: the cameras it has reported
    maidcore::WorkList<Work> work;
    std::deque<Fault> faults;
    std::vector<maid::sim::CallRecord> calls;

private:
    std::vector<uint32_t> Sources() const override;
    std::vector<uint32_t> Shots(uint32_t source) const override;
    std::optional<uint32_t> DataTypeOf(const Node& item) const override;
    bool Announce(Node& module, uint32_t source) override;

    void Close(uint64_t ref) override;
    int32_t BeforeListing(const Node& node) override;
    void Advance() override;
    bool Busy() const override { return !work.Empty(); }
};

Module& State();
void ResetModule(const std::string& name);
uint32_t AddCamera(const CameraConfig& config);
void RemoveCamera(uint32_t id);
Camera* FindCamera(uint32_t id);
Camera* CameraOfNode(const Node& node);
Shot* ShotOfNode(const Node& node);
// What the object offers now (live-view capabilities only while live view is on).
std::vector<CapDef> CapsOf(const Node& node);

// The shots one press of the shutter gives, by the image quality.
std::vector<Shot> MakeShots(Camera& camera);
Shot MakeMovie(Camera& camera);
// The live-view frame: the family's header, then a JPEG.
std::vector<uint8_t> MakeFrame(Camera& camera);
// The zoomed area of the live view, in sensor coordinates.
void ZoomArea(const Camera& camera, int& width, int& height);
void PlaceZoomCentre(Camera& camera, int x, int y);

}  // namespace maidsim
