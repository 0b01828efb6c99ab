// The chain search: small networks whose chains are worked out by hand, rings, and on every
// shared network the properties every chain must have.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ChainFinder.h"
#include "InlineNetwork.h"
#include "Link.h"
#include "Network.h"
#include "Node.h"
#include "Project.h"

namespace {

class ChainFinderTest : public InlineNetwork {
protected:
    // The chains of the network, each as its names, separated by " | ".
    std::string chainsOf(const std::string& file) {
        std::string out;
        for (const Chain& c : findChains(load(file))) out += (out.empty() ? "" : " | ") + names(c);
        return out;
    }
};

// A line R1-J1-J2-J3-J4 whose J4 also feeds J5 and J6. Diameters of P1, P3 and P4 in inches
// (0.1 ft = 1.2 in); P2 is a pipe of diameter p2, or the given pump or valve line.
std::string line(const char* d1, const char* d3, const char* p2, const char* p2Section = "PIPES") {
    return std::string("[RESERVOIRS]\nR1 100\n[JUNCTIONS]\nJ1 0\nJ2 0\nJ3 0\nJ4 0\nJ5 0\nJ6 0\n"
                       "[PIPES]\nP1 R1 J1 100 ") +
           d1 + " 100\nP3 J2 J3 100 " + d3 + " 100\nP4 J3 J4 100 " + d3 +
           " 100\nP5 J4 J5 100 12 100\nP6 J4 J6 100 12 100\n[" + p2Section + "]\nP2 J1 J2 " + p2 +
           "\n";
}

TEST_F(ChainFinderTest, SmallNetworksGiveTheChainsWorkedOutByHand) {
    struct Case {
        const char* what;
        std::string file;
        const char* chains;
    };
    const Case cases[] = {
        {"a line of equal pipes from a reservoir to a junction with three links",
         line("12", "12", "100 12 100"), "R1 P1 J1 P2 J2 P3 J3 P4 J4"},
        // 0.3 ft and 0.45 ft at J1 differ by 0.15: J1 ends the chain that J2 seeds.
        {"pipes 0.15 ft apart meet at no chain junction", line("3.6", "5.4", "100 5.4 100"),
         "J1 P2 J2 P3 J3 P4 J4"},
        // 0.3 ft and 0.39 ft differ by 0.09; so do P1 and each pipe after it.
        {"pipes 0.09 ft apart meet at a chain junction", line("3.6", "4.68", "100 4.68 100"),
         "R1 P1 J1 P2 J2 P3 J3 P4 J4"},
        // J2 (0.39 ft and 0.48 ft) is a chain junction, but P3 is 0.18 ft from the seed's P1.
        {"each pipe is compared with the seed's first pipe", line("3.6", "5.76", "100 4.68 100"),
         "R1 P1 J1 P2 J2 | J2 P3 J3 P4 J4"},
        {"a junction beside a pump is never inside a chain", line("12", "12", "POWER 10", "PUMPS"),
         "J2 P3 J3 P4 J4"},
        {"a junction beside a valve is never inside a chain",
         line("12", "12", "12 PRV 50 0", "VALVES"), "J2 P3 J3 P4 J4"},
        // J1 seeds R1 ... J4 (6, 6, 5, 5 in); J5 then seeds a chain over 4 in pipes, whose 5 in
        // neighbours are within 0.1 ft of its own but already in the first chain.
        {"a chain ends at the end of an earlier chain: no link is in two",
         "[RESERVOIRS]\nE1 100\nE2 100\n[JUNCTIONS]\nJ1 0\nJ2 0\nJ3 0\nJ4 0\nJ5 0\n[PIPES]\n"
         "P1 E1 J1 100 6 100\nP2 J1 J2 100 6 100\nP3 J2 J3 100 5 100\nP4 J3 J4 100 5 100\n"
         "P5 J4 J5 100 4 100\nP6 J5 E2 100 4 100\n",
         "E1 P1 J1 P2 J2 P3 J3 P4 J4 | E2 P6 J5 P5 J4"},
        {"two parallel pipes to a node linked on: a chain from that node back to it",
         "[JUNCTIONS]\nN 0\nS 0\nX 0\n[PIPES]\nA N S 100 12 100\nB S N 100 12 100\n"
         "C N X 100 12 100\n",
         "N A S B N"},
        {"a ring of chain junctions only: one closed chain from the first junction",
         "[JUNCTIONS]\nJ1 0\nJ2 0\nJ3 0\nJ4 0\n[PIPES]\nP1 J1 J2 100 12 100\n"
         "P2 J2 J3 100 12 100\nP3 J3 J4 100 12 100\nP4 J4 J1 100 12 100\n",
         "J1 P1 J2 P2 J3 P3 J4 P4 J1"},
        {"two junctions joined only by two parallel pipes are a ring",
         "[JUNCTIONS]\nJ1 0\nJ2 0\n[PIPES]\nP1 J1 J2 100 12 100\nP2 J2 J1 100 12 100\n",
         "J1 P1 J2 P2 J1"},
        {"a ring through one other node closes at that node",
         "[JUNCTIONS]\nJ1 0\nJ2 0\nJ3 0\n[TANKS]\nT1 0 10 0 20 50 0\n[PIPES]\n"
         "P1 T1 J1 100 12 100\nP2 J1 J2 100 12 100\nP3 J2 J3 100 12 100\nP4 J3 T1 100 12 100\n",
         "T1 P4 J3 P3 J2 P2 J1 P1 T1"},
        {"a junction with a self-loop is not a chain junction",
         "[JUNCTIONS]\nJ1 0\nJ2 0\nJ3 0\n[PIPES]\nP1 J1 J2 100 12 100\nP2 J2 J2 100 12 100\n"
         "P3 J2 J3 100 12 100\nP4 J1 J3 100 12 100\n",
         "J2 P1 J1 P4 J3 P3 J2"},
        {"a junction with two links of which one is a self-loop is not one either",
         "[JUNCTIONS]\nJ1 0\nJ2 0\n[PIPES]\nP1 J1 J2 100 12 100\nP2 J2 J2 100 12 100\n", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(chainsOf(c.file), c.chains) << c.what;
}

// ---------------------------------------------------------------------------------------------
// Shared networks: what every chain must be

bool isChainJunction(const Node* n) {
    if (n->type() != Node::JUNCTION || n->adjacentLinks().size() != 2) return false;
    std::vector<const Link*> links(n->adjacentLinks().begin(), n->adjacentLinks().end());
    for (const Link* l : links)
        if (l->type() != Link::PIPE || l->fromNode == l->toNode) return false;
    return std::fabs(links[0]->diameter - links[1]->diameter) < 0.1;
}

class ChainsOfSharedNetworks : public ::testing::TestWithParam<const char*> {};

TEST_P(ChainsOfSharedNetworks, AreRunsOfPipesThroughTwoPipeJunctions) {
    const auto project = loadSharedNetwork(GetParam());
    if (!project) GTEST_SKIP() << "no shared network " << GetParam();
    const Network& net = *project->getNetwork();
    const std::vector<Chain> chains = findChains(net);

    std::unordered_map<const Node*, int> chainsThrough;
    std::unordered_set<const Link*> linksUsed;
    for (const Chain& chain : chains) {
        const std::string text = InlineNetwork::names(chain);
        ASSERT_GE(chain.size(), 5u) << text;
        ASSERT_EQ(chain.size() % 2, 1u) << text;
        const auto* first = dynamic_cast<const Node*>(chain.front());
        ASSERT_NE(first, nullptr) << text;
        const double diameter = static_cast<const Link*>(chain[1])->diameter;
        for (std::size_t i = 1; i < chain.size(); i += 2) {
            const auto* link = dynamic_cast<const Link*>(chain[i]);
            const auto* before = dynamic_cast<const Node*>(chain[i - 1]);
            const auto* after = dynamic_cast<const Node*>(chain[i + 1]);
            ASSERT_TRUE(link && before && after) << text;
            EXPECT_TRUE((link->fromNode == before && link->toNode == after) ||
                        (link->fromNode == after && link->toNode == before))
                << text << ": " << link->name;
            EXPECT_EQ(link->type(), Link::PIPE) << text;
            EXPECT_LT(std::fabs(link->diameter - diameter), 0.1) << text;
            EXPECT_TRUE(linksUsed.insert(link).second) << link->name << " is in two chains";
            if (i + 1 < chain.size() - 1) {
                EXPECT_EQ(after->type(), Node::JUNCTION) << text;
                EXPECT_EQ(after->adjacentLinks().size(), 2u) << text;
                ++chainsThrough[after];
            }
        }
    }
    // Every chain junction is in a chain, and no node lies inside two.
    for (const Node* n : net.nodes()) {
        if (isChainJunction(n)) {
            const bool inChain = chainsThrough.count(n) > 0 ||
                                 std::any_of(chains.begin(), chains.end(), [&](const Chain& c) {
                                     return c.front() == n || c.back() == n;
                                 });
            EXPECT_TRUE(inChain) << n->name;
        }
        auto found = chainsThrough.find(n);
        if (found != chainsThrough.end()) {
            EXPECT_EQ(found->second, 1) << n->name;
        }
    }
    // The same network gives the same chains.
    const std::vector<Chain> again = findChains(net);
    EXPECT_EQ(again, chains);
}

INSTANTIATE_TEST_SUITE_P(Networks, ChainsOfSharedNetworks, ::testing::ValuesIn(SHARED_NETWORKS),
                         sharedNetworkTestName);

} // namespace
