// The Canon camera SDK calls, answered by the simulated bodies.
#include "edsdk/edsdk.h"

#include "edsdk/gphoto_backend.h"
#include "edsdk/sim_state.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace eds;
using namespace eds::sim;

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;
using Kind = EdsObject::Kind;

// The global part of every call: armed failures first, then the SDK must be started.
EdsError Begin(Call call)
{
    Simulator& sim = Sim();
    if (auto armed = sim.faults.Take(call))
        return *armed;
    return sim.initialized ? err::Ok : err::WrongMode;
}

// The body's part: its armed failures, then it must be plugged in (and in session).
EdsError Reach(Call call, BodyState& body, bool needSession)
{
    if (auto armed = body.faults.Take(call))
        return *armed;
    if (!body.attached)
        return err::DeviceNotFound;
    if (needSession && !body.session)
        return err::SessionNotOpen;
    return err::Ok;
}

// The start of a call on a camera: Begin, a live camera object, then Reach.
EdsError EnterCamera(Call call, EdsBaseRef ref, bool needSession, CameraObject*& camera)
{
    if (const EdsError e = Begin(call))
        return e;
    camera = As<CameraObject>(ref, Kind::Camera);
    if (!camera)
        return err::HandleError;
    return Reach(call, *camera->body, needSession);
}

EdsError EnterItem(Call call, EdsBaseRef ref, ItemObject*& item)
{
    if (const EdsError e = Begin(call))
        return e;
    item = As<ItemObject>(ref, Kind::Item);
    if (!item)
        return err::HandleError;
    return Reach(call, *item->body, false);
}

void CopyText(char* target, size_t size, const std::string& text)
{
    std::strncpy(target, text.c_str(), size - 1);
    target[size - 1] = '\0';
}

std::vector<int32_t> Words(const void* data, uint32_t size)
{
    std::vector<int32_t> words(size / sizeof(int32_t));
    std::memcpy(words.data(), data, words.size() * sizeof(int32_t));
    return words;
}

// The bytes of a property of a live-view frame.
EdsError EvfProperty(const EvfImageObject& image, uint32_t id, std::vector<int32_t>& words)
{
    if (!image.filled)
        return err::PropertyUnavailable;
    switch (id) {
    case prop::EvfCoordinateSystem:
        words = {image.coordinates.width, image.coordinates.height};
        return err::Ok;
    case prop::EvfZoomRect:
        words = {image.zoomRect.x, image.zoomRect.y, image.zoomRect.width, image.zoomRect.height};
        return err::Ok;
    case prop::EvfRollPitch:
        if (!image.level)
            return err::PropertyUnavailable;
        words = {image.level->status, image.level->roll, image.level->pitch, image.level->reserved};
        return err::Ok;
    default:
        return err::PropertyUnavailable;
    }
}

EdsDataType EvfType(uint32_t id)
{
    return id == prop::EvfCoordinateSystem ? EdsDataType::Size
           : id == prop::EvfZoomRect      ? EdsDataType::Rect
                                          : EdsDataType::Int32Array;
}

// Looks up a property of a camera or a frame: its type, size and (unless focus) its words.
EdsError LookUp(Call call, EdsBaseRef ref, uint32_t id, EdsDataType& type, uint32_t& size,
                std::vector<int32_t>& words, BodyState*& body)
{
    body = nullptr;
    if (auto* image = As<EvfImageObject>(ref, Kind::EvfImage)) {
        const EdsError e = EvfProperty(*image, id, words);
        type = EvfType(id);
        size = static_cast<uint32_t>(words.size() * sizeof(int32_t));
        return e;
    }
    auto* camera = As<CameraObject>(ref, Kind::Camera);
    if (!camera)
        return err::HandleError;
    body = camera->body.get();
    if (const EdsError e = Reach(call, *body, true))
        return e;
    const Property* property = FindProperty(*body, id);
    if (!property)
        return err::PropertyUnavailable;
    type = property->type;
    size = ByteSize(*property);
    words = property->data;
    return err::Ok;
}

}  // namespace

EdsError EdsInitializeSDK()
{
    Simulator& sim = Sim();
    Lock lock(sim.mutex);
    if (auto armed = sim.faults.Take(Call::InitializeSDK))
        return *armed;
    sim.initialized = true;
    gp::Start();
    if (!sim.defaultBodyChecked) {
        sim.defaultBodyChecked = true;
        const char* simulate = std::getenv(kSimulateVariable);
        if (simulate && *simulate && std::strcmp(simulate, "0") != 0 && sim.bodies.empty())
            Attach();
    }
    return err::Ok;
}

EdsError EdsTerminateSDK()
{
    gp::Stop();
    Simulator& sim = Sim();
    Lock lock(sim.mutex);
    if (const EdsError e = Begin(Call::TerminateSDK))
        return e;
    DropAllObjects();
    for (auto& body : sim.bodies) {
        body->session = false;
        body->lockDepth = 0;
    }
    sim.initialized = false;
    return err::Ok;
}

EdsError EdsGetCameraList(EdsCameraListRef* list)
{
    Simulator& sim = Sim();
    Lock lock(sim.mutex);
    if (const EdsError e = Begin(Call::GetCameraList))
        return e;
    if (!list)
        return err::PointerError;
    auto* cameras = NewObject<CameraListObject>();
    gp::ListCameras(cameras->cameras);
    for (auto& body : sim.bodies) {
        CameraObject* camera = CameraOf(body);
        Retain(camera);
        cameras->cameras.push_back(camera);
    }
    *list = cameras;
    return err::Ok;
}

EdsError EdsGetChildCount(EdsBaseRef parent, uint32_t* count)
{
    if (gp::Owns(parent))
        return gp::GetChildCount(parent, count);
    Lock lock(Sim().mutex);
    if (const EdsError e = Begin(Call::GetChildCount))
        return e;
    if (!count)
        return err::PointerError;
    if (auto* list = As<CameraListObject>(parent, Kind::CameraList)) {
        *count = static_cast<uint32_t>(list->cameras.size());
        return err::Ok;
    }
    auto* camera = As<CameraObject>(parent, Kind::Camera);
    if (!camera)
        return err::HandleError;
    if (const EdsError e = Reach(Call::GetChildCount, *camera->body, true))
        return e;
    *count = static_cast<uint32_t>(camera->body->config.volumes.size());
    return err::Ok;
}

EdsError EdsGetChildAtIndex(EdsBaseRef parent, int32_t index, EdsBaseRef* child)
{
    if (gp::Owns(parent))
        return gp::GetChildAtIndex(parent, index, child);
    Lock lock(Sim().mutex);
    if (const EdsError e = Begin(Call::GetChildAtIndex))
        return e;
    if (!child)
        return err::PointerError;
    if (auto* list = As<CameraListObject>(parent, Kind::CameraList)) {
        if (index < 0 || static_cast<size_t>(index) >= list->cameras.size())
            return err::IndexError;
        EdsObject* camera = list->cameras[static_cast<size_t>(index)];
        Retain(camera);
        *child = camera;
        return err::Ok;
    }
    auto* camera = As<CameraObject>(parent, Kind::Camera);
    if (!camera)
        return err::HandleError;
    if (const EdsError e = Reach(Call::GetChildAtIndex, *camera->body, true))
        return e;
    if (index < 0 || static_cast<size_t>(index) >= camera->body->config.volumes.size())
        return err::IndexError;
    *child = NewObject<VolumeObject>(camera->body, static_cast<size_t>(index));
    return err::Ok;
}

EdsError EdsGetDeviceInfo(EdsCameraRef ref, EdsDeviceInfo* info)
{
    if (gp::Owns(ref))
        return gp::GetDeviceInfo(ref, info);
    Lock lock(Sim().mutex);
    CameraObject* camera = nullptr;
    if (const EdsError e = EnterCamera(Call::GetDeviceInfo, ref, false, camera))
        return e;
    if (!info)
        return err::PointerError;
    CopyText(info->portName, sizeof info->portName, camera->body->config.port);
    CopyText(info->deviceDescription, sizeof info->deviceDescription, camera->body->config.model);
    return err::Ok;
}

EdsError EdsGetVolumeInfo(EdsVolumeRef ref, EdsVolumeInfo* info)
{
    if (gp::Owns(ref))
        return gp::GetVolumeInfo(ref, info);
    Lock lock(Sim().mutex);
    if (const EdsError e = Begin(Call::GetVolumeInfo))
        return e;
    auto* volume = As<VolumeObject>(ref, Kind::Volume);
    if (!volume)
        return err::HandleError;
    if (const EdsError e = Reach(Call::GetVolumeInfo, *volume->body, true))
        return e;
    if (!info)
        return err::PointerError;
    const Volume& v = volume->body->config.volumes.at(volume->index);
    info->storageType = v.storageType;
    info->capacityBytes = v.storageType ? v.capacityBytes : 0;
    info->freeBytes = v.storageType ? v.freeBytes : 0;
    CopyText(info->label, sizeof info->label, v.label);
    return err::Ok;
}

EdsError EdsOpenSession(EdsCameraRef ref)
{
    if (gp::Owns(ref))
        return gp::OpenSession(ref);
    Lock lock(Sim().mutex);
    CameraObject* camera = nullptr;
    if (const EdsError e = EnterCamera(Call::OpenSession, ref, false, camera))
        return e;
    BodyState& body = *camera->body;
    Log(body, Call::OpenSession);
    if (body.session)
        return err::SessionAlreadyOpen;
    body.session = true;
    return err::Ok;
}

EdsError EdsCloseSession(EdsCameraRef ref)
{
    if (gp::Owns(ref))
        return gp::CloseSession(ref);
    Lock lock(Sim().mutex);
    CameraObject* camera = nullptr;
    if (const EdsError e = EnterCamera(Call::CloseSession, ref, true, camera))
        return e;
    BodyState& body = *camera->body;
    Log(body, Call::CloseSession);
    body.session = false;
    body.lockDepth = 0;
    body.capacityAnnounced = false;
    body.properties[prop::LiveViewOutput].data = {value::LiveViewOff};
    return err::Ok;
}

EdsError EdsGetPropertySize(EdsBaseRef ref, uint32_t propertyId, int32_t, EdsDataType* type, uint32_t* size)
{
    if (gp::Owns(ref))
        return gp::GetPropertySize(ref, propertyId, type, size);
    Lock lock(Sim().mutex);
    if (const EdsError e = Begin(Call::GetPropertySize))
        return e;
    EdsDataType t = EdsDataType::Unknown;
    uint32_t n = 0;
    std::vector<int32_t> words;
    BodyState* body = nullptr;
    if (const EdsError e = LookUp(Call::GetPropertySize, ref, propertyId, t, n, words, body))
        return e;
    if (!type || !size)
        return err::PointerError;
    *type = t;
    *size = n;
    return err::Ok;
}

EdsError EdsGetPropertyData(EdsBaseRef ref, uint32_t propertyId, int32_t, uint32_t size, void* data)
{
    if (gp::Owns(ref))
        return gp::GetPropertyData(ref, propertyId, size, data);
    Lock lock(Sim().mutex);
    if (const EdsError e = Begin(Call::GetPropertyData))
        return e;
    EdsDataType type = EdsDataType::Unknown;
    uint32_t n = 0;
    std::vector<int32_t> words;
    BodyState* body = nullptr;
    if (const EdsError e = LookUp(Call::GetPropertyData, ref, propertyId, type, n, words, body))
        return e;
    if (!data)
        return err::PointerError;
    if (size < n)
        return err::LengthError;
    if (type == EdsDataType::FocusInfo)
        std::memcpy(data, &body->focus, sizeof body->focus);
    else
        std::memcpy(data, words.data(), n);
    return err::Ok;
}

EdsError EdsSetPropertyData(EdsBaseRef ref, uint32_t propertyId, int32_t param, uint32_t size, const void* data)
{
    if (gp::Owns(ref))
        return gp::SetPropertyData(ref, propertyId, size, data);
    Lock lock(Sim().mutex);
    CameraObject* camera = nullptr;
    if (const EdsError e = EnterCamera(Call::SetPropertyData, ref, false, camera))
        return e;
    BodyState& body = *camera->body;
    if (!data)
        return err::PointerError;
    if (size == 0 || size % sizeof(int32_t) != 0)
        return err::LengthError;
    const std::vector<int32_t> words = Words(data, size);
    Log(body, Call::SetPropertyData, propertyId, param, words);
    return WriteProperty(body, propertyId, param, words);
}

EdsError EdsGetPropertyDesc(EdsBaseRef ref, uint32_t propertyId, EdsPropertyDesc* desc)
{
    if (gp::Owns(ref))
        return gp::GetPropertyDesc(ref, propertyId, desc);
    Lock lock(Sim().mutex);
    CameraObject* camera = nullptr;
    if (const EdsError e = EnterCamera(Call::GetPropertyDesc, ref, true, camera))
        return e;
    BodyState& body = *camera->body;
    if (!desc)
        return err::PointerError;
    const Property* property = FindProperty(body, propertyId);
    if (!property)
        return err::PropertyUnavailable;
    const size_t count = std::min<size_t>(property->allowed.size(), kEdsMaxPropertyValues);
    desc->count = static_cast<int32_t>(count);
    std::copy_n(property->allowed.begin(), count, desc->codes);
    return err::Ok;
}

EdsError EdsSendCommand(EdsCameraRef ref, uint32_t command, int32_t param)
{
    if (gp::Owns(ref))
        return gp::SendCommand(ref, command, param);
    Lock lock(Sim().mutex);
    CameraObject* camera = nullptr;
    if (const EdsError e = EnterCamera(Call::SendCommand, ref, true, camera))
        return e;
    BodyState& body = *camera->body;
    Log(body, Call::SendCommand, command, param);
    return SendCommand(body, command, param);
}

EdsError EdsSendStatusCommand(EdsCameraRef ref, uint32_t command, int32_t param)
{
    if (gp::Owns(ref))
        return gp::SendStatusCommand(ref, command);
    Lock lock(Sim().mutex);
    CameraObject* camera = nullptr;
    if (const EdsError e = EnterCamera(Call::SendStatusCommand, ref, true, camera))
        return e;
    BodyState& body = *camera->body;
    Log(body, Call::SendStatusCommand, command, param);
    if (command == cmd::LockControls) {
        ++body.lockDepth;
        return err::Ok;
    }
    if (command == cmd::UnlockControls) {
        if (body.lockDepth == 0)
            return err::UnlockFailed;
        --body.lockDepth;
        return err::Ok;
    }
    return err::InvalidParameter;
}

EdsError EdsSetCapacity(EdsCameraRef ref, EdsCapacity capacity)
{
    if (gp::Owns(ref))
        return gp::SetCapacity(ref);
    Lock lock(Sim().mutex);
    CameraObject* camera = nullptr;
    if (const EdsError e = EnterCamera(Call::SetCapacity, ref, true, camera))
        return e;
    BodyState& body = *camera->body;
    Log(body, Call::SetCapacity, 0, 0, {capacity.freeClusters, capacity.bytesPerSector, capacity.reset});
    if (capacity.bytesPerSector <= 0 || capacity.freeClusters < 0)
        return err::InvalidParameter;
    body.capacityAnnounced = true;
    return err::Ok;
}

EdsError EdsGetDirectoryItemInfo(EdsDirectoryItemRef ref, EdsDirectoryItemInfo* info)
{
    if (gp::Owns(ref))
        return gp::GetDirectoryItemInfo(ref, info);
    Lock lock(Sim().mutex);
    ItemObject* item = nullptr;
    if (const EdsError e = EnterItem(Call::GetDirectoryItemInfo, ref, item))
        return e;
    if (item->item->gone)
        return err::HandleError;
    if (!info)
        return err::PointerError;
    info->size = item->item->bytes.size();
    info->format = item->item->format;
    CopyText(info->fileName, sizeof info->fileName, item->item->name);
    return err::Ok;
}

EdsError EdsDownload(EdsDirectoryItemRef ref, uint64_t size, EdsStreamRef streamRef)
{
    if (gp::Owns(ref))
        return gp::Download(ref, size, streamRef);
    Lock lock(Sim().mutex);
    if (const EdsError e = Begin(Call::Download))
        return e;
    auto* item = As<ItemObject>(ref, Kind::Item);
    auto* stream = As<StreamObject>(streamRef, Kind::Stream);
    if (!item || !stream)
        return err::HandleError;
    BodyState& body = *item->body;
    if (const EdsError e = Reach(Call::Download, body, false))
        return e;
    Log(body, Call::Download, 0, 0, {static_cast<int32_t>(size)});
    const std::vector<uint8_t>& bytes = item->item->bytes;
    if (item->item->gone)
        return err::HandleError;
    if (size > bytes.size())
        return err::LengthError;
    if (body.vanishDuringDownload) {
        body.vanishDuringDownload = false;
        stream->bytes.insert(stream->bytes.end(), bytes.begin(), bytes.begin() + static_cast<long>(size / 2));
        Unplug(body);
        return err::PortDisconnected;
    }
    stream->bytes.insert(stream->bytes.end(), bytes.begin(), bytes.begin() + static_cast<long>(size));
    return err::Ok;
}

EdsError EdsDownloadComplete(EdsDirectoryItemRef ref)
{
    if (gp::Owns(ref))
        return gp::DownloadComplete(ref);
    Lock lock(Sim().mutex);
    ItemObject* item = nullptr;
    if (const EdsError e = EnterItem(Call::DownloadComplete, ref, item))
        return e;
    BodyState& body = *item->body;
    Log(body, Call::DownloadComplete);
    body.host.erase(std::remove(body.host.begin(), body.host.end(), item->item), body.host.end());
    return err::Ok;
}

EdsError EdsDeleteDirectoryItem(EdsDirectoryItemRef ref)
{
    if (gp::Owns(ref))
        return gp::DeleteDirectoryItem(ref);
    Lock lock(Sim().mutex);
    ItemObject* item = nullptr;
    if (const EdsError e = EnterItem(Call::DeleteDirectoryItem, ref, item))
        return e;
    BodyState& body = *item->body;
    Log(body, Call::DeleteDirectoryItem);
    if (item->item->gone)
        return err::HandleError;
    item->item->gone = true;
    body.host.erase(std::remove(body.host.begin(), body.host.end(), item->item), body.host.end());
    auto onCard = std::find(body.card.begin(), body.card.end(), item->item);
    if (onCard != body.card.end()) {
        body.UseCard(-static_cast<int64_t>(item->item->bytes.size()));
        body.card.erase(onCard);
    }
    return err::Ok;
}

EdsError EdsCreateMemoryStream(uint64_t size, EdsStreamRef* stream)
{
    Lock lock(Sim().mutex);
    if (const EdsError e = Begin(Call::CreateMemoryStream))
        return e;
    if (!stream)
        return err::PointerError;
    auto* created = NewObject<StreamObject>();
    created->bytes.reserve(static_cast<size_t>(std::min<uint64_t>(size, uint64_t(64) << 20)));
    *stream = created;
    return err::Ok;
}

EdsError EdsGetPointer(EdsStreamRef ref, void** pointer)
{
    Lock lock(Sim().mutex);
    if (const EdsError e = Begin(Call::GetPointer))
        return e;
    auto* stream = As<StreamObject>(ref, Kind::Stream);
    if (!stream)
        return err::HandleError;
    if (!pointer)
        return err::PointerError;
    *pointer = stream->bytes.data();
    return err::Ok;
}

EdsError EdsGetLength(EdsStreamRef ref, uint64_t* length)
{
    Lock lock(Sim().mutex);
    if (const EdsError e = Begin(Call::GetLength))
        return e;
    auto* stream = As<StreamObject>(ref, Kind::Stream);
    if (!stream)
        return err::HandleError;
    if (!length)
        return err::PointerError;
    *length = stream->bytes.size();
    return err::Ok;
}

EdsError EdsCreateEvfImageRef(EdsStreamRef ref, EdsEvfImageRef* image)
{
    Lock lock(Sim().mutex);
    if (const EdsError e = Begin(Call::CreateEvfImageRef))
        return e;
    auto* stream = As<StreamObject>(ref, Kind::Stream);
    if (!stream)
        return err::HandleError;
    if (!image)
        return err::PointerError;
    Retain(stream);
    *image = NewObject<EvfImageObject>(stream);
    return err::Ok;
}

EdsError EdsDownloadEvfImage(EdsCameraRef ref, EdsEvfImageRef imageRef)
{
    if (gp::Owns(ref))
        return gp::DownloadEvfImage(ref, imageRef);
    Lock lock(Sim().mutex);
    if (const EdsError e = Begin(Call::DownloadEvfImage))
        return e;
    auto* camera = As<CameraObject>(ref, Kind::Camera);
    auto* image = As<EvfImageObject>(imageRef, Kind::EvfImage);
    if (!camera || !image)
        return err::HandleError;
    BodyState& body = *camera->body;
    if (const EdsError e = Reach(Call::DownloadEvfImage, body, true))
        return e;
    if (ValueOf(body, prop::LiveViewOutput) != value::LiveViewToComputer)
        return err::LiveViewNotReady;
    FillEvfImage(body, *image);
    return err::Ok;
}

namespace {

template <typename Handler>
EdsError Register(Call call, EdsCameraRef ref, uint32_t event, Handler handler, void* context,
                  Registration<Handler> CameraObject::*slot)
{
    Lock lock(Sim().mutex);
    CameraObject* camera = nullptr;
    const EdsError e = EnterCamera(call, ref, false, camera);
    // Taking a handler away always works while the reference is alive.
    if (e != err::Ok && !(handler == nullptr && camera))
        return e;
    Log(*camera->body, call, event);
    camera->*slot = Registration<Handler>{event, handler, context};
    return err::Ok;
}

}  // namespace

EdsError EdsSetCameraStateEventHandler(EdsCameraRef camera, uint32_t event, EdsStateEventHandler handler,
                                       void* context)
{
    if (gp::Owns(camera))
        return gp::SetStateHandler(camera, event, handler, context);
    return Register(Call::SetCameraStateEventHandler, camera, event, handler, context, &CameraObject::state);
}

EdsError EdsSetObjectEventHandler(EdsCameraRef camera, uint32_t event, EdsObjectEventHandler handler,
                                  void* context)
{
    if (gp::Owns(camera))
        return gp::SetObjectHandler(camera, event, handler, context);
    return Register(Call::SetObjectEventHandler, camera, event, handler, context, &CameraObject::object);
}

EdsError EdsSetPropertyEventHandler(EdsCameraRef camera, uint32_t event, EdsPropertyEventHandler handler,
                                    void* context)
{
    if (gp::Owns(camera))
        return gp::SetPropertyHandler(camera, event, handler, context);
    return Register(Call::SetPropertyEventHandler, camera, event, handler, context, &CameraObject::property);
}

EdsError EdsRelease(EdsBaseRef ref)
{
    Simulator& sim = Sim();
    Lock lock(sim.mutex);
    if (auto armed = sim.faults.Take(Call::Release))
        return *armed;
    if (!ref || !sim.live.count(ref))
        return err::HandleError;
    ReleaseObject(ref);
    return err::Ok;
}
