// Inside the simulated camera module: its cameras, the objects the program opened, the
// outstanding asynchronous work and the events waiting for delivery.
#pragma once

#include "maid/maid.h"
#include "maid/simulated_module.h"
#include "simbody/movie_recorder.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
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

struct Node {
    uint64_t ref = 0;
    uint32_t type = 0;
    uint32_t id = 0;
    uint64_t parent = 0;
    uint32_t cameraId = 0;  // sources and what lies below them
    uint32_t shotId = 0;    // items and data objects
    MaidCallback eventProc{};
    MaidCallback dataProc{};
    std::set<uint32_t> announced;  // of a module: the cameras it has reported
};

// The call that started a piece of asynchronous work, to complete it.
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
    enum class Kind { Capture, Acquire, Autofocus };
    Kind kind = Kind::Capture;
    uint64_t node = 0;
    uint32_t cameraId = 0;
    int passes = 0;
    bool running = false;  // inside one of the program's procedures
    size_t offset = 0;
    int blocks = 0;
    Call call;  // no completion procedure for work started by a set
};

struct Event {
    uint64_t node = 0;
    uint32_t event = 0;
    intptr_t data = 0;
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

struct CapDef {
    uint32_t id = 0;
    uint32_t type = 0;
    uint32_t operations = 0;
};

struct Module {
    std::string name;
    Family family;
    std::map<uint32_t, std::shared_ptr<Camera>> cameras;
    uint32_t nextCamera = 1;
    std::map<uint64_t, Node> nodes;
    uint64_t nextRef = 0x10001;
    std::map<uint64_t, Work> work;
    uint64_t nextWork = 1;
    std::deque<Event> events;
    int eventDepth = 0;  // inside event procedures
    std::deque<Fault> faults;
    std::vector<maid::sim::CallRecord> calls;
};

Module& State();
void ResetModule(const std::string& name);
uint32_t AddCamera(const CameraConfig& config);
void RemoveCamera(uint32_t id);
Camera* FindCamera(uint32_t id);
Node* FindNode(uint64_t ref);
Camera* CameraOfNode(const Node& node);
Shot* ShotOfNode(const Node& node);

// What the object offers now (live-view capabilities only while live view is on).
std::vector<CapDef> CapsOf(const Node& node);
bool Offers(const Node& node, uint32_t capability, uint32_t operation, CapDef* found = nullptr);

// The shots one press of the shutter gives, by the image quality.
std::vector<Shot> MakeShots(Camera& camera);
Shot MakeMovie(Camera& camera);
// The live-view frame: the family's header, then a JPEG.
std::vector<uint8_t> MakeFrame(Camera& camera);
// The zoomed area of the live view, in sensor coordinates.
void ZoomArea(const Camera& camera, int& width, int& height);
void PlaceZoomCentre(Camera& camera, int x, int y);

// Queues an event for every source of the camera (capability changes and the like).
void NotifySources(uint32_t cameraId, uint32_t event, intptr_t data);

}  // namespace maidsim
