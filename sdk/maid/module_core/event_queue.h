// The events a module has for the program's event procedures, delivered in the asynchronous pass.
#pragma once

#include "module_core/object_tree.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace maidcore {

struct Event {
    uint64_t node = 0;
    uint32_t event = 0;  // maid::event
    intptr_t data = 0;
};

class EventQueue {
public:
    void Post(uint64_t node, uint32_t event, intptr_t data);
    // Forgets the events of objects that are closed.
    void Drop(const std::vector<uint64_t>& nodes);
    // Hands each event to its object's event procedure; an object without one loses it. Does nothing
    // when called from inside an event procedure.
    void Deliver(const ObjectTree& tree);
    bool Empty() const { return events_.empty(); }

private:
    std::deque<Event> events_;
    int delivering_ = 0;
};

}  // namespace maidcore
