/*
 * Walks the trees of one search through handles that pair a tree node with the search's shared
 * results. Reading the node, its parent or its children goes through liveWrapper first, so a stale
 * wrapper stops the call before the tree is followed.
 */
#include "AqTreeNode.h"

#include <stdexcept>
#include <vector>

#include "AqNode.h"
#include "AqObject.h"
#include "TreeNode.h"
#include "TreeSet.h"

namespace AqNetwork {

AqTreeNode::Forest::Forest() = default;
AqTreeNode::Forest::~Forest() = default;

AqTreeNode::AqTreeNode(std::shared_ptr<const Forest> forest, const ::TreeNode* treeNode)
    : forest(std::move(forest)), treeNode(treeNode) {}

AqNode* AqTreeNode::liveWrapper() const {
    auto found = forest->wrappers.find(treeNode);
    // A missing wrapper is not an error here: node() refuses it, while parent() and children()
    // carry on.
    if (found == forest->wrappers.end()) return nullptr;
    if (!found->second->isAttached())
        throw StaleObjectError("this tree node is no longer valid: its node was deleted, or the "
                               "network was cleared or loaded again; call find_trees again");
    return found->second;
}

AqNode* AqTreeNode::node() const {
    AqNode* wrapper = liveWrapper();
    if (!wrapper) throw std::out_of_range("invalid map<K, T> key");
    return wrapper;
}

std::optional<AqTreeNode> AqTreeNode::parent() const {
    liveWrapper();
    if (!treeNode->parent()) return std::nullopt;
    return AqTreeNode(forest, treeNode->parent());
}

AqTreeNodeVector AqTreeNode::children(bool all) const {
    liveWrapper();
    std::vector<AqTreeNode> out;
    for (const ::TreeNode* child : treeNode->children(all)) out.emplace_back(forest, child);
    // The list needs no keeper of its own, since each handle in it shares the forest.
    return AqTreeNodeVector(std::move(out), nullptr);
}

} // namespace AqNetwork
