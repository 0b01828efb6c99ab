/*
 * Follows a quality source from its creation to the quality of the water leaving its node.
 * addSource attaches a record to a node, setStrength turns base strength and pattern into an
 * internal strength, and getQuality mixes that strength with the node's quality according to the
 * source type and the kind of node. The record is shared through node->qualSource, and both
 * calculations store their result in it as well as returning it.
 */
#include "QualSource.h"
#include "NodeFixture.h"

namespace {

class QualSourceTest : public NodeFixture {};

TEST_F(QualSourceTest, AddSourceSetsUpAndReusesTheRecord) {
    Pattern* pattern = addPattern("P", {1});
    Junction* junction = addJunction("J1");
    ASSERT_TRUE(QualSource::addSource(junction, QualSource::MASS, 5.0, pattern));
    QualSource* source = junction->qualSource;
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->type, QualSource::MASS);
    EXPECT_DOUBLE_EQ(source->baseStrength, 5.0);
    EXPECT_EQ(source->pattern, pattern);

    // Nonzero values make the reset visible. The second addSource must clear them, or the new
    // source would start with flow and quality of the old one.
    source->outflow = 3.0;
    source->quality = 2.0;
    ASSERT_TRUE(QualSource::addSource(junction, QualSource::SETPOINT, 1.0, nullptr));
    // The record is reused in place, so pointers to it stay valid after a source is redefined.
    EXPECT_EQ(junction->qualSource, source);
    EXPECT_EQ(source->type, QualSource::SETPOINT);
    EXPECT_EQ(source->pattern, nullptr);
    EXPECT_DOUBLE_EQ(source->outflow, 0.0);
    EXPECT_DOUBLE_EQ(source->quality, 0.0);
}

TEST_F(QualSourceTest, StrengthInInternalUnits) {
    Pattern* doubled = addPattern("P", {2.0});
    struct Case {
        int type;
        double base;
        bool patterned;
        double strength;
    };
    // A concentration of 0.0353145 / 0.0353145 gives 1, doubled by a pattern factor of 2. A mass
    // rate is divided by 60 instead. No pattern counts as a factor of 1.
    const Case cases[] = {
        // mg/L to mass per cubic foot: divide by 0.0353145 ft^3 per litre.
        {QualSource::CONCEN, 0.0353145, false, 1.0},
        {QualSource::FLOWPACED, 0.0353145, true, 2.0},
        {QualSource::SETPOINT, 0.0706290, false, 2.0},
        // Mass per minute to mass per second.
        {QualSource::MASS, 60.0, false, 1.0},
        {QualSource::MASS, 60.0, true, 2.0},
    };
    Junction* junction = addJunction("J1");
    for (const Case& c : cases) {
        ASSERT_TRUE(
            QualSource::addSource(junction, c.type, c.base, c.patterned ? doubled : nullptr));
        EXPECT_NEAR(junction->qualSource->setStrength(junction), c.strength, 1e-12)
            << QualSource::SourceTypeWords[c.type];
        EXPECT_NEAR(junction->qualSource->strength, c.strength, 1e-12);
    }
}

TEST_F(QualSourceTest, QualityLeavingTheNode) {
    Junction* junction = addJunction("J1");
    Tank* tank = addTank("T1");
    Reservoir* reservoir = addReservoir("R1");
    struct Case {
        const char* label;
        Node* node;
        int type;
        // sourceOutflow is what leaves through the links; nodeOutflow is the node's own exchange,
        // negative when water enters there.
        double strength, sourceOutflow, nodeOutflow, nodeQuality;
        double quality;
    };
    // Mass adds 10 / 2 = 5 to the quality of 3; flow paced adds the full 10. A set point raises
    // the quality but does not lower it. Concentration at a junction adds 8 x 1 / 4 = 2, at a tank
    // the higher value wins, and at a reservoir it replaces the quality.
    const Case cases[] = {
        {"no outflow", junction, QualSource::MASS, 10, 0, 0, 3, 3},
        {"mass", junction, QualSource::MASS, 10, 2, 0, 3, 8},
        {"flow paced", junction, QualSource::FLOWPACED, 10, 2, 0, 3, 13},
        {"set point above", junction, QualSource::SETPOINT, 10, 2, 0, 3, 10},
        {"set point below", junction, QualSource::SETPOINT, 1, 2, 0, 3, 3},
        // 1 cfs enters at the junction, 4 cfs leave through its links.
        {"concentration with inflow", junction, QualSource::CONCEN, 8, 4, -1, 3, 5},
        {"concentration without inflow", junction, QualSource::CONCEN, 8, 4, 1, 3, 3},
        {"concentration at tank", tank, QualSource::CONCEN, 8, 4, 0, 3, 8},
        {"concentration below tank", tank, QualSource::CONCEN, 1, 4, 0, 3, 3},
        {"concentration at reservoir", reservoir, QualSource::CONCEN, 1, 4, 0, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(QualSource::addSource(c.node, c.type, 0.0, nullptr));
        QualSource* source = c.node->qualSource;
        // These fields are filled after addSource, which resets the source's outflow.
        source->strength = c.strength;
        source->outflow = c.sourceOutflow;
        c.node->outflow = c.nodeOutflow;
        c.node->quality = c.nodeQuality;
        EXPECT_DOUBLE_EQ(source->getQuality(c.node), c.quality);
        EXPECT_DOUBLE_EQ(source->quality, c.quality);
    }
}

TEST_F(QualSourceTest, EveryNodeKindHoldsOnToItsSourcePattern) {
    Junction* junction = addJunction("J1");
    Tank* tank = addTank("T1");
    Reservoir* reservoir = addReservoir("R1");
    for (Node* node : std::initializer_list<Node*>{junction, tank, reservoir}) {
        SCOPED_TRACE(node->name);
        Pattern* pattern = addPattern("P_" + node->name, {1});
        EXPECT_FALSE(node->refersTo(pattern));
        ASSERT_TRUE(QualSource::addSource(node, QualSource::CONCEN, 1.0, pattern));
        EXPECT_TRUE(node->refersTo(pattern));
        // A pattern in use cannot be removed, or the source would be left with a pointer to
        // nothing.
        EXPECT_FALSE(net.removePattern(pattern));
        EXPECT_EQ(net.findPattern(pattern->name), pattern);
        // Dropping the reference is enough to free the pattern for removal; the source itself
        // stays.
        node->qualSource->pattern = nullptr;
        EXPECT_TRUE(net.removePattern(pattern));
    }
}

} // namespace
