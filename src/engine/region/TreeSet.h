// The trees that one search found in a network: every tree node the search made and the roots,
// in the order found. The set owns its tree nodes, so they last exactly as long as the set and
// another search never adds to them; their network nodes are borrowed and go with the network.
#pragma once

#include <deque>
#include <vector>

#include "TreeNode.h"

class Node;

class TreeSet {
public:
    TreeSet() = default;
    TreeSet(const TreeSet&) = delete;
    TreeSet& operator=(const TreeSet&) = delete;

    // A new tree node of the set, for `node`; it stays at its address for the set's lifetime.
    TreeNode* make(Node* node);
    void addRoot(TreeNode* root) { rootList.push_back(root); }

    const std::vector<TreeNode*>& roots() const { return rootList; }
    // Every tree node of the set, in the order made.
    const std::deque<TreeNode>& nodes() const { return store; }

private:
    std::deque<TreeNode> store;
    std::vector<TreeNode*> rootList;
};
