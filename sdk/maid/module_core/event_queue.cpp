#include "module_core/event_queue.h"

#include <algorithm>

namespace maidcore {

void EventQueue::Post(uint64_t node, uint32_t event, intptr_t data)
{
    events_.push_back(Event{node, event, data});
}

void EventQueue::Drop(const std::vector<uint64_t>& nodes)
{
    events_.erase(std::remove_if(events_.begin(), events_.end(),
                                 [&](const Event& e) {
                                     return std::find(nodes.begin(), nodes.end(), e.node) != nodes.end();
                                 }),
                  events_.end());
}

void EventQueue::Deliver(const ObjectTree& tree)
{
    if (delivering_ > 0)
        return;
    while (!events_.empty()) {
        const Event e = events_.front();
        events_.pop_front();
        const Node* node = tree.Find(e.node);
        if (!node || !node->eventProc.proc)
            continue;
        const auto proc = reinterpret_cast<MaidEventProc>(node->eventProc.proc);
        const intptr_t reference = node->eventProc.reference;
        ++delivering_;
        proc(reference, e.event, e.data);
        --delivering_;
    }
}

}  // namespace maidcore
