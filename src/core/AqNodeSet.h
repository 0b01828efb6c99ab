// A set of node wrappers as Python sees it: the members of a region, the nodes a demand spreading
// leaves alone, or the centres of virtual districts. Each node is in it once; it keeps the order
// in which the nodes came, so walking it gives the same order on every run. A null entry (None
// from Python) stands for no node.
//
// Lifetimes: the set holds its wrappers and keeps alive the network objects that own them, so an
// entry stays a valid object; once its node is deleted or its network cleared, using it raises
// StaleObjectError.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_set>
#include <vector>

namespace AqNetwork {

class AqNode;

class AqNodeSet {
public:
    using const_iterator = std::vector<AqNode*>::const_iterator;

    AqNodeSet() = default;

    // A node already in the set is not added again.
    void insert(AqNode* node);
    bool contains(AqNode* node) const { return members.count(node) > 0; }
    std::size_t size() const { return items.size(); }
    const_iterator begin() const { return items.begin(); }
    const_iterator end() const { return items.end(); }

    // Keeps the network object that owns the entries alive with the set.
    void keepAlive(std::shared_ptr<const void> owner);
    void swap(AqNodeSet& other) noexcept;

private:
    std::vector<AqNode*> items;
    std::unordered_set<AqNode*> members;
    // The wrappers of the entries.
    std::vector<std::shared_ptr<const void>> held;
    std::vector<std::shared_ptr<const void>> keepers;
};

} // namespace AqNetwork
