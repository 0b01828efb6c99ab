#include "TreeFinder.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ConnectingLinks.h"
#include "Link.h"
#include "Network.h"
#include "Node.h"

namespace {

// A set that remembers the order of insertion, so that the search meets its tree nodes in
// node-list order and gives the same trees on every run.
class OrderedSet {
public:
    void insert(TreeNode* t) {
        if (members.insert(t).second) order.push_back(t);
    }
    bool empty() const { return order.empty(); }
    const std::vector<TreeNode*>& items() const { return order; }
    void clear() {
        order.clear();
        members.clear();
    }
    // Keeps only the entries for which keep() is true, in their order.
    template <typename Keep> void retain(Keep keep) {
        std::vector<TreeNode*> kept;
        for (TreeNode* t : order)
            if (keep(t))
                kept.push_back(t);
            else
                members.erase(t);
        order.swap(kept);
    }

private:
    std::vector<TreeNode*> order;
    std::unordered_set<TreeNode*> members;
};

class TreeSearch {
public:
    explicit TreeSearch(const Network& network) : net(network), trees(new TreeSet) {}

    std::unique_ptr<TreeSet> run() {
        findLeaves();
        pairLeaves();
        while (!frontier.empty()) {
            peel();
            promote();
        }
        // Candidates left over have a loop through them: each is the root of its branches.
        for (TreeNode* t : pairRoots) trees->addRoot(t);
        for (TreeNode* t : promotedRoots) trees->addRoot(t);
        for (TreeNode* t : candidates.items()) trees->addRoot(t);
        return std::move(trees);
    }

private:
    const std::vector<Link*>& linksOf(const Node* node) {
        auto found = links.find(node);
        if (found == links.end()) found = links.emplace(node, connectingLinks(*node)).first;
        return found->second;
    }
    std::size_t degree(const Node* node) { return linksOf(node).size(); }

    TreeNode* treeNodeOf(Node* node) {
        auto found = made.find(node);
        if (found != made.end()) return found->second;
        TreeNode* t = trees->make(node);
        made.emplace(node, t);
        return t;
    }

    // Every node with one link starts a branch.
    void findLeaves() {
        for (Node* node : net.nodes())
            if (degree(node) == 1) frontier.insert(treeNodeOf(node));
    }

    // Two leaves linked to each other make a network part of their own: the link's start node
    // is its root.
    void pairLeaves() {
        std::vector<Link*> pairs;
        std::unordered_set<Link*> seen;
        for (TreeNode* t : frontier.items()) {
            Link* link = linksOf(t->node()).front();
            Node* other = t->node()->otherEndOf(link);
            if (made.count(other) && seen.insert(link).second) pairs.push_back(link);
        }
        if (pairs.empty()) return;
        std::unordered_set<TreeNode*> paired;
        for (Link* link : pairs) {
            TreeNode* root = made.at(link->fromNode);
            TreeNode* child = made.at(link->toNode);
            child->hangFrom(root);
            pairRoots.push_back(root);
            paired.insert(root);
            paired.insert(child);
        }
        frontier.retain([&](TreeNode* t) { return paired.count(t) == 0; });
    }

    // Each frontier node hangs from its one neighbour that is not yet its child.
    void peel() {
        for (TreeNode* t : frontier.items()) {
            Node* parent = parentNodeOf(t);
            if (!parent) {
                // Its last neighbour became its child earlier in this pass: it is the root of
                // its part, which the promotion below records.
                candidates.insert(t);
                continue;
            }
            TreeNode* p = treeNodeOf(parent);
            t->hangFrom(p);
            candidates.insert(p);
        }
        frontier.clear();
    }

    Node* parentNodeOf(TreeNode* t) {
        const std::vector<Link*>& own = linksOf(t->node());
        if (own.size() != t->childCount() + 1) return nullptr;
        std::unordered_set<const Node*> childNodes;
        for (TreeNode* c : t->children(false)) childNodes.insert(c->node());
        for (Link* link : own) {
            Node* other = t->node()->otherEndOf(link);
            if (childNodes.count(other)) continue;
            // A node that hangs from another already is never a parent: its only free link
            // leads to the node it hangs from.
            auto found = made.find(other);
            if (found != made.end() && found->second->parent()) return nullptr;
            return other;
        }
        return nullptr;
    }

    // A candidate with one link left over joins the frontier; one with none is a root.
    void promote() {
        candidates.retain([&](TreeNode* t) {
            const std::size_t d = degree(t->node());
            const std::size_t k = t->childCount();
            if (d == k + 1) {
                frontier.insert(t);
                return false;
            }
            if (d == k) {
                promotedRoots.push_back(t);
                return false;
            }
            return true;
        });
    }

    const Network& net;
    std::unique_ptr<TreeSet> trees;
    std::unordered_map<const Node*, std::vector<Link*>> links;
    std::unordered_map<const Node*, TreeNode*> made;
    OrderedSet frontier;
    OrderedSet candidates;
    std::vector<TreeNode*> pairRoots;
    std::vector<TreeNode*> promotedRoots;
};

} // namespace

std::unique_ptr<TreeSet> findTrees(const Network& network) { return TreeSearch(network).run(); }
