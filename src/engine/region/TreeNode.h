// A tree node places one network node inside a tree-shaped part of the network: the node it
// hangs from (its parent, one step nearer the looped core of the network or the root of a
// network part that is a tree as a whole) and the nodes that hang from it.
#pragma once

#include <cstddef>
#include <vector>

class Node;

class TreeNode {
public:
    explicit TreeNode(Node* node) : networkNode(node) {}
    TreeNode(const TreeNode&) = delete;
    TreeNode& operator=(const TreeNode&) = delete;

    // The network node, borrowed from the network.
    Node* node() const { return networkNode; }
    // Null at a root.
    TreeNode* parent() const { return parentNode; }
    // With all false the direct children in the order they were attached; with all true every
    // descendant, level by level (the direct children, then the children of the first child,
    // of the second, and so on); the node itself is never included.
    std::vector<TreeNode*> children(bool all) const;
    std::size_t childCount() const { return childList.size(); }

    // Hangs this node from `parent`, as its last child.
    void hangFrom(TreeNode* parent);

private:
    Node* networkNode;
    TreeNode* parentNode = nullptr;
    std::vector<TreeNode*> childList;
};
