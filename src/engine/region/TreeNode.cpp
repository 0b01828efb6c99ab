#include "TreeNode.h"

std::vector<TreeNode*> TreeNode::children(bool all) const {
    std::vector<TreeNode*> out(childList);
    if (!all) return out;
    // The list itself is the breadth-first queue: each entry appends its own children.
    for (std::size_t i = 0; i < out.size(); ++i)
        out.insert(out.end(), out[i]->childList.begin(), out[i]->childList.end());
    return out;
}

void TreeNode::hangFrom(TreeNode* parent) {
    parentNode = parent;
    parent->childList.push_back(this);
}
