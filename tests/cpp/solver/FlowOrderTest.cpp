/*
 * Checks the link order that FlowOrder::build gives for flows set by hand, with no hydraulic
 * solve. Each test describes a network as rows of links; orderOf builds it, runs the ordering and
 * turns the resulting link indexes back into names to compare with the expected list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlowOrder.h"
#include "TinyNetwork.h"

namespace {

// A link of the table: its name, its end nodes as the input gives them, and its flow (cfs).
struct LinkRow {
    const char* name;
    const char* from;
    const char* to;
    // Negative when water runs from the to node to the from node.
    double flow;
};

struct Case {
    const char* what;
    std::vector<LinkRow> links;
    std::vector<std::string> order;
};

// Names starting with R are reservoirs, with T tanks, the others junctions.
std::vector<std::string> orderOf(const std::vector<LinkRow>& rows) {
    TinyNetwork tiny;
    // Makes a node at its first mention and finds it again afterwards, so rows that share a name
    // are joined there.
    const auto node = [&](const std::string& name) -> Node* {
        if (Node* existing = tiny.net.findNode(name)) return existing;
        if (name[0] == 'R') return tiny.reservoir(name, 100.0);
        if (name[0] == 'T') return tiny.tank(name, 0.0, 10.0, 0.0, 20.0, 10.0);
        return tiny.junction(name, 0.0);
    };
    for (const LinkRow& row : rows)
        tiny.pipe(row.name, node(row.from), node(row.to), 1000.0, 12.0, 100.0)->flow = row.flow;
    std::vector<int> order;
    FlowOrder::build(tiny.net, order);
    std::vector<std::string> names;
    for (int i : order) names.push_back(tiny.net.link(i)->name);
    return names;
}

TEST(FlowOrderTest, EveryJunctionsInflowsComeBeforeItsOutflows) {
    // In the last case J1 and J2 wait for all their inflow, while J3, once P4 is placed, waits for
    // 5 of 10. J3 therefore opens the loop: P3 and P5 leave it, then P1 and P2 follow.
    const Case cases[] = {
        {"a chain listed from its far end",
         {{"P1", "J2", "J3", 1.0}, {"P2", "J1", "J2", 1.0}, {"P3", "R1", "J1", 1.0}},
         {"P3", "P2", "P1"}},
        {"reverse flow runs from the end node",
         {{"P1", "J2", "J1", -1.0}, {"P2", "J1", "R1", -1.0}},
         {"P2", "P1"}},
        {"a junction fed by two links waits for both",
         {{"P1", "J3", "J4", 2.0},
          {"P2", "J1", "J3", 1.0},
          {"P3", "J2", "J3", 1.0},
          {"P4", "R1", "J1", 1.0},
          {"P5", "R1", "J2", 1.0}},
         {"P4", "P5", "P2", "P3", "P1"}},
        {"links without flow go first and carry no order",
         {{"P1", "J1", "J2", 1.0}, {"P2", "J2", "J1", 0.0}, {"P3", "R1", "J1", 1.0}},
         {"P2", "P3", "P1"}},
        {"a tank passes on the water that reached it in the step, as a junction does",
         {{"P1", "T1", "J2", 1.0}, {"P2", "J1", "T1", 1.0}, {"P3", "R1", "J1", 1.0}},
         {"P3", "P2", "P1"}},
        {"a loop the flow goes round opens at the junction with least of its inflow to come",
         {{"P1", "J3", "J1", 1.0},
          {"P2", "J2", "J3", 1.0},
          {"P3", "J1", "J2", 1.0},
          {"P4", "J3", "J4", 1.0},
          {"P5", "J4", "J5", 1.0},
          {"P6", "R1", "J1", 1.0}},
         {"P6", "P3", "P2", "P1", "P4", "P5"}},
        {"the share still to come chooses, not the junction's place in the list",
         {{"P1", "J1", "J2", 5.0},
          {"P2", "J2", "J3", 5.0},
          {"P3", "J3", "J1", 5.0},
          {"P4", "R1", "J3", 5.0},
          {"P5", "J3", "J4", 5.0}},
         {"P4", "P3", "P5", "P1", "P2"}},
    };
    // A failed case does not stop the later ones.
    for (const Case& c : cases) EXPECT_EQ(orderOf(c.links), c.order) << c.what;
}

TEST(FlowOrderTest, LongPipelineIsOrderedWithoutDeepCalls) {
    // 20000 pipes listed from the far end: the order is the list reversed.
    const int count = 20000;
    // The rows keep bare pointers into these strings, so names and nodes are filled completely
    // before the first c_str() and must outlive the orderOf call.
    std::vector<std::string> names;
    std::vector<LinkRow> rows;
    std::vector<std::string> nodes{"R0"};
    for (int i = 1; i <= count; ++i) nodes.push_back("J" + std::to_string(i));
    for (int i = count; i >= 1; --i) names.push_back("P" + std::to_string(i));
    // For i = 20000 this is names[0], P20000, from J19999 to J20000; for i = 1 it is P1, from R0
    // to J1.
    for (int i = count; i >= 1; --i)
        rows.push_back({names[count - i].c_str(), nodes[i - 1].c_str(), nodes[i].c_str(), 1.0});
    const std::vector<std::string> order = orderOf(rows);
    // Stops here on a wrong size, since front() and back() need a non-empty list.
    ASSERT_EQ(order.size(), static_cast<size_t>(count));
    EXPECT_EQ(order.front(), "P1");
    EXPECT_EQ(order.back(), "P" + std::to_string(count));
}

} // namespace
