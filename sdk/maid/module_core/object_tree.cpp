#include "module_core/object_tree.h"

#include <algorithm>

namespace maidcore {

Node* ObjectTree::Find(uint64_t ref)
{
    auto found = nodes_.find(ref);
    return found == nodes_.end() ? nullptr : &found->second;
}

const Node* ObjectTree::Find(uint64_t ref) const
{
    auto found = nodes_.find(ref);
    return found == nodes_.end() ? nullptr : &found->second;
}

Node& ObjectTree::Add(Node node, MaidObject& record)
{
    node.ref = nextRef_++;
    Node& added = nodes_[node.ref] = node;
    record.type = added.type;
    record.id = added.id;
    record.moduleRef = added.ref;
    return added;
}

std::vector<uint64_t> ObjectTree::Subtree(uint64_t ref) const
{
    std::vector<uint64_t> refs{ref};
    for (size_t i = 0; i < refs.size(); ++i) {
        for (const auto& [r, node] : nodes_) {
            if (node.parent == refs[i])
                refs.push_back(r);
        }
    }
    return refs;
}

void ObjectTree::Remove(const std::vector<uint64_t>& refs)
{
    for (uint64_t r : refs)
        nodes_.erase(r);
}

bool ObjectTree::HasModule() const
{
    return std::any_of(nodes_.begin(), nodes_.end(),
                       [](const auto& entry) { return entry.second.type == maid::object::Module; });
}

}  // namespace maidcore
