// The simulated camera module's entry point: opens and closes objects, answers capability
// calls and runs captures and transfers across asynchronous passes.
#include "maid/maid.h"

#include "module/module_exposure.h"
#include "module/module_state.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

using namespace maid;

namespace maidsim {

namespace {

void Complete(const Call& call, int32_t result)
{
    if (call.completion)
        call.completion(call.object, call.command, call.param, call.dataType, call.data, call.reference, result);
}

bool IsCapabilityCommand(uint32_t command)
{
    return command == cmd::CapStart || command == cmd::CapSet || command == cmd::CapGet ||
           command == cmd::CapGetArray;
}

std::optional<int32_t> TakeFault(uint32_t command, uint32_t param)
{
    Module& m = State();
    for (auto it = m.faults.begin(); it != m.faults.end(); ++it) {
        const bool capabilityMatches = !IsCapabilityCommand(command) || it->capability == maid::sim::kAnyCapability ||
                                       it->capability == param;
        if (it->command == command && capabilityMatches) {
            const int32_t result = it->result;
            m.faults.erase(it);
            return result;
        }
    }
    return std::nullopt;
}

void Finish(uint64_t workId, int32_t result)
{
    Module& m = State();
    auto found = m.work.find(workId);
    if (found == m.work.end())
        return;
    const Call call = found->second.call;
    m.work.erase(found);
    Complete(call, result);
}

uint64_t StartWork(Work work)
{
    Module& m = State();
    const uint64_t id = m.nextWork++;
    m.work[id] = work;
    return id;
}

// Closes an object and everything opened below it; their outstanding work ends as aborted.
void CloseTree(uint64_t ref)
{
    Module& m = State();
    std::vector<uint64_t> closing{ref};
    for (size_t i = 0; i < closing.size(); ++i) {
        for (const auto& [r, node] : m.nodes) {
            if (node.parent == closing[i])
                closing.push_back(r);
        }
    }
    for (uint64_t r : closing) {
        Node& node = m.nodes.at(r);
        if (node.type == object::Item) {
            if (Camera* camera = CameraOfNode(node))
                camera->waiting.erase(node.shotId);
        }
        if (Camera* camera = CameraOfNode(node); camera && camera->recordingNode == r)
            camera->recordingNode = 0;
    }
    for (uint64_t r : closing)
        m.nodes.erase(r);
    m.events.erase(std::remove_if(m.events.begin(), m.events.end(),
                                  [&](const Event& e) {
                                      return std::find(closing.begin(), closing.end(), e.node) != closing.end();
                                  }),
                   m.events.end());
    std::vector<uint64_t> aborted;
    for (const auto& [id, work] : m.work) {
        if (std::find(closing.begin(), closing.end(), work.node) != closing.end())
            aborted.push_back(id);
    }
    for (uint64_t id : aborted)
        Finish(id, result::Aborted);
}

int32_t Open(const Call& call)
{
    Module& m = State();
    if (call.dataType != type::ObjectPtr || !call.data)
        return result::UnexpectedDataType;
    auto* child = reinterpret_cast<MaidObject*>(call.data);
    Node node;
    node.id = call.param;
    if (!call.object) {
        node.type = object::Module;
    } else {
        Node* parent = FindNode(call.object->moduleRef);
        if (!parent)
            return result::ZombieObject;
        node.parent = parent->ref;
        node.cameraId = parent->cameraId;
        switch (parent->type) {
        case object::Module: {
            Camera* camera = FindCamera(call.param);
            if (!camera || !camera->attached)
                return result::CameraNotFound;
            node.type = object::Source;
            node.cameraId = call.param;
            break;
        }
        case object::Source: {
            Camera* camera = CameraOfNode(*parent);
            if (!camera || !camera->attached)
                return result::CameraNotFound;
            if (!camera->waiting.count(call.param))
                return result::NotSupported;
            node.type = object::Item;
            node.shotId = call.param;
            break;
        }
        case object::Item: {
            const Shot* shot = ShotOfNode(*parent);
            if (!shot)
                return result::CameraNotFound;
            if (call.param != (shot->video ? datatypes::Video : datatypes::Image))
                return result::NotSupported;
            node.type = object::Data;
            node.shotId = parent->shotId;
            break;
        }
        default:
            return result::NotSupported;
        }
    }
    node.ref = m.nextRef++;
    m.nodes[node.ref] = node;
    child->type = node.type;
    child->id = node.id;
    child->moduleRef = node.ref;
    return result::Ok;
}

int32_t EnumChildren(Node& node)
{
    Module& m = State();
    auto report = [&](uint32_t id) { m.events.push_back(Event{node.ref, event::AddChild, static_cast<intptr_t>(id)}); };
    if (node.type == object::Module) {
        for (const auto& [id, camera] : m.cameras) {
            if (camera->attached) {
                node.announced.insert(id);
                report(id);
            }
        }
    } else if (node.type == object::Source) {
        for (const auto& [id, shot] : CameraOfNode(node)->waiting)
            report(id);
    } else if (node.type == object::Item) {
        if (const Shot* shot = ShotOfNode(node))
            report(shot->video ? datatypes::Video : datatypes::Image);
    }
    return result::Ok;
}

int32_t GetCapability(Node& node, Camera* camera, const CapDef& def, uint32_t dataType, intptr_t data)
{
    const Shot* shot = ShotOfNode(node);
    if (!data || ((node.type == object::Item || node.type == object::Data) && !shot))
        return result::UnexpectedError;
    auto expect = [dataType](uint32_t wanted) { return dataType == wanted; };
    switch (def.type) {
    case captype::Unsigned:
        if (!expect(type::UnsignedPtr))
            return result::UnexpectedDataType;
        *reinterpret_cast<uint32_t*>(data) = def.id == cap::DataTypes
                                                 ? (shot->video ? datatypes::Video : datatypes::Image)
                                                 : camera->unsignedValues.at(def.id);
        return result::Ok;
    case captype::Integer:
        if (!expect(type::IntegerPtr))
            return result::UnexpectedDataType;
        *reinterpret_cast<int32_t*>(data) = camera->integers.at(def.id);
        return result::Ok;
    case captype::String: {
        if (!expect(type::StringPtr))
            return result::UnexpectedDataType;
        std::string text = State().name;
        if (node.type == object::Source)
            text = camera->config.name;
        else if (shot)
            text = shot->fileName;
        auto* target = reinterpret_cast<MaidString*>(data);
        std::strncpy(target->text, text.c_str(), sizeof target->text - 1);
        target->text[sizeof target->text - 1] = '\0';
        return result::Ok;
    }
    case captype::Enum: {
        if (!expect(type::EnumPtr))
            return result::UnexpectedDataType;
        const Enum& e = camera->enums.at(def.id);
        auto* target = reinterpret_cast<MaidEnum*>(data);
        target->type = e.type;
        target->count = e.Count();
        target->value = e.current;
        target->defaultValue = 0;
        target->bytesPerElement = e.BytesPerElement();
        return result::Ok;
    }
    case captype::Range:
        if (!expect(type::RangePtr))
            return result::UnexpectedDataType;
        *reinterpret_cast<MaidRange*>(data) = camera->ranges.at(def.id);
        return result::Ok;
    case captype::Point:
        if (!expect(type::PointPtr))
            return result::UnexpectedDataType;
        *reinterpret_cast<MaidPoint*>(data) = camera->zoomCentre;
        return result::Ok;
    case captype::Array: {
        if (!expect(type::ArrayPtr))
            return result::UnexpectedDataType;
        camera->frame = MakeFrame(*camera);
        auto* target = reinterpret_cast<MaidArray*>(data);
        target->type = 0;
        target->count = static_cast<uint32_t>(camera->frame.size());
        target->bytesPerElement = 1;
        return result::Ok;
    }
    case captype::Generic: {
        if (!expect(type::GenericPtr))
            return result::UnexpectedDataType;
        auto* target = reinterpret_cast<MaidMovieTransfer*>(data);
        target->totalLength = shot->bytes.size();
        return result::Ok;
    }
    default:
        return result::NotSupported;
    }
}

int32_t GetCapabilityArray(Node& node, Camera* camera, const CapDef& def, uint32_t dataType, intptr_t data)
{
    if (!data || (def.type == captype::Generic && !ShotOfNode(node)))
        return result::UnexpectedError;
    switch (def.type) {
    case captype::Enum: {
        if (dataType != type::EnumPtr)
            return result::UnexpectedDataType;
        auto* target = reinterpret_cast<MaidEnum*>(data);
        const Enum& e = camera->enums.at(def.id);
        const std::vector<uint8_t> elements = e.Elements();
        if (!target->data || target->bytesPerElement != e.BytesPerElement() ||
            size_t(target->count) * target->bytesPerElement < elements.size())
            return result::BufferSize;
        std::memcpy(target->data, elements.data(), elements.size());
        return result::Ok;
    }
    case captype::Array: {
        if (dataType != type::ArrayPtr)
            return result::UnexpectedDataType;
        auto* target = reinterpret_cast<MaidArray*>(data);
        if (!target->data || size_t(target->count) * target->bytesPerElement < camera->frame.size())
            return result::BufferSize;
        std::memcpy(target->data, camera->frame.data(), camera->frame.size());
        return result::Ok;
    }
    case captype::Generic: {
        if (dataType != type::GenericPtr)
            return result::UnexpectedDataType;
        auto* transfer = reinterpret_cast<MaidMovieTransfer*>(data);
        const std::vector<uint8_t>& bytes = ShotOfNode(node)->bytes;
        if (transfer->mode != 2 || !transfer->buffer || transfer->bufferSize == 0)
            return result::UnexpectedError;
        if (transfer->offset >= bytes.size())
            return result::ValueOutOfBounds;
        const size_t length = std::min<size_t>(transfer->bufferSize, bytes.size() - transfer->offset);
        std::memcpy(transfer->buffer, bytes.data() + transfer->offset, length);
        transfer->blockLength = static_cast<uint32_t>(length);
        return result::Ok;
    }
    default:
        return result::NotSupported;
    }
}

int32_t SetUnsigned(Node& node, Camera& camera, uint32_t capability, uint32_t value)
{
    auto& u = camera.unsignedValues;
    switch (capability) {
    case cap::LiveViewStatus:
        if (value == 1 && u[cap::LiveViewProhibited] != 0)
            return result::CaptureDisabled;
        if (value > 1)
            return result::ValueOutOfBounds;
        if (u[cap::LiveViewStatus] != value) {
            u[cap::LiveViewStatus] = value;
            if (value == 0)
                camera.enums.at(cap::LiveViewZoomRate).current = 0;
            NotifySources(camera.id, event::CapChange, cap::LiveViewStatus);
        }
        return result::Ok;
    case cap::FocusDriveDirection: {
        if (!camera.LiveView())
            return result::NotLiveView;
        if (value > 1)
            return result::ValueOutOfBounds;
        const int amount = static_cast<int>(camera.ranges.at(cap::FocusDriveAmount).valueIndex);
        const int target = camera.focusPosition + (value == 1 ? amount : -amount);
        const int reached = std::clamp(target, 0, 10000);
        const bool atEnd = reached == camera.focusPosition && amount != 0;
        camera.focusPosition = reached;
        u[capability] = value;
        return atEnd ? result::FocusDriveEnd : result::Ok;
    }
    case cap::Autofocus:
        if (value == 0) {
            if (u[cap::Autofocus] == 18)
                return result::Ok;
            u[cap::AutofocusStatus] = 1;
            Work work;
            work.kind = Work::Kind::Autofocus;
            work.node = node.ref;
            work.cameraId = camera.id;
            work.passes = 1;
            StartWork(work);
        } else if (value != 1) {
            return result::ValueOutOfBounds;
        }
        if (u[cap::Autofocus] != 18)
            u[cap::Autofocus] = value;
        return result::Ok;
    case cap::MovieRecording:
        if (value == 1) {
            if (!camera.LiveView())
                return result::NotLiveView;
            if (u[cap::MovieCardStatus] == 1)
                return result::NoMedia;
            if (u[cap::MovieCardStatus] != 0)
                return result::MediaFull;
            camera.recordingNode = node.ref;
            if (camera.config.recordMovies)
                camera.recorder = std::make_unique<simbody::MovieRecorder>(ExposureOf(camera), camera.config.movieWidth,
                                                                           camera.config.movieHeight);
        } else if (value == 0) {
            if (camera.recordingNode) {
                const Shot movie = MakeMovie(camera);
                State().events.push_back(Event{camera.recordingNode, event::AddChild, static_cast<intptr_t>(movie.id)});
                camera.recordingNode = 0;
            }
        } else {
            return result::ValueOutOfBounds;
        }
        u[capability] = value;
        return result::Ok;
    default:
        u[capability] = value;
        return result::Ok;
    }
}

int32_t SetCapability(Node& node, Camera* camera, const CapDef& def, uint32_t dataType, intptr_t data)
{
    switch (def.type) {
    case captype::Callback: {
        if (dataType != type::CallbackPtr)
            return result::UnexpectedDataType;
        if (!data)
            return result::UnexpectedError;
        const MaidCallback callback = *reinterpret_cast<const MaidCallback*>(data);
        (def.id == cap::EventProc ? node.eventProc : node.dataProc) = callback;
        return result::Ok;
    }
    case captype::Unsigned:
        if (dataType != type::Unsigned)
            return result::UnexpectedDataType;
        return SetUnsigned(node, *camera, def.id, static_cast<uint32_t>(data));
    case captype::Enum: {
        if (dataType != type::EnumPtr)
            return result::UnexpectedDataType;
        if (!data)
            return result::UnexpectedError;
        Enum& e = camera->enums.at(def.id);
        const uint32_t index = reinterpret_cast<const MaidEnum*>(data)->value;
        if (index >= e.Choices())
            return result::ValueOutOfBounds;
        e.current = index;
        if (def.id == cap::LiveViewZoomRate)
            PlaceZoomCentre(*camera, camera->zoomCentre.x, camera->zoomCentre.y);
        return result::Ok;
    }
    case captype::Range: {
        if (dataType != type::RangePtr)
            return result::UnexpectedDataType;
        if (!data)
            return result::UnexpectedError;
        MaidRange& range = camera->ranges.at(def.id);
        const MaidRange& given = *reinterpret_cast<const MaidRange*>(data);
        if (range.steps != 0) {
            if (given.valueIndex >= range.steps)
                return result::ValueOutOfBounds;
            range.valueIndex = given.valueIndex;
        } else {
            if (given.value < range.lower || given.value > range.upper)
                return result::ValueOutOfBounds;
            range.value = given.value;
        }
        return result::Ok;
    }
    case captype::Point: {
        if (dataType != type::PointPtr)
            return result::UnexpectedDataType;
        if (!data)
            return result::UnexpectedError;
        const MaidPoint& point = *reinterpret_cast<const MaidPoint*>(data);
        PlaceZoomCentre(*camera, point.x, point.y);
        return result::Ok;
    }
    default:
        return result::NotSupported;
    }
}

// Starts a capture or a transfer; its completion comes in a later asynchronous pass.
int32_t StartCapability(Node& node, Camera* camera, const CapDef& def, const Call& call, bool& deferred)
{
    Work work;
    work.node = node.ref;
    work.cameraId = camera->id;
    work.call = call;
    if (def.id == cap::Acquire) {
        if (!node.dataProc.proc)
            return result::NoDataProc;
        work.kind = Work::Kind::Acquire;
        StartWork(work);
        deferred = true;
        return result::Pending;
    }
    if (camera->recordingNode)
        return result::CaptureDisabled;
    const int32_t answer = camera->config.captureStartAnswer;
    if (answer != result::Pending && (answer < result::CapturePendingFirst || answer > result::CapturePendingLast))
        return answer;
    work.kind = Work::Kind::Capture;
    work.passes = std::max(1, camera->config.captureLatency);
    if (def.id == cap::CaptureWithAutofocus)
        camera->unsignedValues[cap::AutofocusStatus] = 2;
    StartWork(work);
    deferred = true;
    return answer;
}

int32_t Capability(Node& node, const Call& call, bool& deferred)
{
    Camera* camera = CameraOfNode(node);
    if (node.cameraId && (!camera || !camera->attached))
        return result::CameraNotFound;
    switch (call.command) {
    case cmd::CapCount: {
        if (call.dataType != type::UnsignedPtr || !call.data)
            return result::UnexpectedDataType;
        *reinterpret_cast<uint32_t*>(call.data) = static_cast<uint32_t>(CapsOf(node).size());
        return result::Ok;
    }
    case cmd::CapInfo: {
        if (call.dataType != type::CapInfoPtr || !call.data)
            return result::UnexpectedDataType;
        const std::vector<CapDef> caps = CapsOf(node);
        if (call.param < caps.size())
            return result::BufferSize;
        auto* infos = reinterpret_cast<MaidCapInfo*>(call.data);
        for (size_t i = 0; i < caps.size(); ++i) {
            infos[i] = MaidCapInfo{};
            infos[i].id = caps[i].id;
            infos[i].type = caps[i].type;
            infos[i].visibility = 1;
            infos[i].operations = caps[i].operations;
            std::snprintf(infos[i].description, sizeof infos[i].description, "Capability 0x%04X", caps[i].id);
        }
        return result::Ok;
    }
    default:
        break;
    }
    static const std::pair<uint32_t, uint32_t> kOperations[] = {
        {cmd::CapStart, op::Start}, {cmd::CapSet, op::Set}, {cmd::CapGet, op::Get}, {cmd::CapGetArray, op::GetArray}};
    uint32_t operation = 0;
    for (const auto& [command, o] : kOperations) {
        if (command == call.command)
            operation = o;
    }
    CapDef def;
    if (!Offers(node, call.param, operation, &def))
        return result::NotSupported;
    switch (call.command) {
    case cmd::CapStart:
        return StartCapability(node, camera, def, call, deferred);
    case cmd::CapSet:
        return SetCapability(node, camera, def, call.dataType, call.data);
    case cmd::CapGet:
        return GetCapability(node, camera, def, call.dataType, call.data);
    default:
        return GetCapabilityArray(node, camera, def, call.dataType, call.data);
    }
}

// One step of outstanding work; may call the program's data procedure.
void Step(uint64_t workId)
{
    Module& m = State();
    Work& work = m.work.at(workId);
    Camera* camera = FindCamera(work.cameraId);
    if (work.kind == Work::Kind::Autofocus) {
        if (--work.passes > 0)
            return;
        if (camera && camera->unsignedValues[cap::AutofocusStatus] == 1) {
            camera->unsignedValues[cap::AutofocusStatus] = 2;
            NotifySources(camera->id, event::CapChange, cap::AutofocusStatus);
        }
        m.work.erase(workId);
        return;
    }
    if (!camera || !camera->attached) {
        Finish(workId, work.kind == Work::Kind::Capture ? result::CaptureFailure : result::DataTransferFailure);
        return;
    }
    if (work.kind == Work::Kind::Capture) {
        if (--work.passes > 0)
            return;
        const uint64_t node = work.node;
        for (const Shot& shot : MakeShots(*camera))
            m.events.push_back(Event{node, event::AddChild, static_cast<intptr_t>(shot.id)});
        m.events.push_back(Event{node, event::CaptureComplete, 0});
        Finish(workId, result::Ok);
        return;
    }

    Node* node = FindNode(work.node);
    Shot* shot = node ? ShotOfNode(*node) : nullptr;
    if (!node || !shot || !node->dataProc.proc) {
        Finish(workId, result::UnexpectedError);
        return;
    }
    if (camera->config.vanishAfterBlocks >= 0 && work.blocks >= camera->config.vanishAfterBlocks) {
        RemoveCamera(camera->id);
        Finish(workId, result::DataTransferFailure);
        return;
    }
    const size_t total = shot->bytes.size();
    const size_t length = std::min<size_t>(std::max<uint32_t>(1, camera->config.blockSize), total - work.offset);
    MaidDataInfo info{};
    info.type = filedata::Image;
    info.format = shot->raw ? 2 : 1;
    info.totalLength = static_cast<uint32_t>(total);
    info.start = static_cast<uint32_t>(work.offset);
    info.length = static_cast<uint32_t>(length);
    // The block stays valid while the procedure runs, even if the program closes the item.
    const std::vector<uint8_t> block(shot->bytes.begin() + static_cast<long>(work.offset),
                                     shot->bytes.begin() + static_cast<long>(work.offset + length));
    const auto proc = reinterpret_cast<MaidDataProc>(node->dataProc.proc);
    const intptr_t reference = node->dataProc.reference;
    work.running = true;
    const int32_t answer = proc(reference, &info, const_cast<uint8_t*>(block.data()));
    auto again = m.work.find(workId);
    if (again == m.work.end())
        return;
    again->second.running = false;
    if (answer != 0) {
        Finish(workId, result::Aborted);
        return;
    }
    again->second.offset += length;
    ++again->second.blocks;
    if (again->second.offset >= total)
        Finish(workId, result::Ok);
}

void DeliverEvents()
{
    Module& m = State();
    while (!m.events.empty()) {
        const Event e = m.events.front();
        m.events.pop_front();
        Node* node = FindNode(e.node);
        if (!node || !node->eventProc.proc)
            continue;
        const auto proc = reinterpret_cast<MaidEventProc>(node->eventProc.proc);
        const intptr_t reference = node->eventProc.reference;
        ++m.eventDepth;
        proc(reference, e.event, e.data);
        --m.eventDepth;
    }
}

// One asynchronous pass: report new cameras, advance the work, deliver events (not from
// inside an event procedure). Pending while anything is left to do.
int32_t AsyncPass()
{
    Module& m = State();
    for (auto& [ref, node] : m.nodes) {
        if (node.type != object::Module || !node.eventProc.proc)
            continue;
        for (const auto& [id, camera] : m.cameras) {
            if (camera->attached && node.announced.insert(id).second)
                m.events.push_back(Event{ref, event::AddChild, static_cast<intptr_t>(id)});
        }
    }
    std::vector<uint64_t> ids;
    for (const auto& [id, work] : m.work)
        ids.push_back(id);
    for (uint64_t id : ids) {
        auto found = m.work.find(id);
        if (found != m.work.end() && !found->second.running)
            Step(id);
    }
    if (m.eventDepth == 0)
        DeliverEvents();
    return m.work.empty() && m.events.empty() ? result::Ok : result::Pending;
}

int32_t Dispatch(const Call& call, bool& deferred)
{
    if (call.command == cmd::Async)
        return AsyncPass();
    if (call.command == cmd::Open)
        return Open(call);
    Node* node = call.object ? FindNode(call.object->moduleRef) : nullptr;
    if (!node)
        return result::ZombieObject;
    switch (call.command) {
    case cmd::Close:
        CloseTree(node->ref);
        return result::Ok;
    case cmd::EnumChildren: {
        Camera* camera = CameraOfNode(*node);
        if (node->cameraId && (!camera || !camera->attached))
            return result::CameraNotFound;
        return EnumChildren(*node);
    }
    case cmd::CapCount:
    case cmd::CapInfo:
    case cmd::CapStart:
    case cmd::CapSet:
    case cmd::CapGet:
    case cmd::CapGetArray:
        return Capability(*node, call, deferred);
    default:
        return result::NotSupported;
    }
}

}  // namespace

}  // namespace maidsim

extern "C" __attribute__((visibility("default"))) int32_t MAIDEntryPoint(MaidObject* object, uint32_t command,
                                                                         uint32_t param, uint32_t dataType,
                                                                         intptr_t data, MaidCompletionProc completion,
                                                                         intptr_t reference)
{
    using namespace maidsim;
    Module& m = State();
    const Call call{object, command, param, dataType, data, completion, reference};
    maid::sim::CallRecord record;
    if (object) {
        record.objectType = object->type;
        record.objectId = object->id;
    }
    record.command = command;
    record.param = param;
    record.dataType = dataType;
    record.data = data;
    const size_t logged = m.calls.size();
    m.calls.push_back(record);

    bool deferred = false;
    int32_t result;
    if (auto fault = TakeFault(command, param))
        result = *fault;
    else
        result = Dispatch(call, deferred);
    if (logged < m.calls.size())
        m.calls[logged].result = result;
    if (!deferred)
        Complete(call, result);
    return result;
}
