// The Nikon module's entry point: opens and closes objects, answers capability calls, and in each
// asynchronous pass takes in what the bodies reported, hands pictures to the data procedures and
// delivers the events.
#include "gphoto/finder.h"
#include "gphoto/library.h"
#include "gphoto_module/module.h"
#include "maid/module_host.h"

#include <algorithm>

using namespace maid;

namespace nikongp {

namespace {

constexpr size_t kBlock = 1 << 20;  // bytes one call of a data procedure carries

void Complete(const Call& call, int32_t result)
{
    if (call.completion)
        call.completion(call.object, call.command, call.param, call.dataType, call.data, call.reference, result);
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
    std::vector<uint64_t> aborted;
    for (const auto& [id, work] : m.work) {
        if (std::find(closing.begin(), closing.end(), work.node) != closing.end())
            aborted.push_back(id);
    }
    for (uint64_t id : aborted)
        Finish(id, result::Aborted);
    for (uint64_t r : closing) {
        Node& node = m.nodes.at(r);
        if (node.type == object::Item) {
            if (Source* source = SourceOf(node))
                source->waiting.erase(node.shot);
        }
    }
    for (uint64_t r : closing)
        m.nodes.erase(r);
    const bool moduleOpen = std::any_of(m.nodes.begin(), m.nodes.end(),
                                        [](const auto& entry) { return entry.second.type == object::Module; });
    if (!moduleOpen)
        StopFleet();
    m.events.erase(std::remove_if(m.events.begin(), m.events.end(),
                                  [&](const Event& e) {
                                      return std::find(closing.begin(), closing.end(), e.node) != closing.end();
                                  }),
                   m.events.end());
}

int32_t Open(const Call& call)
{
    Module& m = State();
    if (call.dataType != type::ObjectPtr || !call.data)
        return result::UnexpectedDataType;
    Node node;
    node.id = call.param;
    if (!call.object) {
        node.type = object::Module;
        StartFleet();
    } else {
        const Node* parent = FindNode(call.object->moduleRef);
        if (!parent)
            return result::ZombieObject;
        node.parent = parent->ref;
        node.source = parent->source;
        node.shot = parent->shot;
        switch (parent->type) {
        case object::Module: {
            auto found = m.sources.find(call.param);
            if (found == m.sources.end() || found->second.gone)
                return result::CameraNotFound;
            node.type = object::Source;
            node.source = call.param;
            break;
        }
        case object::Source: {
            Source* source = SourceOf(*parent);
            if (!source || source->gone)
                return result::CameraNotFound;
            if (!source->waiting.count(call.param))
                return result::NotSupported;
            node.type = object::Item;
            node.shot = call.param;
            break;
        }
        case object::Item:
            if (!ShotOf(*parent))
                return result::CameraNotFound;
            if (call.param != datatypes::Image)
                return result::NotSupported;
            node.type = object::Data;
            break;
        default:
            return result::NotSupported;
        }
    }
    node.ref = m.nextRef++;
    m.nodes[node.ref] = node;
    auto* record = reinterpret_cast<MaidObject*>(call.data);
    record->type = node.type;
    record->id = node.id;
    record->moduleRef = node.ref;
    return result::Ok;
}

int32_t EnumChildren(Node& node)
{
    Module& m = State();
    TakeReports();
    auto report = [&](uint32_t id) { m.events.push_back(Event{node.ref, event::AddChild, static_cast<intptr_t>(id)}); };
    if (node.type == object::Module) {
        for (auto& [id, source] : m.sources) {
            if (!source.gone) {
                source.announced = true;
                report(id);
            }
        }
    } else if (node.type == object::Source) {
        Source* source = SourceOf(node);
        if (!source || source->gone)
            return result::CameraNotFound;
        for (const auto& [id, shot] : source->waiting)
            report(id);
    } else if (node.type == object::Item) {
        if (ShotOf(node))
            report(datatypes::Image);
    }
    return result::Ok;
}

int32_t Capability(Node& node, const Call& call, bool& deferred)
{
    const Source* source = SourceOf(node);
    if (node.source && (!source || source->gone))
        return result::CameraNotFound;
    const std::vector<CapDef> caps = CapsOf(node);
    if (call.command == cmd::CapCount) {
        if (call.dataType != type::UnsignedPtr || !call.data)
            return result::UnexpectedDataType;
        *reinterpret_cast<uint32_t*>(call.data) = static_cast<uint32_t>(caps.size());
        return result::Ok;
    }
    if (call.command == cmd::CapInfo) {
        if (call.dataType != type::CapInfoPtr || !call.data)
            return result::UnexpectedDataType;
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
    static const std::pair<uint32_t, uint32_t> kOperations[] = {
        {cmd::CapStart, op::Start}, {cmd::CapSet, op::Set}, {cmd::CapGet, op::Get}, {cmd::CapGetArray, op::GetArray}};
    uint32_t operation = 0;
    for (const auto& [command, o] : kOperations) {
        if (command == call.command)
            operation = o;
    }
    auto def = std::find_if(caps.begin(), caps.end(), [&](const CapDef& c) { return c.id == call.param; });
    if (def == caps.end() || !(def->operations & operation))
        return result::NotSupported;
    switch (call.command) {
    case cmd::CapStart: return StartCapability(node, *def, call, deferred);
    case cmd::CapSet: return SetCapability(node, *def, call.dataType, call.data);
    case cmd::CapGet: return GetCapability(node, *def, call.dataType, call.data);
    default: return GetCapabilityArray(node, *def, call.dataType, call.data);
    }
}

// One block of a picture to the data object's procedure.
void Transfer(uint64_t workId)
{
    Module& m = State();
    Work& work = m.work.at(workId);
    Node* node = FindNode(work.node);
    Shot* shot = node ? ShotOf(*node) : nullptr;
    if (!node || !shot || !node->dataProc.proc) {
        Finish(workId, result::UnexpectedError);
        return;
    }
    if (shot->failure != result::Ok) {
        Finish(workId, shot->failure);
        return;
    }
    const size_t total = shot->bytes.size();
    const size_t length = std::min(kBlock, total - work.offset);
    MaidDataInfo info{};
    info.type = filedata::Image;
    info.format = (shot->id >> 27) == 5 ? 1 : 2;
    info.totalLength = static_cast<uint32_t>(total);
    info.start = static_cast<uint32_t>(work.offset);
    info.length = static_cast<uint32_t>(length);
    // The block stays valid while the procedure runs, even if the program closes the item.
    std::vector<uint8_t> block(shot->bytes.begin() + static_cast<long>(work.offset),
                               shot->bytes.begin() + static_cast<long>(work.offset + length));
    const auto proc = reinterpret_cast<MaidDataProc>(node->dataProc.proc);
    const int32_t answer = proc(node->dataProc.reference, &info, block.data());
    auto again = m.work.find(workId);
    if (again == m.work.end())
        return;
    if (answer != 0) {
        Finish(workId, result::Aborted);
        return;
    }
    again->second.offset += length;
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
        ++m.delivering;
        proc(reference, e.event, e.data);
        --m.delivering;
    }
}

int32_t AsyncPass()
{
    Module& m = State();
    TakeReports();
    std::vector<uint64_t> transfers;
    for (const auto& [id, work] : m.work) {
        if (work.kind == Work::Kind::Acquire)
            transfers.push_back(id);
    }
    for (uint64_t id : transfers) {
        if (m.work.count(id))
            Transfer(id);
    }
    if (m.delivering == 0)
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
    case cmd::EnumChildren:
        return EnumChildren(*node);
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

void (*gLog)(const char*) = nullptr;

}  // namespace

}  // namespace nikongp

extern "C" __attribute__((visibility("default"))) void KavendaModuleHost(const MaidModuleHost* host)
{
    if (!host)
        return;
    gphoto::SetPtpIpCameras(host->networkCameras ? host->networkCameras : "");
    nikongp::gLog = host->log;
    if (nikongp::gLog)
        gphoto::SetLogSink([](const std::string& line) { nikongp::gLog(line.c_str()); });
}

extern "C" __attribute__((visibility("default"))) int32_t MAIDEntryPoint(MaidObject* object, uint32_t command,
                                                                         uint32_t param, uint32_t dataType,
                                                                         intptr_t data, MaidCompletionProc completion,
                                                                         intptr_t reference)
{
    using namespace nikongp;
    const Call call{object, command, param, dataType, data, completion, reference};
    bool deferred = false;
    const int32_t result = Dispatch(call, deferred);
    if (!deferred)
        Complete(call, result);
    return result;
}
