// Inside the simulated Canon SDK: its objects, the bodies' state and the callback queue.
// Internal to kv_edsdk; include edsdk/edsdk.h or edsdk/simulator.h instead.
#pragma once

#include "edsdk/edsdk.h"
#include "edsdk/simulator.h"
#include "simbody/movie_recorder.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct EdsObject {
    // The Real kinds belong to bodies driven through libgphoto2 (edsdk/gphoto_backend.h).
    enum class Kind { CameraList, Camera, Volume, Item, Stream, EvfImage, RealCamera, RealVolume, RealItem };

    explicit EdsObject(Kind k) : kind(k) {}
    virtual ~EdsObject() = default;

    const Kind kind;
    int refs = 1;
};

namespace eds::sim {

struct Property {
    EdsDataType type = EdsDataType::Int32;
    std::vector<int32_t> data;  // Point, Size, Rect and arrays as their 32-bit values
    std::vector<int32_t> allowed;
    bool writable = true;
    bool available = true;
};

struct StoredItem {
    std::string name;
    uint32_t format = 0;
    std::vector<uint8_t> bytes;
    bool onCard = false;
    bool gone = false;
};

// Failures armed for the next calls of a kind.
class Faults {
public:
    void Arm(Call call, EdsError code, int count);
    std::optional<EdsError> Take(Call call);
    void Clear() { armed_.clear(); }

private:
    std::map<Call, std::deque<EdsError>> armed_;
};

struct CameraObject;

struct BodyState {
    int number = 0;
    BodyConfig config;
    bool attached = true;
    bool session = false;
    std::map<uint32_t, Property> properties;
    EdsFocusInfo focus{};
    std::vector<EdsFocusPoint> focusResult;
    bool fixedMovieEnabled = false;
    bool rollPitchEnabled = false;
    EdsRollPitch level{};  // as last measured
    int32_t modeBeforeSelector = value::ModeManual;
    int lockDepth = 0;
    bool capacityAnnounced = false;
    int shutter = cmd::ShutterOff;
    bool recording = false;
    std::unique_ptr<simbody::MovieRecorder> recorder;  // while recording
    int shots = 0;
    int movies = 0;
    int frames = 0;
    int focusPosition = 500;
    bool vanishDuringDownload = false;
    std::vector<std::shared_ptr<StoredItem>> card;
    std::vector<std::shared_ptr<StoredItem>> host;
    Faults faults;
    std::vector<LoggedCall> calls;
    CameraObject* camera = nullptr;  // the SDK's object for the body, once listed

    uint64_t CardFreeBytes() const;
    void UseCard(int64_t bytes);  // negative: freed
    bool HasCard() const;
};

template <typename Handler>
struct Registration {
    uint32_t event = 0;
    Handler handler = nullptr;
    void* context = nullptr;
};

struct CameraObject : EdsObject {
    explicit CameraObject(std::shared_ptr<BodyState> b) : EdsObject(Kind::Camera), body(std::move(b)) {}
    std::shared_ptr<BodyState> body;
    Registration<EdsStateEventHandler> state;
    Registration<EdsObjectEventHandler> object;
    Registration<EdsPropertyEventHandler> property;
};

struct CameraListObject : EdsObject {
    CameraListObject() : EdsObject(Kind::CameraList) {}
    std::vector<EdsObject*> cameras;  // each holds a reference
};

struct VolumeObject : EdsObject {
    VolumeObject(std::shared_ptr<BodyState> b, size_t i) : EdsObject(Kind::Volume), body(std::move(b)), index(i) {}
    std::shared_ptr<BodyState> body;
    size_t index;
};

struct ItemObject : EdsObject {
    ItemObject(std::shared_ptr<BodyState> b, std::shared_ptr<StoredItem> i)
        : EdsObject(Kind::Item), body(std::move(b)), item(std::move(i))
    {
    }
    std::shared_ptr<BodyState> body;
    std::shared_ptr<StoredItem> item;
};

struct StreamObject : EdsObject {
    StreamObject() : EdsObject(Kind::Stream) {}
    std::vector<uint8_t> bytes;
};

struct EvfImageObject : EdsObject {
    explicit EvfImageObject(StreamObject* s) : EdsObject(Kind::EvfImage), stream(s) {}
    StreamObject* stream;  // holds a reference
    bool filled = false;
    EdsSize coordinates{};
    EdsRect zoomRect{};
    std::optional<EdsRollPitch> level;
};

// The process-wide state of the layer. All of it is guarded by `mutex`, which callbacks
// may re-enter from the same thread.
struct Simulator {
    std::recursive_mutex mutex;
    bool initialized = false;
    bool defaultBodyChecked = false;
    uint64_t generation = 1;  // changes when every object is dropped at once
    std::set<EdsObject*> live;
    std::vector<std::shared_ptr<BodyState>> bodies;
    int nextBodyNumber = 1;
    DeliveryHook hook;
    std::deque<Task> queue;
    Faults faults;
};

Simulator& Sim();

// Object bookkeeping.
template <typename T, typename... Args>
T* NewObject(Args&&... args)
{
    T* object = new T(std::forward<Args>(args)...);
    Sim().live.insert(object);
    return object;
}
void Retain(EdsObject* object);
void ReleaseObject(EdsObject* object);
void DropAllObjects();
// The object when `ref` is live and of the kind, else null.
template <typename T>
T* As(EdsBaseRef ref, EdsObject::Kind kind)
{
    if (!ref || !Sim().live.count(ref) || ref->kind != kind)
        return nullptr;
    return static_cast<T*>(ref);
}

// The SDK's camera object of the body, made on first listing.
CameraObject* CameraOf(const std::shared_ptr<BodyState>& body);

// Property helpers.
Property* FindProperty(BodyState& body, uint32_t id);
int32_t ValueOf(const BodyState& body, uint32_t id);
uint32_t ByteSize(const Property& property);
// Stores a value and reports the change to the computer.
void Change(BodyState& body, uint32_t id, int32_t value);
void Change(BodyState& body, uint32_t id, std::vector<int32_t> values);

// Callbacks: queued now, run later through the hook.
void PostStateEvent(BodyState& body, uint32_t event, uint32_t param);
void PostObjectEvent(BodyState& body, uint32_t event, std::shared_ptr<StoredItem> item);
void PostPropertyEvent(BodyState& body, uint32_t propertyId);

// What the body does for the calls that change it.
EdsError WriteProperty(BodyState& body, uint32_t id, int32_t param, const std::vector<int32_t>& values);
EdsError SendCommand(BodyState& body, uint32_t command, int32_t param);
void FillEvfImage(BodyState& body, EvfImageObject& image);
void Unplug(BodyState& body);
void Log(BodyState& body, Call call, uint32_t id = 0, int32_t param = 0, std::vector<int32_t> data = {});

}  // namespace eds::sim
