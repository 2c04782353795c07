// Real Canon bodies behind the Canon SDK layer: the SDK's objects for them, their properties read from
// and written to libgphoto2's settings, the shutter and lens commands, live-view frames and the
// pictures and shutdown they report.
#include "edsdk/gphoto_backend.h"

#include "edsdk/gphoto_values.h"
#include "edsdk/sim_state.h"
#include "gphoto/fleet.h"
#include "gphoto/jpeg_size.h"
#include "gphoto/library.h"

#include <gphoto2/gphoto2-result.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

namespace eds::gp {

namespace {

using namespace eds::sim;
using Lock = std::lock_guard<std::recursive_mutex>;
using Kind = EdsObject::Kind;

// How long a call waits for a body's answer. A request that never went out is then busy (the executor
// tries again); one the body has may still be carried out, and is a time-out, never tried again.
constexpr auto kAnswerWait = std::chrono::milliseconds(1500);

// PTP codes that the SDK reports in its own words.
constexpr uint16_t kPtpStoreFull = 0x200C;
constexpr uint16_t kPtpStoreNotAvailable = 0x2013;
constexpr EdsError kTransferProblem = 0x2007;

struct Body;

struct CameraRef : EdsObject {
    explicit CameraRef(std::shared_ptr<Body> b) : EdsObject(Kind::RealCamera), body(std::move(b)) {}
    std::shared_ptr<Body> body;
    Registration<EdsStateEventHandler> state;
    Registration<EdsObjectEventHandler> object;
    Registration<EdsPropertyEventHandler> property;
};

struct VolumeRef : EdsObject {
    VolumeRef(std::shared_ptr<Body> b, size_t i) : EdsObject(Kind::RealVolume), body(std::move(b)), index(i) {}
    std::shared_ptr<Body> body;
    size_t index;
};

struct ItemRef : EdsObject {
    ItemRef() : EdsObject(Kind::RealItem) {}
    std::string name;
    uint32_t format = 0;
    std::vector<uint8_t> bytes;
    EdsError failure = err::Ok;  // a picture that did not come over
};

// One real body. Besides the device, everything here is read and changed under the layer's lock.
struct Body {
    explicit Body(gphoto::DevicePtr d) : device(std::move(d)) {}
    gphoto::DevicePtr device;
    CameraRef* camera = nullptr;  // the layer's own reference while the body is attached
    uint64_t generation = 0;      // of the layer's objects when `camera` was made
    bool attached = true;
    bool session = false;
    int32_t liveViewOutput = value::LiveViewOff;
    int32_t liveViewMode = value::LiveViewModePhoto;
    int32_t zoom = 1;
    EdsPoint zoomPosition{};
    int32_t depthOfField = 0;
    int32_t pressed = cmd::ShutterOff;
};

struct Backend {
    std::mutex mutex;  // the fleet and the bodies
    std::unique_ptr<gphoto::Fleet> fleet;
    std::map<const gphoto::Device*, std::shared_ptr<Body>> bodies;
};

Backend& Real()
{
    static Backend backend;
    return backend;
}

std::shared_ptr<Body> BodyOfDevice(const gphoto::DevicePtr& device)
{
    Backend& real = Real();
    std::lock_guard<std::mutex> lock(real.mutex);
    auto found = real.bodies.find(device.get());
    return found == real.bodies.end() ? nullptr : found->second;
}

// The body's camera object when it is current; null after the layer dropped its objects.
CameraRef* CameraOf(Body& body)
{
    return body.camera && body.generation == Sim().generation ? body.camera : nullptr;
}

std::shared_ptr<Body> CameraBody(EdsBaseRef ref)
{
    Lock lock(Sim().mutex);
    auto* camera = As<CameraRef>(ref, Kind::RealCamera);
    return camera ? camera->body : nullptr;
}

// Runs `deliver` later on the GUI thread through the delivery hook, without the layer's lock.
void Deliver(const std::shared_ptr<Body>& body, std::function<void(CameraRef&)> deliver)
{
    uint64_t generation = 0;
    DeliveryHook hook;
    {
        Lock lock(Sim().mutex);
        generation = Sim().generation;
        hook = Sim().hook;
    }
    Task task = [body, generation, deliver = std::move(deliver)] {
        CameraRef* camera = nullptr;
        {
            Lock lock(Sim().mutex);
            if (Sim().generation != generation || !(camera = CameraOf(*body)))
                return;
            Retain(camera);
        }
        deliver(*camera);
        Lock lock(Sim().mutex);
        if (Sim().generation == generation)
            ReleaseObject(camera);
    };
    if (hook) {
        hook(std::move(task));
    } else {
        Lock lock(Sim().mutex);
        Sim().queue.push_back(std::move(task));
    }
}

EdsError ErrorOf(const gphoto::Outcome& outcome)
{
    if (outcome.Ok())
        return err::Ok;
    if (outcome.unanswered)
        return err::TimeOut;
    if (outcome.Busy())
        return err::DeviceBusy;
    if (outcome.ptp == kPtpStoreNotAvailable)
        return err::CardNotInstalled;
    if (outcome.ptp == kPtpStoreFull)
        return err::DeviceMemoryFull;
    if (outcome.ptp >= 0x2002 && outcome.ptp <= 0x20FF)
        return outcome.ptp;  // the SDK reports these PTP codes as they are
    switch (outcome.code) {
    case GP_ERROR_NOT_SUPPORTED: return err::NotSupported;
    case GP_ERROR_BAD_PARAMETERS: return err::InvalidParameter;
    case GP_ERROR_TIMEOUT: return err::TimeOut;
    default: return outcome.Lost() ? err::PortDisconnected : 130;  // "Device error"
    }
}

uint32_t FormatOfName(const std::string& name)
{
    std::string extension = name.substr(name.rfind('.') == std::string::npos ? name.size() : name.rfind('.'));
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::toupper(c); });
    if (extension == ".JPG" || extension == ".JPEG")
        return 1;
    if (extension == ".CRW")
        return 2;
    if (extension == ".CR2")
        return 3;
    if (extension == ".CR3")
        return 8;
    return 0;
}

// The settings the layer reads, refreshed when the body reports a change.
const std::vector<std::string>& Watched()
{
    static const std::vector<std::string> names = {
        "shutterspeed", "aperture",     "iso",          "whitebalance", "whitebalanceadjusta", "whitebalanceadjustb",
        "autoexposuremode", "focusmode", "imageformat", "batterylevel", "capturetarget",       "depthoffield",
        "movierecordtarget"};
    return names;
}

void OnArrived(const gphoto::DevicePtr& device)
{
    Backend& real = Real();
    std::lock_guard<std::mutex> lock(real.mutex);
    real.bodies[device.get()] = std::make_shared<Body>(device);
}

void OnChanged(const gphoto::DevicePtr& device, const std::vector<std::string>& names)
{
    std::vector<uint32_t> properties;
    for (const std::string& name : names) {
        for (uint32_t id : PropertiesOf(name)) {
            if (std::find(properties.begin(), properties.end(), id) == properties.end())
                properties.push_back(id);
        }
    }
    std::shared_ptr<Body> body = BodyOfDevice(device);
    if (!body || properties.empty())
        return;
    Deliver(body, [properties](CameraRef& camera) {
        for (uint32_t id : properties) {
            const auto& r = camera.property;
            if (r.handler && (r.event == event::PropertyAll || r.event == event::PropertyChanged))
                r.handler(event::PropertyChanged, id, 0, r.context);
        }
    });
}

void OfferItem(const std::shared_ptr<Body>& body, std::string name, std::vector<uint8_t> bytes, EdsError failure)
{
    auto shared = std::make_shared<std::vector<uint8_t>>(std::move(bytes));
    Deliver(body, [name = std::move(name), shared, failure](CameraRef& camera) {
        ItemRef* item = nullptr;
        Registration<EdsObjectEventHandler> r;
        {
            Lock lock(Sim().mutex);
            r = camera.object;
            if (!r.handler || !(r.event == event::ObjectAll || r.event == event::ObjectItemToHost))
                return;
            item = NewObject<ItemRef>();
            item->name = name;
            item->format = FormatOfName(name);
            item->bytes = std::move(*shared);
            item->failure = failure;
        }
        // The handler takes over the item's reference.
        r.handler(event::ObjectItemToHost, item, r.context);
    });
}

void OnFile(const gphoto::DevicePtr& device, gphoto::File file)
{
    if (std::shared_ptr<Body> body = BodyOfDevice(device))
        OfferItem(body, file.name, std::move(file.bytes), err::Ok);
}

void OnLostFile(const gphoto::DevicePtr& device, gphoto::Outcome outcome)
{
    gphoto::LogLine("A picture from " + device->Model() + " did not come over (libgphoto2 " +
                    std::to_string(outcome.code) + ")");
    if (std::shared_ptr<Body> body = BodyOfDevice(device))
        OfferItem(body, "lost.jpg", {}, outcome.Busy() ? err::DeviceBusy : kTransferProblem);
}

void OnGone(const gphoto::DevicePtr& device, const std::string&)
{
    std::shared_ptr<Body> body;
    {
        Backend& real = Real();
        std::lock_guard<std::mutex> lock(real.mutex);
        auto found = real.bodies.find(device.get());
        if (found == real.bodies.end())
            return;
        body = found->second;
        real.bodies.erase(found);
    }
    Deliver(body, [body](CameraRef& camera) {
        {
            Lock lock(Sim().mutex);
            body->attached = false;
        }
        const auto& r = camera.state;
        if (r.handler && (r.event == event::StateAll || r.event == event::StateShutdown))
            r.handler(event::StateShutdown, 0, r.context);
        Lock lock(Sim().mutex);
        if (CameraRef* own = CameraOf(*body)) {
            body->camera = nullptr;
            ReleaseObject(own);
        }
    });
}

std::optional<gphoto::Setting> SettingOf(Body& body, const char* name)
{
    return name ? body.device->Find(name) : std::nullopt;
}

// The property's value as the SDK gives it: one or more 32-bit values.
EdsError ReadProperty(Body& body, uint32_t id, std::vector<int32_t>& words, EdsDataType& type)
{
    type = EdsDataType::Int32;
    switch (id) {
    case prop::BatteryLevel: {
        const std::optional<gphoto::Setting> s = SettingOf(body, "batterylevel");
        const std::optional<int32_t> percent = s ? BatteryPercent(s->text) : std::nullopt;
        if (!percent)
            return err::PropertyUnavailable;
        words = {*percent};
        return err::Ok;
    }
    case prop::WhiteBalanceShift: {
        const std::optional<gphoto::Setting> a = SettingOf(body, "whitebalanceadjusta");
        const std::optional<gphoto::Setting> b = SettingOf(body, "whitebalanceadjustb");
        if (!a || !b)
            return err::PropertyUnavailable;
        type = EdsDataType::Int32Array;
        words = {std::atoi(a->text.c_str()), std::atoi(b->text.c_str())};
        return err::Ok;
    }
    case prop::LiveViewOutput: words = {body.liveViewOutput}; return err::Ok;
    case prop::LiveViewMode: words = {body.liveViewMode}; return err::Ok;
    case prop::DepthOfFieldPreview: words = {body.depthOfField}; return err::Ok;
    case prop::Zoom: words = {body.zoom}; return err::Ok;
    case prop::ZoomPosition:
        type = EdsDataType::Point;
        words = {body.zoomPosition.x, body.zoomPosition.y};
        return err::Ok;
    case prop::Recording: {
        const std::optional<gphoto::Setting> s = SettingOf(body, "movierecordtarget");
        words = {s && s->text == "Card" ? value::RecordingStart : value::RecordingStop};
        return err::Ok;
    }
    default:
        break;
    }
    const std::optional<gphoto::Setting> s = SettingOf(body, ListSettingOf(id));
    const std::optional<int32_t> code = s ? CodeOf(id, s->text) : std::nullopt;
    if (!code)
        return err::PropertyUnavailable;
    words = {*code};
    return err::Ok;
}

EdsError Write(Body& body, const char* setting, const std::string& text)
{
    const std::optional<gphoto::Setting> s = SettingOf(body, setting);
    if (!s)
        return err::NotSupported;
    if (s->readOnly)
        return err::NotSupported;
    return ErrorOf(body.device->Set(setting, text, kAnswerWait));
}

// Writes the setting and, once the body has taken it, keeps the value in the body's own copy.
template <typename Value>
EdsError WriteAndKeep(Body& body, const char* setting, const std::string& text, Value& kept, Value value)
{
    const EdsError e = Write(body, setting, text);
    if (e == err::Ok) {
        Lock lock(Sim().mutex);
        kept = value;
    }
    return e;
}

EdsError WriteProperty(const std::shared_ptr<Body>& body, uint32_t id, const std::vector<int32_t>& words)
{
    const int32_t v = words[0];
    switch (id) {
    case prop::FeatureSwitch:
    case prop::FixedMovie:
    case prop::FocusInfo:
        return err::PropertyUnavailable;
    case prop::BatteryLevel:
    case prop::ShootingMode:
    case prop::FocusMode:
        return err::NotSupported;
    case prop::WhiteBalanceShift: {
        if (words.size() != 2)
            return err::LengthError;
        const EdsError a = Write(*body, "whitebalanceadjusta", std::to_string(words[0]));
        return a != err::Ok ? a : Write(*body, "whitebalanceadjustb", std::to_string(words[1]));
    }
    case prop::LiveViewOutput: {
        if (v != value::LiveViewOff && v != value::LiveViewToComputer)
            return err::InvalidPropertyValue;
        {
            Lock lock(Sim().mutex);
            body->liveViewOutput = v;
            if (v == value::LiveViewOff) {
                body->zoom = 1;
                body->depthOfField = 0;
            }
        }
        body->device->WantPreview(v == value::LiveViewToComputer);
        if (v == value::LiveViewOff && SettingOf(*body, "viewfinder"))
            body->device->Set("viewfinder", 0.0f, kAnswerWait);
        return err::Ok;
    }
    case prop::LiveViewMode: {
        std::vector<int32_t> mode;
        EdsDataType type;
        const bool movie = ReadProperty(*body, prop::ShootingMode, mode, type) == err::Ok && mode[0] == value::ModeMovie;
        if (v < value::LiveViewModeOff || v > value::LiveViewModeMovie || (v == value::LiveViewModeMovie && !movie))
            return err::InvalidPropertyValue;
        Lock lock(Sim().mutex);
        body->liveViewMode = v;
        return err::Ok;
    }
    case prop::DepthOfFieldPreview:
        return WriteAndKeep(*body, "depthoffield", std::to_string(v), body->depthOfField, v);
    case prop::Zoom:
        if (v != 1 && v != 5 && v != 10)
            return err::InvalidPropertyValue;
        if (body->liveViewOutput != value::LiveViewToComputer)
            return err::WrongMode;
        return WriteAndKeep(*body, "eoszoom", std::to_string(v), body->zoom, v);
    case prop::ZoomPosition:
        if (words.size() != 2)
            return err::LengthError;
        return WriteAndKeep(*body, "eoszoomposition", std::to_string(words[0]) + "," + std::to_string(words[1]),
                            body->zoomPosition, EdsPoint{words[0], words[1]});
    case prop::Recording:
        if (v != value::RecordingStart && v != value::RecordingStop)
            return err::InvalidPropertyValue;
        return Write(*body, "movierecordtarget", v == value::RecordingStart ? "Card" : "None");
    default:
        break;
    }
    const char* setting = ListSettingOf(id);
    const std::optional<gphoto::Setting> s = SettingOf(*body, setting);
    if (!s)
        return err::PropertyUnavailable;
    const std::optional<std::string> name = NameOf(id, v, s->choices);
    if (!name)
        return err::InvalidPropertyValue;
    return Write(*body, setting, *name);
}

// The shutter button: libgphoto2's remote release presses and lets go as the body's own button does.
// A press or a release whose answer does not come in time may have reached the body: it is not made
// again, and a press is let go once the body is done with it, so that the button is not left held.
EdsError Shutter(const std::shared_ptr<Body>& body, int32_t param)
{
    const bool remote = SettingOf(*body, "eosremoterelease").has_value();
    const int32_t pressed = body->pressed;
    const bool pressedFully = pressed == cmd::ShutterFully || pressed == cmd::ShutterFullyNoAutofocus;
    auto press = [&](const char* how) { return remote ? Write(*body, "eosremoterelease", how) : err::Ok; };
    EdsError e = err::Ok;
    const char* letGo = nullptr;
    switch (param) {
    case cmd::ShutterHalfway:
        e = press("Press 1");
        letGo = "Release 1";
        break;
    case cmd::ShutterFully:
        e = press("Press 3");
        letGo = "Release 3";
        break;
    case cmd::ShutterFullyNoAutofocus:
        e = press("Press Full");
        letGo = "Release 3";
        break;
    case cmd::ShutterOff:
        if (pressedFully && remote) {
            e = Write(*body, "eosremoterelease", "Release 3");
            if (e == err::Ok)
                body->device->ExpectPicture();
        } else if (pressedFully) {
            e = ErrorOf(body->device->Capture());
        }
        else if (pressed == cmd::ShutterHalfway)
            e = press("Release 1");
        break;
    default:
        return err::InvalidParameter;
    }
    if (e == err::TimeOut && letGo)
        body->device->SetLater("eosremoterelease", letGo);
    if (e == err::Ok || e == err::TimeOut) {
        Lock lock(Sim().mutex);
        body->pressed = e == err::Ok ? param : cmd::ShutterOff;
    }
    return e;
}

EdsError Begin()
{
    Lock lock(Sim().mutex);
    return Sim().initialized ? err::Ok : err::WrongMode;
}

}  // namespace

void Start()
{
    Backend& real = Real();
    std::lock_guard<std::mutex> lock(real.mutex);
    if (real.fleet)
        return;
    gphoto::FleetEvents events;
    events.arrived = OnArrived;
    events.changed = OnChanged;
    events.file = OnFile;
    events.lostFile = OnLostFile;
    events.gone = OnGone;
    real.fleet = std::make_unique<gphoto::Fleet>("Canon", Watched(), std::move(events));
}

void Stop()
{
    Backend& real = Real();
    std::unique_ptr<gphoto::Fleet> fleet;
    std::map<const gphoto::Device*, std::shared_ptr<Body>> bodies;
    {
        std::lock_guard<std::mutex> lock(real.mutex);
        fleet = std::move(real.fleet);
        bodies.swap(real.bodies);
    }
    fleet.reset();  // stops every body's thread
    Lock lock(Sim().mutex);
    for (auto& [device, body] : bodies) {
        body->attached = false;
        if (CameraRef* own = CameraOf(*body)) {
            body->camera = nullptr;
            ReleaseObject(own);
        }
    }
}

void ListCameras(std::vector<EdsObject*>& cameras)
{
    Backend& real = Real();
    std::vector<gphoto::DevicePtr> devices;
    {
        std::lock_guard<std::mutex> lock(real.mutex);
        if (real.fleet)
            devices = real.fleet->Devices();
    }
    for (const gphoto::DevicePtr& device : devices) {
        std::shared_ptr<Body> body = BodyOfDevice(device);
        if (!body || !body->attached)
            continue;
        CameraRef* camera = CameraOf(*body);
        if (!camera) {
            camera = NewObject<CameraRef>(body);
            body->camera = camera;
            body->generation = Sim().generation;
        }
        Retain(camera);
        cameras.push_back(camera);
    }
}

bool Owns(EdsBaseRef ref)
{
    Lock lock(Sim().mutex);
    if (!ref || !Sim().live.count(ref))
        return false;
    return ref->kind == Kind::RealCamera || ref->kind == Kind::RealVolume || ref->kind == Kind::RealItem;
}

namespace {

// A body without a card still has its slot, which reports no card.
size_t VolumeCount(const Body& body)
{
    return std::max<size_t>(1, body.device->Storages().size());
}

}  // namespace

EdsError GetChildCount(EdsBaseRef parent, uint32_t* count)
{
    std::shared_ptr<Body> body = CameraBody(parent);
    if (!body)
        return err::HandleError;
    if (!count)
        return err::PointerError;
    *count = static_cast<uint32_t>(VolumeCount(*body));
    return err::Ok;
}

EdsError GetChildAtIndex(EdsBaseRef parent, int32_t index, EdsBaseRef* child)
{
    std::shared_ptr<Body> body = CameraBody(parent);
    if (!body)
        return err::HandleError;
    if (!child)
        return err::PointerError;
    if (index < 0 || static_cast<size_t>(index) >= VolumeCount(*body))
        return err::IndexError;
    Lock lock(Sim().mutex);
    *child = NewObject<VolumeRef>(body, static_cast<size_t>(index));
    return err::Ok;
}

EdsError GetDeviceInfo(EdsCameraRef ref, EdsDeviceInfo* info)
{
    std::shared_ptr<Body> body = CameraBody(ref);
    if (!body)
        return err::HandleError;
    if (!info)
        return err::PointerError;
    std::snprintf(info->portName, sizeof info->portName, "%s", body->device->Port().c_str());
    std::snprintf(info->deviceDescription, sizeof info->deviceDescription, "%s", body->device->Model().c_str());
    return err::Ok;
}

EdsError GetVolumeInfo(EdsVolumeRef ref, EdsVolumeInfo* info)
{
    size_t index = 0;
    std::shared_ptr<Body> body;
    {
        Lock lock(Sim().mutex);
        auto* volume = As<VolumeRef>(ref, Kind::RealVolume);
        if (!volume)
            return err::HandleError;
        body = volume->body;
        index = volume->index;
    }
    if (!info)
        return err::PointerError;
    const std::vector<gphoto::Storage> storages = body->device->Storages();
    *info = EdsVolumeInfo{};
    if (index < storages.size()) {
        info->storageType = 2;
        info->capacityBytes = storages[index].capacityKb * 1024;
        info->freeBytes = storages[index].freeKb * 1024;
        std::snprintf(info->label, sizeof info->label, "%s", storages[index].description.c_str());
    }
    return err::Ok;
}

EdsError OpenSession(EdsCameraRef ref)
{
    if (const EdsError e = Begin())
        return e;
    std::shared_ptr<Body> body = CameraBody(ref);
    if (!body)
        return err::HandleError;
    Lock lock(Sim().mutex);
    if (!body->attached || body->device->Gone())
        return err::DeviceNotFound;
    if (body->session)
        return err::SessionAlreadyOpen;
    body->session = true;
    return err::Ok;
}

EdsError CloseSession(EdsCameraRef ref)
{
    std::shared_ptr<Body> body = CameraBody(ref);
    if (!body)
        return err::HandleError;
    {
        Lock lock(Sim().mutex);
        if (!body->session)
            return err::SessionNotOpen;
        body->session = false;
        body->liveViewOutput = value::LiveViewOff;
        body->pressed = cmd::ShutterOff;
    }
    body->device->WantPreview(false);
    return err::Ok;
}

namespace {

// The property of a camera with an open session.
EdsError ReadOfSession(EdsBaseRef ref, uint32_t propertyId, std::vector<int32_t>& words, EdsDataType& type)
{
    std::shared_ptr<Body> body = CameraBody(ref);
    if (!body)
        return err::HandleError;
    if (!body->session)
        return err::SessionNotOpen;
    return ReadProperty(*body, propertyId, words, type);
}

}  // namespace

EdsError GetPropertySize(EdsBaseRef ref, uint32_t propertyId, EdsDataType* type, uint32_t* size)
{
    std::vector<int32_t> words;
    EdsDataType t = EdsDataType::Unknown;
    if (const EdsError e = ReadOfSession(ref, propertyId, words, t))
        return e;
    if (!type || !size)
        return err::PointerError;
    *type = t;
    *size = static_cast<uint32_t>(words.size() * sizeof(int32_t));
    return err::Ok;
}

EdsError GetPropertyData(EdsBaseRef ref, uint32_t propertyId, uint32_t size, void* data)
{
    std::vector<int32_t> words;
    EdsDataType type = EdsDataType::Unknown;
    if (const EdsError e = ReadOfSession(ref, propertyId, words, type))
        return e;
    if (!data)
        return err::PointerError;
    if (size < words.size() * sizeof(int32_t))
        return err::LengthError;
    std::memcpy(data, words.data(), words.size() * sizeof(int32_t));
    return err::Ok;
}

EdsError SetPropertyData(EdsBaseRef ref, uint32_t propertyId, uint32_t size, const void* data)
{
    if (const EdsError e = Begin())
        return e;
    std::shared_ptr<Body> body = CameraBody(ref);
    if (!body)
        return err::HandleError;
    if (!data)
        return err::PointerError;
    if (size == 0 || size % sizeof(int32_t) != 0)
        return err::LengthError;
    if (!body->attached || body->device->Gone())
        return err::DeviceNotFound;
    std::vector<int32_t> words(size / sizeof(int32_t));
    std::memcpy(words.data(), data, size);
    if (propertyId != prop::FeatureSwitch && !body->session)
        return err::SessionNotOpen;
    return WriteProperty(body, propertyId, words);
}

EdsError GetPropertyDesc(EdsBaseRef ref, uint32_t propertyId, EdsPropertyDesc* desc)
{
    std::shared_ptr<Body> body = CameraBody(ref);
    if (!body)
        return err::HandleError;
    if (!body->session)
        return err::SessionNotOpen;
    if (!desc)
        return err::PointerError;
    std::vector<int32_t> codes;
    if (propertyId == prop::LiveViewOutput) {
        codes = {value::LiveViewOff, value::LiveViewToComputer};
    } else if (propertyId == prop::Zoom) {
        codes = {1, 5, 10};
    } else {
        const std::optional<gphoto::Setting> s = SettingOf(*body, ListSettingOf(propertyId));
        if (!s)
            return err::PropertyUnavailable;
        codes = CodesOf(propertyId, s->choices);
    }
    const size_t count = std::min<size_t>(codes.size(), kEdsMaxPropertyValues);
    desc->count = static_cast<int32_t>(count);
    std::copy_n(codes.begin(), count, desc->codes);
    return err::Ok;
}

EdsError SendCommand(EdsCameraRef ref, uint32_t command, int32_t param)
{
    if (const EdsError e = Begin())
        return e;
    std::shared_ptr<Body> body = CameraBody(ref);
    if (!body)
        return err::HandleError;
    if (!body->session)
        return err::SessionNotOpen;
    if (!body->attached || body->device->Gone())
        return err::DeviceNotFound;
    switch (command) {
    case cmd::ShutterButton:
        return Shutter(body, param);
    case cmd::LiveViewAutofocus:
        if (body->liveViewOutput != value::LiveViewToComputer)
            return err::WrongMode;
        if (param == 1)
            return ErrorOf(body->device->Set("autofocusdrive", 1.0f, kAnswerWait));
        if (param == 0)
            return SettingOf(*body, "cancelautofocus") ? ErrorOf(body->device->Set("cancelautofocus", 1.0f, kAnswerWait))
                                                       : err::Ok;
        return err::InvalidParameter;
    case cmd::DriveLens: {
        const int level = param & 0x7FFF;
        if (level < 1 || level > 3 || (param & ~0x8003) != 0)
            return err::InvalidParameter;
        if (body->liveViewOutput != value::LiveViewToComputer)
            return err::WrongMode;
        return Write(*body, "manualfocusdrive", std::string((param & 0x8000) ? "Far " : "Near ") + std::to_string(level));
    }
    default:
        return err::NotSupported;
    }
}

EdsError SendStatusCommand(EdsCameraRef ref, uint32_t command)
{
    std::shared_ptr<Body> body = CameraBody(ref);
    if (!body)
        return err::HandleError;
    if (!body->session)
        return err::SessionNotOpen;
    // libgphoto2 locks the body's own controls itself where a body needs it.
    return command == cmd::LockControls || command == cmd::UnlockControls ? err::Ok : err::InvalidParameter;
}

EdsError SetCapacity(EdsCameraRef ref)
{
    std::shared_ptr<Body> body = CameraBody(ref);
    if (!body)
        return err::HandleError;
    return body->session ? err::Ok : err::SessionNotOpen;
}

EdsError GetDirectoryItemInfo(EdsDirectoryItemRef ref, EdsDirectoryItemInfo* info)
{
    Lock lock(Sim().mutex);
    auto* item = As<ItemRef>(ref, Kind::RealItem);
    if (!item)
        return err::HandleError;
    if (item->failure != err::Ok)
        return item->failure;
    if (!info)
        return err::PointerError;
    info->size = item->bytes.size();
    info->format = item->format;
    std::snprintf(info->fileName, sizeof info->fileName, "%s", item->name.c_str());
    return err::Ok;
}

EdsError Download(EdsDirectoryItemRef ref, uint64_t size, EdsStreamRef streamRef)
{
    Lock lock(Sim().mutex);
    auto* item = As<ItemRef>(ref, Kind::RealItem);
    auto* stream = As<StreamObject>(streamRef, Kind::Stream);
    if (!item || !stream)
        return err::HandleError;
    if (item->failure != err::Ok)
        return item->failure;
    if (size > item->bytes.size())
        return err::LengthError;
    stream->bytes.insert(stream->bytes.end(), item->bytes.begin(), item->bytes.begin() + static_cast<long>(size));
    return err::Ok;
}

EdsError DownloadComplete(EdsDirectoryItemRef ref)
{
    Lock lock(Sim().mutex);
    return As<ItemRef>(ref, Kind::RealItem) ? err::Ok : err::HandleError;
}

EdsError DeleteDirectoryItem(EdsDirectoryItemRef ref)
{
    // The item is the computer's copy of a picture sent from the body's memory: nothing is on the card.
    Lock lock(Sim().mutex);
    return As<ItemRef>(ref, Kind::RealItem) ? err::Ok : err::HandleError;
}

EdsError DownloadEvfImage(EdsCameraRef ref, EdsEvfImageRef imageRef)
{
    if (const EdsError e = Begin())
        return e;
    std::shared_ptr<Body> body = CameraBody(ref);
    if (!body)
        return err::HandleError;
    if (!body->session)
        return err::SessionNotOpen;
    if (body->liveViewOutput != value::LiveViewToComputer)
        return err::LiveViewNotReady;
    std::optional<std::vector<uint8_t>> frame = body->device->TakePreview();
    if (!frame)
        return err::LiveViewNotReady;
    int width = 0;
    int height = 0;
    if (!gphoto::JpegSize(*frame, width, height))
        return err::LiveViewNotReady;
    Lock lock(Sim().mutex);
    auto* image = As<EvfImageObject>(imageRef, Kind::EvfImage);
    if (!image)
        return err::HandleError;
    image->stream->bytes = std::move(*frame);
    image->coordinates = {width, height};
    const int32_t zoom = std::max(1, body->zoom);
    image->zoomRect = {body->zoomPosition.x, body->zoomPosition.y, width / zoom, height / zoom};
    image->level.reset();
    image->filled = true;
    return err::Ok;
}

namespace {

template <typename Handler>
EdsError Register(EdsCameraRef ref, uint32_t event, Handler handler, void* context,
                  Registration<Handler> CameraRef::*slot)
{
    Lock lock(Sim().mutex);
    auto* camera = As<CameraRef>(ref, Kind::RealCamera);
    if (!camera)
        return err::HandleError;
    camera->*slot = Registration<Handler>{event, handler, context};
    return err::Ok;
}

}  // namespace

EdsError SetStateHandler(EdsCameraRef camera, uint32_t event, EdsStateEventHandler handler, void* context)
{
    return Register(camera, event, handler, context, &CameraRef::state);
}

EdsError SetObjectHandler(EdsCameraRef camera, uint32_t event, EdsObjectEventHandler handler, void* context)
{
    return Register(camera, event, handler, context, &CameraRef::object);
}

EdsError SetPropertyHandler(EdsCameraRef camera, uint32_t event, EdsPropertyEventHandler handler, void* context)
{
    return Register(camera, event, handler, context, &CameraRef::property);
}

}  // namespace eds::gp
