// What an object offers: its capabilities with their types and operations, as the capability-count and
// capability-info commands report them, and a module's functions that answer the capability commands.
#pragma once

#include "module_core/call.h"
#include "module_core/object_tree.h"

#include <cstdint>
#include <vector>

namespace maidcore {

struct CapDef {
    uint32_t id = 0;
    uint32_t type = 0;        // maid::captype
    uint32_t operations = 0;  // maid::op bits
};

// A module's own answers to the capability commands; the event and data procedures are set by
// SetProcedure, the others here.
struct CapabilityTable {
    std::vector<CapDef> (*offered)(const Node& node);  // what the object offers now
    int32_t (*start)(Node& node, const CapDef& def, const Call& call, bool& deferred);
    int32_t (*set)(Node& node, const CapDef& def, uint32_t dataType, intptr_t data);
    int32_t (*get)(Node& node, const CapDef& def, uint32_t dataType, intptr_t data);
    int32_t (*getArray)(Node& node, const CapDef& def, uint32_t dataType, intptr_t data);
};

// The operation bit a capability command needs (0 for other commands).
uint32_t OperationOf(uint32_t command);
// The capability when the table offers it for the operation, else null.
const CapDef* Offered(const std::vector<CapDef>& caps, uint32_t capability, uint32_t operation);
// Answers cmd::CapCount and cmd::CapInfo from the table.
int32_t Describe(const std::vector<CapDef>& caps, const Call& call);
// Sets the object's event or data procedure (a capability of type captype::Callback).
int32_t SetProcedure(Node& node, const CapDef& def, uint32_t dataType, intptr_t data);

}  // namespace maidcore
