// The objects the program opened in a module: the module, its sources (cameras), their items (shots)
// and the items' data objects, each known by the reference the module gave it.
#pragma once

#include "maid/maid.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace maidcore {

struct Node {
    uint64_t ref = 0;
    uint32_t type = 0;  // maid::object
    uint32_t id = 0;
    uint64_t parent = 0;
    uint32_t source = 0;  // the camera, of a source and what lies below it
    uint32_t shot = 0;    // of an item and its data object
    MaidCallback eventProc{};
    MaidCallback dataProc{};
};

class ObjectTree {
public:
    explicit ObjectTree(uint64_t firstRef) : nextRef_(firstRef) {}

    Node* Find(uint64_t ref);
    const Node* Find(uint64_t ref) const;
    // Gives the node its reference and fills the program's record of it.
    Node& Add(Node node, MaidObject& record);
    // The object and everything opened below it, the object first.
    std::vector<uint64_t> Subtree(uint64_t ref) const;
    void Remove(const std::vector<uint64_t>& refs);
    bool HasModule() const;
    size_t Size() const { return nodes_.size(); }

    std::map<uint64_t, Node>::iterator begin() { return nodes_.begin(); }
    std::map<uint64_t, Node>::iterator end() { return nodes_.end(); }
    std::map<uint64_t, Node>::const_iterator begin() const { return nodes_.begin(); }
    std::map<uint64_t, Node>::const_iterator end() const { return nodes_.end(); }

private:
    std::map<uint64_t, Node> nodes_;
    uint64_t nextRef_;
};

}  // namespace maidcore
