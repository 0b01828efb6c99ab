/*
 * Checks what pipes, pumps and valves share as links: creation from a type code, references to end
 * nodes, the text for a status change, and results read back by period. Links made directly by the
 * pool factory have their destructors called by hand. Results are held as pointers to records
 * stored elsewhere, selected by an index on the link.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EpsResultStore.h"
#include "Link.h"
#include "MemPool.h"
#include "Network.h"
#include "Node.h"
#include "Pipe.h"
#include "Pump.h"
#include "Valve.h"

namespace {

TEST(LinkTest, FactoryBuildsEachKindOrNothing) {
    struct Case {
        int type;
        bool built;
        const char* typeStr;
    };
    // A new valve names itself by its valve type, TCV, rather than Valve. The codes 3 and -1 match
    // no kind of link and give null.
    const Case cases[] = {
        {Link::PIPE, true, "Pipe"},
        {Link::PUMP, true, "Pump"},
        {Link::VALVE, true, "TCV"},
        {3, false, ""},
        {-1, false, ""},
    };
    MemPool pool;
    for (const Case& c : cases) {
        Link* link = Link::create(c.type, "L", &pool);
        ASSERT_EQ(link != nullptr, c.built) << c.type;
        if (!link) continue;
        EXPECT_EQ(link->type(), c.type);
        EXPECT_EQ(link->typeStr(), c.typeStr);
        EXPECT_EQ(link->name, "L");
        EXPECT_EQ(link->index, -1);
        // The pool supplies the memory, so the destructor is called explicitly instead of using
        // delete.
        link->~Link();
    }
    EXPECT_EQ(Link::create(Link::PIPE, "L", nullptr), nullptr);
}

TEST(LinkTest, RefersToItsEndNodesOnly) {
    Network net;
    ASSERT_TRUE(net.addElement(Element::NODE, Node::JUNCTION, "A"));
    ASSERT_TRUE(net.addElement(Element::NODE, Node::JUNCTION, "B"));
    ASSERT_TRUE(net.addElement(Element::NODE, Node::JUNCTION, "C"));
    ASSERT_TRUE(net.addElement(Element::LINK, Link::PIPE, "P1"));
    Link* link = net.findLink("P1");
    link->fromNode = net.findNode("A");
    link->toNode = net.findNode("B");
    EXPECT_TRUE(link->refersTo(net.findNode("A")));
    EXPECT_TRUE(link->refersTo(net.findNode("B")));
    EXPECT_FALSE(link->refersTo(net.findNode("C")));
    EXPECT_FALSE(link->refersTo(nullptr));
    EXPECT_FALSE(link->refersTo(link));

    // A link that lost an end node refers to nothing there.
    link->toNode = nullptr;
    // Comparing pointers alone would match the missing end node here, so null has to be ruled out
    // separately.
    EXPECT_FALSE(link->refersTo(nullptr));
}

TEST(LinkTest, StatusChangeText) {
    struct Case {
        int type;
        int oldStatus;
        int status;
        const char* text;
    };
    // A status code without a name, such as 7, is written as its number.
    const Case cases[] = {
        {Link::PIPE, Link::LINK_OPEN, Link::LINK_CLOSED,
         "    Pipe P1 status changed from OPEN to CLOSED"},
        {Link::PUMP, Link::TEMP_CLOSED, Link::LINK_OPEN,
         "    Pump P1 status changed from TEMP_CLOSED to OPEN"},
        {Link::VALVE, Link::VALVE_ACTIVE, Link::LINK_OPEN,
         "    TCV P1 status changed from ACTIVE to OPEN"},
        {Link::PIPE, 7, Link::LINK_OPEN, "    Pipe P1 status changed from 7 to OPEN"},
    };
    MemPool pool;
    for (const Case& c : cases) {
        Link* link = Link::create(c.type, "P1", &pool);
        // The link already has the new status when the text is built, so the old one must be
        // passed in.
        link->status = c.status;
        EXPECT_EQ(link->statusChangeText(c.oldStatus), c.text);
        link->~Link();
    }
}

TEST(LinkTest, ResultGettersReadTheSelectedPeriod) {
    Pipe pipe("P1");
    // Sized up front because the pipe keeps pointers to these records; growing the vector later
    // could move them.
    std::vector<LinkEpsRecord> records(2);
    records[0].flow = 1.0;
    records[1].flow = 2.0;
    records[1].leakage = 0.5;
    records[1].headLoss = 3.0;
    records[1].quality = 4.0;
    records[1].status = Link::LINK_OPEN;
    for (LinkEpsRecord& r : records) pipe.results.push_back(&r);

    // With two records the valid indexes are 0 and 1, so these lie just outside on either side and
    // read as zero.
    for (int index : {-1, 2}) {
        pipe.resultIndex = index;
        EXPECT_DOUBLE_EQ(pipe.resultFlow(), 0.0) << index;
        EXPECT_EQ(pipe.resultStatus(), 0) << index;
    }
    pipe.resultIndex = 0;
    EXPECT_DOUBLE_EQ(pipe.resultFlow(), 1.0);
    pipe.resultIndex = 1;
    EXPECT_DOUBLE_EQ(pipe.resultFlow(), 2.0);
    EXPECT_DOUBLE_EQ(pipe.resultLeakage(), 0.5);
    EXPECT_DOUBLE_EQ(pipe.resultHeadLoss(), 3.0);
    EXPECT_DOUBLE_EQ(pipe.resultQuality(), 4.0);
    EXPECT_EQ(pipe.resultStatus(), Link::LINK_OPEN);
}

TEST(LinkTest, OnlyPressureValvesAndConstantPowerPumpsSaySo) {
    Pipe pipe("P");
    Pump pump("PU");
    Valve prv("V1"), psv("V2");
    // A valve answers by its valve type and a pump by its curve type, so both are set before
    // asking.
    prv.valveType = Valve::PRV;
    psv.valveType = Valve::PSV;
    pump.pumpCurve.type = PumpCurve::CONST_HP;
    EXPECT_FALSE(pipe.isPRV() || pipe.isPSV() || pipe.isConstHP());
    EXPECT_TRUE(prv.isPRV() && !prv.isPSV());
    EXPECT_TRUE(psv.isPSV() && !psv.isPRV());
    EXPECT_TRUE(pump.isConstHP());
    EXPECT_FALSE(prv.canLeak() || pump.canLeak());
    EXPECT_DOUBLE_EQ(pump.getVolume() + prv.getVolume(), 0.0);
}

} // namespace
