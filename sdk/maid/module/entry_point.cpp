// The simulated camera module's entry point: answers capability calls and runs captures and
// transfers across asynchronous passes.
#include "maid/maid.h"

#include "module/module_exposure.h"
#include "module/module_state.h"

#include <algorithm>
#include <cstring>
#include <optional>

using namespace maid;

namespace maidsim {

namespace {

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
            State().NotifySource(camera.id, event::CapChange, cap::LiveViewStatus);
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
            work.source = camera.id;
            work.passes = 1;
            State().work.Start(work);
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
                State().events.Post(camera.recordingNode, event::AddChild, static_cast<intptr_t>(movie.id));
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

// One step of outstanding work; may call the program's data procedure.
void Step(uint64_t workId)
{
    Module& m = State();
    Work& work = *m.work.Find(workId);
    Camera* camera = FindCamera(work.source);
    if (work.kind == Work::Kind::Autofocus) {
        if (--work.passes > 0)
            return;
        if (camera && camera->unsignedValues[cap::AutofocusStatus] == 1) {
            camera->unsignedValues[cap::AutofocusStatus] = 2;
            m.NotifySource(camera->id, event::CapChange, cap::AutofocusStatus);
        }
        m.work.Drop(workId);
        return;
    }
    if (!camera || !camera->attached) {
        m.work.Finish(workId, work.kind == Work::Kind::Capture ? result::CaptureFailure : result::DataTransferFailure);
        return;
    }
    if (work.kind == Work::Kind::Capture) {
        if (--work.passes > 0)
            return;
        const uint64_t node = work.node;
        for (const Shot& shot : MakeShots(*camera))
            m.events.Post(node, event::AddChild, static_cast<intptr_t>(shot.id));
        m.events.Post(node, event::CaptureComplete, 0);
        m.work.Finish(workId, result::Ok);
        return;
    }

    Node* node = m.tree.Find(work.node);
    Shot* shot = node ? ShotOfNode(*node) : nullptr;
    if (!node || !shot || !node->dataProc.proc) {
        m.work.Finish(workId, result::UnexpectedError);
        return;
    }
    if (camera->config.vanishAfterBlocks >= 0 && work.blocks >= camera->config.vanishAfterBlocks) {
        RemoveCamera(camera->id);
        m.work.Finish(workId, result::DataTransferFailure);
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
    Work* again = m.work.Find(workId);
    if (!again)
        return;
    again->running = false;
    if (answer != 0) {
        m.work.Finish(workId, result::Aborted);
        return;
    }
    again->offset += length;
    ++again->blocks;
    if (again->offset >= total)
        m.work.Finish(workId, result::Ok);
}

int32_t GetCapability(Node& node, const CapDef& def, uint32_t dataType, intptr_t data)
{
    Camera* camera = CameraOfNode(node);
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

int32_t GetCapabilityArray(Node& node, const CapDef& def, uint32_t dataType, intptr_t data)
{
    Camera* camera = CameraOfNode(node);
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

int32_t SetCapability(Node& node, const CapDef& def, uint32_t dataType, intptr_t data)
{
    Camera* camera = CameraOfNode(node);
    switch (def.type) {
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
int32_t StartCapability(Node& node, const CapDef& def, const Call& call, bool& deferred)
{
    Camera* camera = CameraOfNode(node);
    Work job;
    job.node = node.ref;
    job.source = camera->id;
    job.call = call;
    if (def.id == cap::Acquire) {
        if (!node.dataProc.proc)
            return result::NoDataProc;
        job.kind = Work::Kind::Acquire;
        State().work.Start(job);
        deferred = true;
        return result::Pending;
    }
    if (camera->recordingNode)
        return result::CaptureDisabled;
    const int32_t answer = camera->config.captureStartAnswer;
    if (answer != result::Pending && (answer < result::CapturePendingFirst || answer > result::CapturePendingLast))
        return answer;
    job.kind = Work::Kind::Capture;
    job.passes = std::max(1, camera->config.captureLatency);
    if (def.id == cap::CaptureWithAutofocus)
        camera->unsignedValues[cap::AutofocusStatus] = 2;
    State().work.Start(job);
    deferred = true;
    return answer;
}

}  // namespace

// Closes an object and everything opened below it; their outstanding work ends as aborted.
void Module::Close(uint64_t ref)
{
    const std::vector<uint64_t> closing = tree.Subtree(ref);
    for (uint64_t r : closing) {
        const Node& node = *tree.Find(r);
        if (node.type == object::Item) {
            if (Camera* camera = CameraOfNode(node))
                camera->waiting.erase(node.shot);
        }
        if (Camera* camera = CameraOfNode(node); camera && camera->recordingNode == r)
            camera->recordingNode = 0;
        announced.erase(r);
    }
    tree.Remove(closing);
    events.Drop(closing);
    work.AbortOn(closing);
}

int32_t Module::BeforeListing(const Node& node)
{
    return node.source && !SourcePresent(node.source) ? result::CameraNotFound : result::Ok;
}

// Reports new cameras and advances the work.
void Module::Advance()
{
    AnnounceSources();
    for (uint64_t id : work.Ids()) {
        const Work* found = work.Find(id);
        if (found && !found->running)
            Step(id);
    }
}

const maidcore::CapabilityTable& Capabilities()
{
    static const maidcore::CapabilityTable table{CapsOf, StartCapability, SetCapability, GetCapability,
                                                 GetCapabilityArray};
    return table;
}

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
        result = m.Dispatch(call, deferred);
    if (logged < m.calls.size())
        m.calls[logged].result = result;
    if (!deferred)
        maidcore::Complete(call, result);
    return result;
}
