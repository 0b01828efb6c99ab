// The tree search: small networks whose trees are worked out by hand, the breadth-first order of
// descendants, and on every shared network a comparison with a plain leaf peeling written here.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "InlineNetwork.h"
#include "Link.h"
#include "Network.h"
#include "Node.h"
#include "Project.h"
#include "TreeFinder.h"
#include "TreeNode.h"
#include "TreeSet.h"

namespace {

class TreeFinderTest : public InlineNetwork {
protected:
    // "J1(R1 J2)": each root with its direct children, roots and children in their order; a
    // child with children of its own is written the same way in place.
    static std::string shape(const TreeNode* t) {
        std::string out = t->node()->name;
        if (t->childCount() == 0) return out;
        out += "(";
        bool first = true;
        for (const TreeNode* c : t->children(false)) {
            out += (first ? "" : " ") + shape(c);
            first = false;
        }
        return out + ")";
    }
    static std::string shapes(const TreeSet& trees) {
        std::string out;
        for (const TreeNode* r : trees.roots()) out += (out.empty() ? "" : " ") + shape(r);
        return out;
    }
};

// Junctions come first in the node list, then the reservoirs, each in file order.
TEST_F(TreeFinderTest, SmallNetworksGiveTheTreesWorkedOutByHand) {
    struct Case {
        const char* what;
        const char* file;
        const char* trees;
    };
    const Case cases[] = {
        {"a line of three nodes hangs from its middle node",
         "[JUNCTIONS]\nJ1 0\nJ2 0\n[RESERVOIRS]\nR1 100\n"
         "[PIPES]\nP1 R1 J1 100 12 100\nP2 J1 J2 100 12 100\n",
         "J1(J2 R1)"},
        {"two linked nodes: the root is the link's start node, whatever the node order",
         "[JUNCTIONS]\nA 0\nB 0\n[PIPES]\nP1 B A 100 12 100\n", "B(A)"},
        {"a line of four nodes whose middle is a link gives one root, listed once",
         "[JUNCTIONS]\nJ1 0\nJ2 0\nJ3 0\nJ4 0\n"
         "[PIPES]\nP1 J1 J2 100 12 100\nP2 J2 J3 100 12 100\nP3 J3 J4 100 12 100\n",
         "J3(J4 J2(J1))"},
        {"three leaves on a loop node hang from it",
         "[JUNCTIONS]\nC 0\nX 0\nY 0\nL1 0\nL2 0\nL3 0\n"
         "[PIPES]\nA1 C X 100 12 100\nA2 X Y 100 12 100\nA3 Y C 100 12 100\n"
         "B1 C L1 100 12 100\nB2 C L2 100 12 100\nB3 L3 C 100 12 100\n",
         "C(L1 L2 L3)"},
        {"a node with three leaves and one link to a loop hangs, with its leaves, from the loop",
         "[JUNCTIONS]\nX 0\nY 0\nZ 0\nC 0\nL1 0\nL2 0\nL3 0\n"
         "[PIPES]\nA1 X Y 100 12 100\nA2 Y Z 100 12 100\nA3 Z X 100 12 100\n"
         "B0 X C 100 12 100\nB1 C L1 100 12 100\nB2 C L2 100 12 100\nB3 C L3 100 12 100\n",
         "X(C(L1 L2 L3))"},
        {"a loop alone has no trees",
         "[JUNCTIONS]\nJ1 0\nJ2 0\nJ3 0\n"
         "[PIPES]\nP1 J1 J2 100 12 100\nP2 J2 J3 100 12 100\nP3 J3 J1 100 12 100\n",
         ""},
        {"two nodes joined by two parallel pipes are a loop",
         "[JUNCTIONS]\nJ1 0\nJ2 0\n[PIPES]\nP1 J1 J2 100 12 100\nP2 J1 J2 100 12 100\n", ""},
        {"a node whose only link leads back to itself is in no tree",
         "[JUNCTIONS]\nJ1 0\n[PIPES]\nP1 J1 J1 100 12 100\n", ""},
        {"a self-loop neither keeps a leaf from being one nor makes one",
         "[JUNCTIONS]\nJ1 0\nJ2 0\nJ3 0\n"
         "[PIPES]\nS1 J1 J1 100 12 100\nP1 J1 J2 100 12 100\nP2 J2 J3 100 12 100\n"
         "S3 J3 J3 100 12 100\n",
         "J2(J1 J3)"},
        {"pumps and valves are links like pipes",
         "[JUNCTIONS]\nJ1 0\nJ2 0\n[RESERVOIRS]\nR1 100\n[PUMPS]\nU1 R1 J1 POWER 10\n"
         "[VALVES]\nV1 J1 J2 12 PRV 50 0\n",
         "J1(J2 R1)"},
        {"separate parts give separate roots: pairs first, then those found by peeling",
         "[JUNCTIONS]\nJ1 0\nJ2 0\nJ3 0\nA 0\nB 0\n"
         "[PIPES]\nP1 J1 J2 100 12 100\nP2 J2 J3 100 12 100\nQ1 A B 100 12 100\n",
         "A(B) J2(J1 J3)"},
    };
    for (const Case& c : cases) {
        Network& net = load(c.file);
        const auto trees = findTrees(net);
        EXPECT_EQ(shapes(*trees), c.trees) << c.what;
        for (const TreeNode* r : trees->roots()) EXPECT_EQ(r->parent(), nullptr) << c.what;
    }
}

TEST(TreeNodeTest, AllChildrenComeLevelByLevel) {
    // Root over leaves L1, L2 and a branch B with children B1, B2; B1 has a child C.
    Network net;
    std::map<std::string, Node*> nodes;
    for (const char* name : {"R", "L1", "L2", "B", "B1", "B2", "C"}) {
        ASSERT_TRUE(net.addElement(Element::NODE, Node::JUNCTION, name));
        nodes[name] = net.findNode(name);
    }
    std::map<std::string, TreeNode> tree;
    for (auto& [name, node] : nodes)
        tree.emplace(std::piecewise_construct, std::forward_as_tuple(name),
                     std::forward_as_tuple(node));
    for (const char* name : {"L1", "L2", "B"}) tree.at(name).hangFrom(&tree.at("R"));
    tree.at("B1").hangFrom(&tree.at("B"));
    tree.at("B2").hangFrom(&tree.at("B"));
    tree.at("C").hangFrom(&tree.at("B1"));

    auto names = [](const std::vector<TreeNode*>& list) { return InlineNetwork::names(list); };
    struct Case {
        const char* node;
        bool all;
        const char* children;
    };
    const Case cases[] = {
        {"R", false, "L1 L2 B"}, {"R", true, "L1 L2 B B1 B2 C"},
        {"B", true, "B1 B2 C"},  {"B1", false, "C"},
        {"L1", false, ""},       {"L1", true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(tree.at(c.node).children(c.all)), c.children) << c.node << " " << c.all;
    EXPECT_EQ(tree.at("R").parent(), nullptr);
    EXPECT_EQ(tree.at("C").parent(), &tree.at("B1"));
}

TEST_F(TreeFinderTest, EverySearchMakesItsOwnTreeNodes) {
    Network& net = load("[JUNCTIONS]\nJ1 0\nJ2 0\nJ3 0\n"
                        "[PIPES]\nP1 J1 J2 100 12 100\nP2 J2 J3 100 12 100\n");
    // Tree nodes live with the search's results, not in the network's pool, so searching
    // again and again takes nothing from the pool.
    const char* poolFree = net.memPool()->currentBlock()->free;
    for (int i = 0; i < 1000; ++i) findTrees(net);
    EXPECT_EQ(net.memPool()->currentBlock()->free, poolFree);
    const auto first = findTrees(net);
    const auto second = findTrees(net);
    ASSERT_EQ(first->roots().size(), 1u);
    ASSERT_EQ(second->roots().size(), 1u);
    EXPECT_NE(first->roots()[0], second->roots()[0]);
    EXPECT_EQ(shapes(*first), shapes(*second));
    EXPECT_EQ(first->nodes().size(), 3u);
}

// ---------------------------------------------------------------------------------------------
// Shared networks against a plain leaf peeling

// Peels nodes of degree 1 (links to other nodes; self-loops not counted) until none is left.
// `removed` receives every node peeled, `lastOfPart` those whose degree fell to 0: the last node
// of a network part that is a tree as a whole.
struct Peeling {
    std::unordered_set<const Node*> removed;
    std::unordered_set<const Node*> lastOfPart;

    explicit Peeling(const Network& net) {
        std::unordered_map<const Node*, int> degree;
        for (const Node* n : net.nodes()) {
            int d = 0;
            for (const Link* l : n->adjacentLinks())
                if (l->fromNode && l->toNode && l->fromNode != l->toNode) ++d;
            degree[n] = d;
        }
        std::vector<const Node*> queue;
        for (const Node* n : net.nodes())
            if (degree[n] == 1) queue.push_back(n);
        while (!queue.empty()) {
            const Node* n = queue.back();
            queue.pop_back();
            if (removed.count(n) || degree[n] != 1) continue;
            removed.insert(n);
            degree[n] = 0;
            // With degree 1 exactly one link leads to a node still there.
            for (const Link* l : n->adjacentLinks()) {
                if (!l->fromNode || !l->toNode || l->fromNode == l->toNode) continue;
                const Node* other = l->fromNode == n ? l->toNode : l->fromNode;
                if (removed.count(other)) continue;
                if (--degree[other] == 1) {
                    queue.push_back(other);
                } else if (degree[other] == 0) {
                    removed.insert(other);
                    lastOfPart.insert(other);
                }
                break;
            }
        }
    }
};

// The node of the tree that holds `t`, walking up from it.
const TreeNode* rootOf(const TreeNode* t) {
    while (t->parent()) t = t->parent();
    return t;
}

// True when the two nodes are joined by a link.
bool linked(const Node* a, const Node* b) {
    return std::any_of(a->adjacentLinks().begin(), a->adjacentLinks().end(),
                       [&](const Link* l) { return l->fromNode == b || l->toNode == b; });
}

class TreesOfSharedNetworks : public ::testing::TestWithParam<const char*> {};

TEST_P(TreesOfSharedNetworks, AgreeWithAPlainLeafPeeling) {
    const auto project = loadSharedNetwork(GetParam());
    if (!project) GTEST_SKIP() << "no shared network " << GetParam();
    const Network& net = *project->getNetwork();
    ASSERT_FALSE(net.nodes().empty());

    const Peeling peeling(net);
    const auto trees = findTrees(net);

    // Every tree node once, each child linked to its parent.
    std::unordered_map<const Node*, const TreeNode*> seen;
    std::unordered_set<const TreeNode*> roots(trees->roots().begin(), trees->roots().end());
    EXPECT_EQ(roots.size(), trees->roots().size()) << "a root is listed twice";
    for (TreeNode* root : trees->roots()) {
        ASSERT_EQ(root->parent(), nullptr);
        std::vector<TreeNode*> members = root->children(true);
        members.push_back(root);
        for (const TreeNode* t : members) {
            EXPECT_TRUE(seen.emplace(t->node(), t).second) << t->node()->name << " is in two trees";
            if (t->parent()) {
                EXPECT_TRUE(linked(t->node(), t->parent()->node())) << t->node()->name;
            }
        }
    }
    EXPECT_EQ(seen.size(), trees->nodes().size()) << "a tree node hangs in no tree";

    // Every node the peeling removes is in a tree: a descendant, or the root of a part that is
    // a tree as a whole. The nodes it keeps appear only as roots with branches.
    std::set<const TreeNode*> partRoots;
    for (const Node* n : net.nodes()) {
        auto found = seen.find(n);
        if (peeling.removed.count(n)) {
            ASSERT_NE(found, seen.end()) << n->name << " was peeled but is in no tree";
            const TreeNode* t = found->second;
            if (!t->parent()) partRoots.insert(t);
        } else if (found != seen.end()) {
            EXPECT_EQ(found->second->parent(), nullptr) << n->name << " is kept, yet hangs";
            EXPECT_GT(found->second->childCount(), 0u) << n->name;
        }
    }
    // One root per part that peels away entirely, and that part is the whole tree of its root.
    std::set<const TreeNode*> lastRoots;
    for (const Node* n : peeling.lastOfPart) lastRoots.insert(rootOf(seen.at(n)));
    EXPECT_EQ(partRoots, lastRoots);
    EXPECT_EQ(partRoots.size(), peeling.lastOfPart.size());
    for (const TreeNode* r : trees->roots())
        EXPECT_TRUE(partRoots.count(r) || !peeling.removed.count(r->node())) << r->node()->name;
}

INSTANTIATE_TEST_SUITE_P(Networks, TreesOfSharedNetworks, ::testing::ValuesIn(SHARED_NETWORKS),
                         sharedNetworkTestName);

} // namespace
