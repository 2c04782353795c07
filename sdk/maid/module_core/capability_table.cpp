#include "module_core/capability_table.h"

#include <cstdio>
#include <utility>

namespace maidcore {

using namespace maid;

uint32_t OperationOf(uint32_t command)
{
    static const std::pair<uint32_t, uint32_t> kOperations[] = {
        {cmd::CapStart, op::Start}, {cmd::CapSet, op::Set}, {cmd::CapGet, op::Get}, {cmd::CapGetArray, op::GetArray}};
    for (const auto& [c, operation] : kOperations) {
        if (c == command)
            return operation;
    }
    return 0;
}

const CapDef* Offered(const std::vector<CapDef>& caps, uint32_t capability, uint32_t operation)
{
    for (const CapDef& c : caps) {
        if (c.id == capability && (c.operations & operation) == operation)
            return &c;
    }
    return nullptr;
}

int32_t Describe(const std::vector<CapDef>& caps, const Call& call)
{
    if (call.command == cmd::CapCount) {
        if (call.dataType != type::UnsignedPtr || !call.data)
            return result::UnexpectedDataType;
        *reinterpret_cast<uint32_t*>(call.data) = static_cast<uint32_t>(caps.size());
        return result::Ok;
    }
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

int32_t SetProcedure(Node& node, const CapDef& def, uint32_t dataType, intptr_t data)
{
    if (dataType != type::CallbackPtr)
        return result::UnexpectedDataType;
    if (!data)
        return result::UnexpectedError;
    (def.id == cap::EventProc ? node.eventProc : node.dataProc) = *reinterpret_cast<const MaidCallback*>(data);
    return result::Ok;
}

}  // namespace maidcore

