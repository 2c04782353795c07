// A module's outstanding asynchronous work: captures, transfers and the like, each answering the call
// that started it once it ends.
#pragma once

#include "module_core/call.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace maidcore {

// What every piece of work has; a module's own work adds what it needs.
struct Job {
    uint64_t node = 0;    // the object the work runs on
    uint32_t source = 0;  // its camera
    Call call;            // no completion procedure for work started by a set
};

template <class Work>
class WorkList {
public:
    uint64_t Start(Work work)
    {
        const uint64_t id = nextId_++;
        items_[id] = std::move(work);
        return id;
    }

    Work* Find(uint64_t id)
    {
        auto found = items_.find(id);
        return found == items_.end() ? nullptr : &found->second;
    }

    // Ends the work without answering its call.
    void Drop(uint64_t id) { items_.erase(id); }

    // Ends the work and answers its call with the result.
    void Finish(uint64_t id, int32_t result)
    {
        auto found = items_.find(id);
        if (found == items_.end())
            return;
        const Call call = found->second.call;
        items_.erase(found);
        Complete(call, result);
    }

    template <class Predicate>
    std::vector<uint64_t> IdsWhere(Predicate predicate) const
    {
        std::vector<uint64_t> ids;
        for (const auto& [id, work] : items_) {
            if (predicate(work))
                ids.push_back(id);
        }
        return ids;
    }

    std::vector<uint64_t> Ids() const
    {
        return IdsWhere([](const Work&) { return true; });
    }

    // Finishes every piece of work the predicate picks with the result.
    template <class Predicate>
    void FinishWhere(Predicate predicate, int32_t result)
    {
        for (uint64_t id : IdsWhere(predicate))
            Finish(id, result);
    }

    // The work on closed objects ends as aborted.
    void AbortOn(const std::vector<uint64_t>& nodes)
    {
        FinishWhere([&](const Work& work) { return std::find(nodes.begin(), nodes.end(), work.node) != nodes.end(); },
                    maid::result::Aborted);
    }

    bool Empty() const { return items_.empty(); }
    size_t Size() const { return items_.size(); }

private:
    std::map<uint64_t, Work> items_;
    uint64_t nextId_ = 1;
};

}  // namespace maidcore
