// Python's handle on one node of a tree found in a network (network.find_trees): the network
// node it stands for, the tree node it hangs from, and the tree nodes that hang from it. A
// handle is a small value, copied freely.
//
// Lifetimes: the tree nodes of one search belong to that search's results, which all its
// handles share, and go with the last handle, so searching again and again does not pile up
// memory. The results keep the network object alive and remember the wrapper of every tree
// node's network node. Once that wrapper is stale (its node deleted, the network cleared, the
// project cleared or loaded again) every use of the handle raises StaleObjectError; nothing is
// ever read from a network node that may be gone.
#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "AqVector.h"

class TreeNode;
class TreeSet;

namespace AqNetwork {

class AqNode;

class AqTreeNode {
public:
    // What the handles of one search share.
    struct Forest {
        Forest();
        ~Forest();
        std::unique_ptr<::TreeSet> trees;
        // The wrapper of each tree node's network node, as it was when the search ran; a tree
        // node whose network node had no wrapper is absent.
        std::unordered_map<const ::TreeNode*, AqNode*> wrappers;
        // Those wrappers, held so that they stay valid objects after their nodes are deleted.
        std::vector<std::shared_ptr<const void>> held;
        // The network object, kept alive for the wrappers above.
        std::shared_ptr<const void> network;
    };

    AqTreeNode(std::shared_ptr<const Forest> forest, const ::TreeNode* treeNode);

    // The network's wrapper of the node; std::out_of_range "invalid map<K, T> key" when the
    // node has none.
    AqNode* node() const;
    // Empty at a root.
    std::optional<AqTreeNode> parent() const;
    // The direct children, or with all every descendant level by level, as new handles.
    AqVector<AqTreeNode> children(bool all) const;

private:
    // Raises StaleObjectError once the node's wrapper is stale; its wrapper, or null when the
    // node had none.
    AqNode* liveWrapper() const;

    std::shared_ptr<const Forest> forest;
    const ::TreeNode* treeNode;
};

using AqTreeNodeVector = AqVector<AqTreeNode>;

} // namespace AqNetwork
