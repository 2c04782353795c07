#include "module_core/module_core.h"

#include <algorithm>

namespace maidcore {

using namespace maid;

int32_t ModuleCore::Dispatch(const Call& call, bool& deferred)
{
    if (call.command == cmd::Async)
        return AsyncPass();
    if (call.command == cmd::Open)
        return Open(call);
    Node* node = call.object ? tree.Find(call.object->moduleRef) : nullptr;
    if (!node)
        return result::ZombieObject;
    switch (call.command) {
    case cmd::Close:
        Close(node->ref);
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

void ModuleCore::NotifySource(uint32_t source, uint32_t event, intptr_t data)
{
    for (const auto& [ref, node] : tree) {
        if (node.type == object::Source && node.source == source)
            events.Post(ref, event, data);
    }
}

bool ModuleCore::SourcePresent(uint32_t source) const
{
    const std::vector<uint32_t> sources = Sources();
    return std::find(sources.begin(), sources.end(), source) != sources.end();
}

void ModuleCore::AnnounceSources()
{
    for (auto& [ref, node] : tree) {
        if (node.type != object::Module || !node.eventProc.proc)
            continue;
        for (uint32_t id : Sources()) {
            if (Announce(node, id))
                events.Post(ref, event::AddChild, static_cast<intptr_t>(id));
        }
    }
}

// Lets the module work, then delivers the events. Pending while anything is left to do.
int32_t ModuleCore::AsyncPass()
{
    Advance();
    events.Deliver(tree);
    return !Busy() && events.Empty() ? result::Ok : result::Pending;
}

int32_t ModuleCore::Open(const Call& call)
{
    if (call.dataType != type::ObjectPtr || !call.data)
        return result::UnexpectedDataType;
    Node node;
    node.id = call.param;
    if (!call.object) {
        node.type = object::Module;
        OpeningModule();
    } else {
        const Node* parent = tree.Find(call.object->moduleRef);
        if (!parent)
            return result::ZombieObject;
        node.parent = parent->ref;
        node.source = parent->source;
        node.shot = parent->shot;
        switch (parent->type) {
        case object::Module:
            if (!SourcePresent(call.param))
                return result::CameraNotFound;
            node.type = object::Source;
            node.source = call.param;
            break;
        case object::Source: {
            if (!SourcePresent(parent->source))
                return result::CameraNotFound;
            const std::vector<uint32_t> shots = Shots(parent->source);
            if (std::find(shots.begin(), shots.end(), call.param) == shots.end())
                return result::NotSupported;
            node.type = object::Item;
            node.shot = call.param;
            break;
        }
        case object::Item: {
            const std::optional<uint32_t> dataType = DataTypeOf(*parent);
            if (!dataType)
                return result::CameraNotFound;
            if (call.param != *dataType)
                return result::NotSupported;
            node.type = object::Data;
            break;
        }
        default:
            return result::NotSupported;
        }
    }
    tree.Add(node, *reinterpret_cast<MaidObject*>(call.data));
    return result::Ok;
}

int32_t ModuleCore::EnumChildren(Node& node)
{
    if (const int32_t answer = BeforeListing(node))
        return answer;
    auto report = [&](uint32_t id) { events.Post(node.ref, event::AddChild, static_cast<intptr_t>(id)); };
    switch (node.type) {
    case object::Module:
        for (uint32_t id : Sources()) {
            Announce(node, id);
            report(id);
        }
        break;
    case object::Source:
        if (!SourcePresent(node.source))
            return result::CameraNotFound;
        for (uint32_t shot : Shots(node.source))
            report(shot);
        break;
    case object::Item:
        if (const std::optional<uint32_t> dataType = DataTypeOf(node))
            report(*dataType);
        break;
    default:
        break;
    }
    return result::Ok;
}

int32_t ModuleCore::Capability(Node& node, const Call& call, bool& deferred)
{
    if (node.source && !SourcePresent(node.source))
        return result::CameraNotFound;
    const std::vector<CapDef> caps = capabilities_->offered(node);
    if (call.command == cmd::CapCount || call.command == cmd::CapInfo)
        return Describe(caps, call);
    const CapDef* def = Offered(caps, call.param, OperationOf(call.command));
    if (!def)
        return result::NotSupported;
    switch (call.command) {
    case cmd::CapStart:
        return capabilities_->start(node, *def, call, deferred);
    case cmd::CapSet:
        return def->type == captype::Callback ? SetProcedure(node, *def, call.dataType, call.data)
                                              : capabilities_->set(node, *def, call.dataType, call.data);
    case cmd::CapGet:
        return capabilities_->get(node, *def, call.dataType, call.data);
    default:
        return capabilities_->getArray(node, *def, call.dataType, call.data);
    }
}

}  // namespace maidcore
