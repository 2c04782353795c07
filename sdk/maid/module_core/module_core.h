// What every camera module shares: the objects the program opened, the events waiting for their event
// procedures and the answers to the entry point's commands on them. What lies behind the objects (the
// cameras, the shots waiting on them, the capabilities and their values, the work that runs across
// asynchronous passes) is each module's own.
#pragma once

#include "module_core/call.h"
#include "module_core/capability_table.h"
#include "module_core/event_queue.h"
#include "module_core/object_tree.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace maidcore {

class ModuleCore {
public:
    ModuleCore(uint64_t firstRef, const CapabilityTable& capabilities) : tree(firstRef), capabilities_(&capabilities) {}
    virtual ~ModuleCore() = default;

    // Answers an entry-point call; deferred when its completion is left to a later asynchronous pass.
    int32_t Dispatch(const Call& call, bool& deferred);
    // Whether the camera is there now (one of Sources()).
    bool SourcePresent(uint32_t source) const;
    // Queues an event for every opened source of the camera.
    void NotifySource(uint32_t source, uint32_t event, intptr_t data);

    ObjectTree tree;
    EventQueue events;

protected:
    ModuleCore(const ModuleCore&) = default;
    ModuleCore& operator=(const ModuleCore&) = default;

    // Every opened module object with an event procedure hears of the cameras it has not heard of.
    void AnnounceSources();

    // The cameras behind the sources and the shots waiting on them.
    virtual std::vector<uint32_t> Sources() const = 0;  // the cameras there now, by id
    virtual std::vector<uint32_t> Shots(uint32_t source) const = 0;
    // The data type of the item's shot (maid::datatypes); none when the shot is gone.
    virtual std::optional<uint32_t> DataTypeOf(const Node& item) const = 0;
    // Marks the camera as reported to the module object; false when it was already.
    virtual bool Announce(Node& module, uint32_t source) = 0;

    // The module's own part of the commands.
    virtual void OpeningModule() {}
    // Closes the object and everything opened below it.
    virtual void Close(uint64_t ref) = 0;
    // Ok when the object's children can be listed now, else the listing's answer.
    virtual int32_t BeforeListing(const Node& node) = 0;
    // The module's part of an asynchronous pass, before the events are delivered.
    virtual void Advance() = 0;
    // Whether work is outstanding.
    virtual bool Busy() const = 0;

private:
    int32_t AsyncPass();
    int32_t Open(const Call& call);
    int32_t EnumChildren(Node& node);
    int32_t Capability(Node& node, const Call& call, bool& deferred);

    const CapabilityTable* capabilities_;
};

}  // namespace maidcore
