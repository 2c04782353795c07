// The simulated Canon camera bodies: their properties, shutter, card, movies and callbacks.
#include "edsdk/simulator.h"

#include "edsdk/sim_exposure.h"
#include "edsdk/sim_state.h"
#include "simbody/movie_recorder.h"
#include "simbody/studio.h"
#include "simbody/test_picture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace eds::sim {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

Property Int(int32_t value, std::vector<int32_t> allowed = {}, bool writable = true)
{
    Property p;
    p.type = EdsDataType::Int32;
    p.data = {value};
    p.allowed = std::move(allowed);
    p.writable = writable;
    return p;
}

Property Values(EdsDataType type, std::vector<int32_t> values)
{
    Property p;
    p.type = type;
    p.data = std::move(values);
    return p;
}

void SetUpProperties(BodyState& body)
{
    const BodyConfig& c = body.config;
    auto& p = body.properties;
    p[prop::BatteryLevel] = Int(80, {}, false);
    p[prop::SaveTo] = Int(value::SaveToCamera, {1, 2, 3});
    p[prop::ImageQuality] = Int(0x0013FF0F, {0x0013FF0F, 0x0012FF0F, 0x0113FF0F, 0x0112FF0F, 0x0213FF0F,
                                             0x0212FF0F, 0x00640013, 0x0064FF0F});
    p[prop::FocusInfo] = Values(EdsDataType::FocusInfo, {});
    p[prop::WhiteBalance] = Int(0, {0, 1, 2, 3, 4, 5, 6, 8, 9});
    p[prop::WhiteBalanceShift] = Values(EdsDataType::Int32Array, {0, 0});
    p[prop::ShootingMode] = Int(value::ModeManual, {}, false);
    p[prop::IsoSpeed] = Int(0x48, {0x00, 0x48, 0x4B, 0x4D, 0x50, 0x58, 0x60, 0x68, 0x70, 0x78});
    p[prop::FocusMode] = Int(0, {}, false);
    p[prop::Aperture] = Int(0x40, {0x20, 0x23, 0x25, 0x28, 0x2B, 0x2D, 0x30, 0x33, 0x35, 0x38, 0x3B, 0x3D, 0x40,
                                   0x43, 0x45, 0x48, 0x50});
    p[prop::ShutterSpeed] = Int(0x68, {0x10, 0x18, 0x20, 0x28, 0x30, 0x38, 0x40, 0x48, 0x50, 0x58, 0x60, 0x68,
                                       0x70, 0x78, 0x80, 0x88, 0x90, 0x98, 0xA0});
    p[prop::ShootingModeSelect] = Int(value::ModeManual, {0, 1, 2, 3, 4, value::ModeMovie}, c.softwareModeSelect);
    p[prop::LiveViewOutput] = Int(value::LiveViewOff, {0, 1, 2});
    p[prop::LiveViewMode] = Int(value::LiveViewModeOff, {0, 1, 2});
    p[prop::DepthOfFieldPreview] = Int(0, {0, 1});
    p[prop::Zoom] = Int(1, {1, 5, 10});
    p[prop::ZoomPosition] = Values(EdsDataType::Point, {0, 0});
    p[prop::Recording] = Int(value::RecordingStop, {value::RecordingStop, value::RecordingStart});
    p[prop::FixedMovie] = Int(0, {}, false);
    p[prop::FixedMovie].available = false;
    for (const auto& [id, v] : c.values) {
        if (p.count(id) && !p[id].data.empty())
            p[id].data[0] = v;
    }

    body.focus = EdsFocusInfo{};
    body.focus.pictureRect = {0, 0, c.liveViewCoordinates.width, c.liveViewCoordinates.height};
    body.focus.pointCount = 9;
    const int32_t w = c.liveViewCoordinates.width / 20;
    const int32_t h = c.liveViewCoordinates.height / 20;
    for (uint32_t i = 0; i < 9; ++i) {
        EdsFocusPoint& point = body.focus.points[i];
        point.valid = 1;
        point.rect = {static_cast<int32_t>(c.liveViewCoordinates.width * (1 + int(i % 3)) / 4 - w / 2),
                      static_cast<int32_t>(c.liveViewCoordinates.height * (1 + int(i / 3)) / 4 - h / 2), w, h};
    }
    body.focusResult.assign(body.focus.points, body.focus.points + 9);
    body.focusResult[4].selected = 1;
    body.focusResult[4].state = 2;
}

void Schedule(const std::shared_ptr<std::function<void()>>& run)
{
    Simulator& sim = Sim();
    Task task = [run] { (*run)(); };
    if (sim.hook)
        sim.hook(std::move(task));
    else
        sim.queue.push_back(std::move(task));
}

// Queues `deliver` for the body's camera object. It runs later, `eventDelay` hand-overs on,
// unless the SDK has dropped its objects meanwhile.
void Post(BodyState& body, std::function<void(CameraObject&)> deliver)
{
    Simulator& sim = Sim();
    if (!sim.initialized || !body.camera)
        return;
    CameraObject* camera = body.camera;
    Retain(camera);
    const uint64_t generation = sim.generation;
    auto delay = std::make_shared<int>(body.config.eventDelay);
    auto run = std::make_shared<std::function<void()>>();
    std::weak_ptr<std::function<void()>> self = run;  // the queued task holds `run`
    *run = [camera, generation, delay, deliver = std::move(deliver), self] {
        Simulator& s = Sim();
        Lock lock(s.mutex);
        if (s.generation != generation)
            return;
        if (*delay > 0) {
            --*delay;
            if (auto again = self.lock())
                Schedule(again);
            return;
        }
        deliver(*camera);
        if (s.generation == generation)
            ReleaseObject(camera);
    };
    Schedule(run);
}

std::shared_ptr<StoredItem> MakeItem(BodyState& body, bool raw)
{
    auto item = std::make_shared<StoredItem>();
    const int number = ++body.shots;
    char name[32];
    std::snprintf(name, sizeof name, raw ? "IMG_%04d.CR2" : "IMG_%04d.JPG", number);
    item->name = name;
    item->format = raw ? 3 : 1;
    if (raw) {
        item->bytes = simbody::MakeTestRaw(body.config.rawBytes, static_cast<uint32_t>(number));
    } else {
        int width = 0;
        int height = 0;
        PictureSize(body, width, height);
        item->bytes = simbody::TheStudio().PhotographJpeg(ExposureOf(body), width, height, body.config.model);
    }
    return item;
}

void Store(BodyState& body, const std::shared_ptr<StoredItem>& item, bool toHost)
{
    item->onCard = !toHost;
    if (toHost) {
        body.host.push_back(item);
        PostObjectEvent(body, event::ObjectItemToHost, item);
    } else {
        body.card.push_back(item);
        body.UseCard(static_cast<int64_t>(item->bytes.size()));
        PostObjectEvent(body, event::ObjectItemToTransfer, item);
    }
}

// The image quality code tells which files a shot gives: 0xKK64.... carries a raw file,
// and a JPEG unless the JPEG part reads FF0F.
void ReleaseShutter(BodyState& body)
{
    const uint32_t quality = static_cast<uint32_t>(ValueOf(body, prop::ImageQuality));
    const bool raw = ((quality >> 16) & 0xFF) == 0x64;
    const bool jpeg = !raw || (quality & 0xFFFF) != 0xFF0F;
    const bool toHost = ValueOf(body, prop::SaveTo) == value::SaveToHost;
    if (raw)
        Store(body, MakeItem(body, true), toHost);
    if (jpeg)
        Store(body, MakeItem(body, false), toHost);
}

EdsError CheckDestination(BodyState& body, uint64_t bytes)
{
    if (ValueOf(body, prop::SaveTo) == value::SaveToHost)
        return body.capacityAnnounced ? err::Ok : err::DeviceMemoryFull;
    if (!body.HasCard())
        return err::CardNotInstalled;
    return body.CardFreeBytes() >= bytes ? err::Ok : err::DeviceMemoryFull;
}

void Autofocus(BodyState& body)
{
    if (ValueOf(body, prop::FocusMode) == value::FocusModeManual)
        return;
    body.focus.pointCount = static_cast<uint32_t>(std::min<size_t>(body.focusResult.size(), kEdsMaxFocusPoints));
    std::copy_n(body.focusResult.begin(), body.focus.pointCount, body.focus.points);
    PostPropertyEvent(body, prop::FocusInfo);
}

bool LiveViewOn(const BodyState& body)
{
    return ValueOf(body, prop::LiveViewOutput) != value::LiveViewOff;
}

EdsRect ZoomRect(const BodyState& body)
{
    const EdsSize size = body.config.liveViewCoordinates;
    const int32_t zoom = std::max(1, ValueOf(body, prop::Zoom));
    const Property* position = &body.properties.at(prop::ZoomPosition);
    return {position->data[0], position->data[1], size.width / zoom, size.height / zoom};
}

void PlaceZoom(BodyState& body, int32_t x, int32_t y)
{
    const EdsSize size = body.config.liveViewCoordinates;
    const int32_t zoom = std::max(1, ValueOf(body, prop::Zoom));
    const int32_t w = size.width / zoom;
    const int32_t h = size.height / zoom;
    Property& position = body.properties.at(prop::ZoomPosition);
    position.data = {std::clamp(x, 0, size.width - w), std::clamp(y, 0, size.height - h)};
}

// The shooting mode decides the live-view mode: movie mode shows movie live view.
void SetShootingMode(BodyState& body, int32_t mode)
{
    Change(body, prop::ShootingMode, mode);
    if (mode == value::ModeMovie)
        Change(body, prop::LiveViewMode, value::LiveViewModeMovie);
    else if (ValueOf(body, prop::LiveViewMode) == value::LiveViewModeMovie)
        Change(body, prop::LiveViewMode, value::LiveViewModePhoto);
}

EdsError StopRecording(BodyState& body)
{
    if (!body.recording)
        return err::Ok;
    body.recording = false;
    auto item = std::make_shared<StoredItem>();
    char name[32];
    std::snprintf(name, sizeof name, "MVI_%04d.MOV", ++body.movies);
    item->name = name;
    item->format = 0xB982;
    if (body.recorder)
        item->bytes = body.recorder->Finish();
    body.recorder.reset();
    if (item->bytes.empty())  // no movie codec on the system
        item->bytes = simbody::MakeTestRaw(body.config.movieBytes, static_cast<uint32_t>(1000 + body.movies));
    Store(body, item, false);
    return err::Ok;
}

}  // namespace

Simulator& Sim()
{
    static Simulator sim;
    return sim;
}

void Faults::Arm(Call call, EdsError code, int count)
{
    for (int i = 0; i < count; ++i)
        armed_[call].push_back(code);
}

std::optional<EdsError> Faults::Take(Call call)
{
    auto found = armed_.find(call);
    if (found == armed_.end() || found->second.empty())
        return std::nullopt;
    const EdsError code = found->second.front();
    found->second.pop_front();
    return code;
}

uint64_t BodyState::CardFreeBytes() const
{
    for (const Volume& volume : config.volumes) {
        if (volume.storageType != 0)
            return volume.freeBytes;
    }
    return 0;
}

void BodyState::UseCard(int64_t bytes)
{
    for (Volume& volume : config.volumes) {
        if (volume.storageType == 0)
            continue;
        const int64_t free = static_cast<int64_t>(volume.freeBytes) - bytes;
        volume.freeBytes = static_cast<uint64_t>(std::clamp<int64_t>(free, 0, static_cast<int64_t>(volume.capacityBytes)));
        return;
    }
}

bool BodyState::HasCard() const
{
    return std::any_of(config.volumes.begin(), config.volumes.end(),
                       [](const Volume& v) { return v.storageType != 0; });
}

void Retain(EdsObject* object)
{
    ++object->refs;
}

void ReleaseObject(EdsObject* object)
{
    if (--object->refs > 0)
        return;
    Simulator& sim = Sim();
    sim.live.erase(object);
    if (object->kind == EdsObject::Kind::CameraList) {
        for (EdsObject* camera : static_cast<CameraListObject*>(object)->cameras)
            ReleaseObject(camera);
    } else if (object->kind == EdsObject::Kind::EvfImage) {
        ReleaseObject(static_cast<EvfImageObject*>(object)->stream);
    } else if (object->kind == EdsObject::Kind::Camera) {
        auto* camera = static_cast<CameraObject*>(object);
        if (camera->body->camera == camera)
            camera->body->camera = nullptr;
    }
    delete object;
}

void DropAllObjects()
{
    Simulator& sim = Sim();
    for (EdsObject* object : sim.live)
        delete object;
    sim.live.clear();
    for (auto& body : sim.bodies)
        body->camera = nullptr;
    sim.queue.clear();
    ++sim.generation;
}

CameraObject* CameraOf(const std::shared_ptr<BodyState>& body)
{
    if (!body->camera)
        body->camera = NewObject<CameraObject>(body);
    return body->camera;
}

Property* FindProperty(BodyState& body, uint32_t id)
{
    auto found = body.properties.find(id);
    if (found == body.properties.end() || !found->second.available)
        return nullptr;
    return &found->second;
}

int32_t ValueOf(const BodyState& body, uint32_t id)
{
    auto found = body.properties.find(id);
    if (found == body.properties.end() || found->second.data.empty())
        return 0;
    return found->second.data[0];
}

uint32_t ByteSize(const Property& property)
{
    if (property.type == EdsDataType::FocusInfo)
        return sizeof(EdsFocusInfo);
    return static_cast<uint32_t>(property.data.size() * sizeof(int32_t));
}

void Change(BodyState& body, uint32_t id, int32_t value)
{
    Change(body, id, std::vector<int32_t>{value});
}

void Change(BodyState& body, uint32_t id, std::vector<int32_t> values)
{
    Property& property = body.properties[id];
    property.data = std::move(values);
    PostPropertyEvent(body, id);
}

void PostStateEvent(BodyState& body, uint32_t event, uint32_t param)
{
    Post(body, [event, param](CameraObject& camera) {
        const auto& r = camera.state;
        if (r.handler && (r.event == event::StateAll || r.event == event))
            r.handler(event, param, r.context);
    });
}

void PostObjectEvent(BodyState& body, uint32_t event, std::shared_ptr<StoredItem> item)
{
    Post(body, [event, item](CameraObject& camera) {
        const auto& r = camera.object;
        if (!r.handler || item->gone || !(r.event == event::ObjectAll || r.event == event))
            return;
        // The handler takes over the item's reference.
        r.handler(event, NewObject<ItemObject>(camera.body, item), r.context);
    });
}

void PostPropertyEvent(BodyState& body, uint32_t propertyId)
{
    Post(body, [propertyId](CameraObject& camera) {
        const auto& r = camera.property;
        if (r.handler && (r.event == event::PropertyAll || r.event == event::PropertyChanged))
            r.handler(event::PropertyChanged, propertyId, 0, r.context);
    });
}

void Log(BodyState& body, Call call, uint32_t id, int32_t param, std::vector<int32_t> data)
{
    body.calls.push_back(LoggedCall{call, id, param, std::move(data)});
}

EdsError WriteProperty(BodyState& body, uint32_t id, int32_t param, const std::vector<int32_t>& values)
{
    if (id == prop::FeatureSwitch) {
        if (values.size() != 1)
            return err::LengthError;
        if (param == kActivateFixedMovie && static_cast<uint32_t>(values[0]) == prop::FixedMovie) {
            if (!body.config.fixedMovie)
                return err::PropertyUnavailable;
            body.fixedMovieEnabled = true;
            body.properties[prop::FixedMovie].available = true;
        } else if (param == kActivateRollPitch && static_cast<uint32_t>(values[0]) == prop::EvfRollPitch) {
            if (!body.config.rollPitch)
                return err::PropertyUnavailable;
            body.rollPitchEnabled = true;
        } else {
            return err::InvalidParameter;
        }
        PostPropertyEvent(body, id);
        return err::Ok;
    }
    if (!body.session)
        return err::SessionNotOpen;
    Property* property = FindProperty(body, id);
    if (!property || property->type == EdsDataType::FocusInfo)
        return err::PropertyUnavailable;
    if (!property->writable)
        return err::NotSupported;
    if (values.size() != property->data.size())
        return err::LengthError;
    if (!property->allowed.empty() &&
        std::find(property->allowed.begin(), property->allowed.end(), values[0]) == property->allowed.end())
        return err::InvalidPropertyValue;
    const int32_t v = values[0];

    switch (id) {
    case prop::WhiteBalanceShift:
        if (std::any_of(values.begin(), values.end(), [](int32_t s) { return s < -9 || s > 9; }))
            return err::InvalidPropertyValue;
        break;
    case prop::ShootingModeSelect:
        Change(body, id, v);
        if (ValueOf(body, prop::ShootingMode) != v)
            SetShootingMode(body, v);
        return err::Ok;
    case prop::LiveViewMode:
        if (v == value::LiveViewModeMovie && ValueOf(body, prop::ShootingMode) != value::ModeMovie)
            return err::InvalidPropertyValue;
        if (v == value::LiveViewModeOff && LiveViewOn(body))
            Change(body, prop::LiveViewOutput, value::LiveViewOff);
        break;
    case prop::LiveViewOutput:
        if (v != value::LiveViewOff && ValueOf(body, prop::LiveViewMode) == value::LiveViewModeOff)
            return err::WrongMode;
        if (v == value::LiveViewOff) {
            if (ValueOf(body, prop::Zoom) != 1) {
                Change(body, prop::Zoom, 1);
                PlaceZoom(body, 0, 0);
            }
            if (ValueOf(body, prop::DepthOfFieldPreview) != 0)
                Change(body, prop::DepthOfFieldPreview, 0);
        }
        break;
    case prop::Zoom: {
        if (!LiveViewOn(body))
            return err::WrongMode;
        const EdsRect before = ZoomRect(body);
        Change(body, id, v);
        // The zoomed area keeps its centre.
        const EdsSize size = body.config.liveViewCoordinates;
        PlaceZoom(body, before.x + before.width / 2 - size.width / v / 2,
                  before.y + before.height / 2 - size.height / v / 2);
        return err::Ok;
    }
    case prop::ZoomPosition:
        PlaceZoom(body, values[0], values[1]);
        PostPropertyEvent(body, id);
        return err::Ok;
    case prop::DepthOfFieldPreview:
        if (!LiveViewOn(body))
            return err::WrongMode;
        break;
    case prop::Recording:
        if (v == value::RecordingStart) {
            if (ValueOf(body, prop::ShootingMode) != value::ModeMovie)
                return err::WrongMode;
            if (!body.HasCard())
                return err::CardNotInstalled;
            if (body.CardFreeBytes() < body.config.movieBytes)
                return err::DeviceMemoryFull;
            body.recording = true;
            body.recorder = std::make_unique<simbody::MovieRecorder>(ExposureOf(body), body.config.movieWidth,
                                                                     body.config.movieHeight);
        } else {
            StopRecording(body);
        }
        break;
    default:
        break;
    }
    Change(body, id, values);
    return err::Ok;
}

EdsError SendCommand(BodyState& body, uint32_t command, int32_t param)
{
    switch (command) {
    case cmd::ShutterButton:
        switch (param) {
        case cmd::ShutterHalfway:
            Autofocus(body);
            body.shutter = param;
            return err::Ok;
        case cmd::ShutterFully:
        case cmd::ShutterFullyNoAutofocus: {
            if (ValueOf(body, prop::ShootingMode) == value::ModeMovie)
                return err::PictureInMovieMode;
            if (const EdsError e = CheckDestination(body, uint64_t(body.config.pictureWidth) * body.config.pictureHeight))
                return e;
            if (param == cmd::ShutterFully)
                Autofocus(body);
            body.shutter = cmd::ShutterFully;
            return err::Ok;
        }
        case cmd::ShutterOff:
            if (body.shutter == cmd::ShutterFully)
                ReleaseShutter(body);
            body.shutter = cmd::ShutterOff;
            return err::Ok;
        default:
            return err::InvalidParameter;
        }
    case cmd::LiveViewAutofocus:
        if (!LiveViewOn(body))
            return err::WrongMode;
        if (param == 1)
            Autofocus(body);
        else if (param != 0)
            return err::InvalidParameter;
        return err::Ok;
    case cmd::DriveLens: {
        if (!LiveViewOn(body))
            return err::WrongMode;
        static const int steps[] = {1, 10, 100};
        const int level = param & 0x7FFF;
        if (level < 1 || level > 3 || (param & ~0x8003) != 0)
            return err::InvalidParameter;
        const int step = (param & 0x8000) ? steps[level - 1] : -steps[level - 1];
        body.focusPosition = std::clamp(body.focusPosition + step, 0, 1000);
        return err::Ok;
    }
    case cmd::MovieSelectorOn:
        if (!body.fixedMovieEnabled)
            return err::NotSupported;
        body.modeBeforeSelector = ValueOf(body, prop::ShootingMode);
        Change(body, prop::FixedMovie, 1);
        SetShootingMode(body, value::ModeMovie);
        return err::Ok;
    case cmd::MovieSelectorOff:
        if (!body.fixedMovieEnabled)
            return err::NotSupported;
        StopRecording(body);
        Change(body, prop::FixedMovie, 0);
        SetShootingMode(body, body.modeBeforeSelector);
        return err::Ok;
    case cmd::RequestRollPitch:
        if (!body.rollPitchEnabled)
            return err::NotSupported;
        if (!LiveViewOn(body))
            return err::WrongMode;
        body.level = body.config.level;
        return err::Ok;
    default:
        return err::NotSupported;
    }
}

void FillEvfImage(BodyState& body, EvfImageObject& image)
{
    ++body.frames;
    image.stream->bytes =
        simbody::TheStudio().LiveViewJpeg(ExposureOf(body), std::max(2, body.config.liveViewWidth),
                                          std::max(2, body.config.liveViewHeight));
    image.coordinates = body.config.liveViewCoordinates;
    image.zoomRect = ZoomRect(body);
    image.level.reset();
    if (body.rollPitchEnabled)
        image.level = body.level;
    image.filled = true;
}

void Unplug(BodyState& body)
{
    if (!body.attached)
        return;
    Simulator& sim = Sim();
    body.attached = false;
    body.session = false;
    body.recording = false;
    body.recorder.reset();
    body.host.clear();
    PostStateEvent(body, event::StateShutdown, 0);
    sim.bodies.erase(std::remove_if(sim.bodies.begin(), sim.bodies.end(),
                                    [&body](const auto& b) { return b.get() == &body; }),
                     sim.bodies.end());
    if (body.camera) {
        CameraObject* camera = body.camera;
        body.camera = nullptr;
        ReleaseObject(camera);  // the SDK's own reference; the computer's stay valid
    }
}

// Control interface.

Body::Body(std::shared_ptr<BodyState> state) : state_(std::move(state)) {}

void Body::Detach()
{
    Lock lock(Sim().mutex);
    Unplug(*state_);
}

void Body::TurnDial(uint32_t propertyId, int32_t value)
{
    Lock lock(Sim().mutex);
    if (propertyId == prop::ShootingMode)
        SetShootingMode(*state_, value);
    else
        Change(*state_, propertyId, value);
}

void Body::SetAllowedValues(uint32_t propertyId, std::vector<int32_t> codes)
{
    Lock lock(Sim().mutex);
    state_->properties[propertyId].allowed = std::move(codes);
}

void Body::SetFocusResult(std::vector<EdsFocusPoint> points)
{
    Lock lock(Sim().mutex);
    state_->focusResult = std::move(points);
}

void Body::FailNext(Call call, EdsError code, int count)
{
    Lock lock(Sim().mutex);
    state_->faults.Arm(call, code, count);
}

void Body::VanishDuringNextDownload()
{
    Lock lock(Sim().mutex);
    state_->vanishDuringDownload = true;
}

void Body::FillCard()
{
    Lock lock(Sim().mutex);
    for (Volume& volume : state_->config.volumes)
        volume.freeBytes = 0;
}

bool Body::Attached() const
{
    Lock lock(Sim().mutex);
    return state_->attached;
}

bool Body::SessionOpen() const
{
    Lock lock(Sim().mutex);
    return state_->session;
}

int Body::LockDepth() const
{
    Lock lock(Sim().mutex);
    return state_->lockDepth;
}

bool Body::CapacityAnnounced() const
{
    Lock lock(Sim().mutex);
    return state_->capacityAnnounced;
}

int32_t Body::Value(uint32_t propertyId) const
{
    Lock lock(Sim().mutex);
    return ValueOf(*state_, propertyId);
}

std::vector<int32_t> Body::Values(uint32_t propertyId) const
{
    Lock lock(Sim().mutex);
    auto found = state_->properties.find(propertyId);
    return found == state_->properties.end() ? std::vector<int32_t>{} : found->second.data;
}

size_t Body::ItemsOnCard() const
{
    Lock lock(Sim().mutex);
    return state_->card.size();
}

size_t Body::ItemsForHost() const
{
    Lock lock(Sim().mutex);
    return state_->host.size();
}

int Body::ShotsTaken() const
{
    Lock lock(Sim().mutex);
    return state_->shots;
}

int Body::FocusPosition() const
{
    Lock lock(Sim().mutex);
    return state_->focusPosition;
}

std::vector<LoggedCall> Body::Calls() const
{
    Lock lock(Sim().mutex);
    return state_->calls;
}

std::vector<LoggedCall> Body::Calls(Call call) const
{
    Lock lock(Sim().mutex);
    std::vector<LoggedCall> calls;
    std::copy_if(state_->calls.begin(), state_->calls.end(), std::back_inserter(calls),
                 [call](const LoggedCall& c) { return c.call == call; });
    return calls;
}

void Body::ClearCalls()
{
    Lock lock(Sim().mutex);
    state_->calls.clear();
}

Body Attach(BodyConfig config)
{
    Simulator& sim = Sim();
    Lock lock(sim.mutex);
    auto body = std::make_shared<BodyState>();
    body->number = sim.nextBodyNumber++;
    if (config.port.empty()) {
        char port[32];
        std::snprintf(port, sizeof port, "usb:001,%03d", body->number);
        config.port = port;
    }
    body->config = std::move(config);
    SetUpProperties(*body);
    sim.bodies.push_back(body);
    return Body(body);
}

void Reset()
{
    Simulator& sim = Sim();
    Lock lock(sim.mutex);
    DropAllObjects();
    for (auto& body : sim.bodies)
        body->attached = false;
    sim.bodies.clear();
    sim.nextBodyNumber = 1;
    sim.initialized = false;
    sim.defaultBodyChecked = false;
    sim.hook = nullptr;
    sim.faults.Clear();
}

void SetDeliveryHook(DeliveryHook hook)
{
    Simulator& sim = Sim();
    Lock lock(sim.mutex);
    sim.hook = std::move(hook);
}

size_t PumpEvents()
{
    Simulator& sim = Sim();
    std::deque<Task> round;
    {
        Lock lock(sim.mutex);
        round.swap(sim.queue);
    }
    for (Task& task : round)
        task();
    return round.size();
}

size_t PumpAllEvents()
{
    size_t ran = 0;
    for (int rounds = 0; rounds < 1000; ++rounds) {
        const size_t n = PumpEvents();
        if (n == 0)
            break;
        ran += n;
    }
    return ran;
}

void FailNext(Call call, EdsError code, int count)
{
    Simulator& sim = Sim();
    Lock lock(sim.mutex);
    sim.faults.Arm(call, code, count);
}

size_t LiveObjectCount()
{
    Simulator& sim = Sim();
    Lock lock(sim.mutex);
    return sim.live.size();
}

}  // namespace eds::sim
