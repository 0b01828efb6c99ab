/*
 * Checks what a junction does with its demands, pressure limits, emitter and pattern references.
 * Values are set in user units and turned into internal ones by convertUnits, which also fills in
 * what the user left out: the demand list from the primary demand, the pressure limits from the
 * network options. The later tests set internal values directly and follow the steps of a run:
 * initialize, full demand, then demand and emitter flow at a given head.
 */
#include "DemandModel.h"
#include "Emitter.h"
#include "NodeFixture.h"
#include "QualSource.h"

namespace {

class JunctionTest : public NodeFixture {};

TEST_F(JunctionTest, ConvertUnitsCopiesPrimaryDemandWhenNoCategories) {
    useInternalUnits();
    // Factors are user units per internal unit, so conversion divides: 30.48 / 0.3048 = 100 ft and
    // 56.634 / 28.317 = 2 cfs.
    net.units.factors[Units::LENGTH] = 0.3048;
    net.units.factors[Units::FLOW] = 28.317; // L/s per cfs
    Pattern* pattern = addPattern("P1", {1.0});
    Junction* junction = addJunction("J1");
    junction->elevation = 30.48;
    junction->primaryDemand.baseDemand = 56.634;
    junction->primaryDemand.timePattern = pattern;
    junction->convertUnits(&net);

    EXPECT_NEAR(junction->elevation, 100.0, 1e-9);
    // The copy matters because findFullDemand sums the demands list only; with an empty list the
    // junction would draw nothing.
    ASSERT_EQ(junction->demands.size(), 1u);
    EXPECT_NEAR(junction->demands.front().baseDemand, 2.0, 1e-12);
    EXPECT_EQ(junction->demands.front().timePattern, pattern);
    // The primary demand keeps the value the user gave.
    EXPECT_DOUBLE_EQ(junction->primaryDemand.baseDemand, 56.634);
}

TEST_F(JunctionTest, ConvertUnitsLeavesPrimaryOutOfGivenCategories) {
    useInternalUnits();
    net.units.factors[Units::FLOW] = 448.831;
    Junction* junction = addJunction("J1");
    junction->primaryDemand.baseDemand = 100.0;
    Demand a;
    a.baseDemand = 448.831;
    Demand b;
    b.baseDemand = 897.662;
    junction->demands.push_back(a);
    junction->demands.push_back(b);
    junction->convertUnits(&net);

    // Given categories replace the primary demand: its 100 is not added as a third entry, and the
    // two listed values become 1 and 2 cfs.
    ASSERT_EQ(junction->demands.size(), 2u);
    EXPECT_NEAR(junction->demands.front().baseDemand, 1.0, 1e-12);
    EXPECT_NEAR(junction->demands.back().baseDemand, 2.0, 1e-12);
}

TEST_F(JunctionTest, PressureLimitsTakeOptionsWhenUnset) {
    useInternalUnits();
    net.units.factors[Units::PRESSURE] = 0.4333; // psi per ft
    // The options are in user units as well and are divided by the same factor: 4.333 / 0.4333 =
    // 10 ft and 8.666 / 0.4333 = 20 ft.
    net.options.valueOptions[Options::MINIMUM_PRESSURE] = 4.333;
    net.options.valueOptions[Options::SERVICE_PRESSURE] = 8.666;
    struct Case {
        double minGiven, fullGiven; // user units; UNSET_VALUE when left out
        double minFt, fullFt;
    };
    // Each limit falls back on its own. A given 0 is a real limit and not a missing one, which is
    // why the second row expects 0 ft and not the option's 10.
    const Case cases[] = {
        {UNSET_VALUE, UNSET_VALUE, 10.0, 20.0},
        {0.0, UNSET_VALUE, 0.0, 20.0},
        {UNSET_VALUE, 43.33, 10.0, 100.0},
        {2.1665, 4.333, 5.0, 10.0},
    };
    int n = 0;
    for (const Case& c : cases) {
        Junction* junction = addJunction("J" + std::to_string(++n));
        junction->minimumPressure = c.minGiven;
        junction->fullPressure = c.fullGiven;
        junction->convertUnits(&net);
        EXPECT_NEAR(junction->minimumPressure, c.minFt, 1e-9) << junction->name;
        EXPECT_NEAR(junction->fullPressure, c.fullFt, 1e-9) << junction->name;
    }
}

TEST_F(JunctionTest, StartHeadIsMidwayThroughPressureRange) {
    struct Case {
        double elevation, minPressure, fullPressure, head;
    };
    // The expected head is the elevation plus half the difference of the two pressures: 50 + (30 -
    // 10) / 2 = 60. Equal pressures leave the head at the elevation.
    const Case cases[] = {
        {100, 0, 20, 110},
        {50, 10, 30, 60},
        {0, 0, 0, 0},
        {-5, 20, 20, -5},
    };
    for (const Case& c : cases) {
        Junction* junction = addJunction("J");
        junction->elevation = c.elevation;
        junction->minimumPressure = c.minPressure;
        junction->fullPressure = c.fullPressure;
        // Leftovers of an earlier run: initialize must clear the flows and the fixed grade, and
        // start the quality from its initial value.
        junction->actualDemand = 3;
        junction->outflow = 4;
        junction->fixedGrade = true;
        junction->initialQuality = 0.7;
        junction->initialize(&net);
        EXPECT_DOUBLE_EQ(junction->head, c.head) << c.elevation << " " << c.minPressure;
        EXPECT_DOUBLE_EQ(junction->actualDemand, 0.0);
        EXPECT_DOUBLE_EQ(junction->outflow, 0.0);
        EXPECT_FALSE(junction->fixedGrade);
        EXPECT_DOUBLE_EQ(junction->quality, 0.7);
    }
}

TEST_F(JunctionTest, FullDemandSumsCategories) {
    Pattern* own = addPattern("P1", {3.0});
    Junction* junction = addJunction("J1");
    Demand plain;
    plain.baseDemand = 2.0;
    Demand patterned;
    patterned.baseDemand = 1.0;
    // A category with its own pattern uses that factor, 3, in place of the default 0.5; the
    // multiplier applies to both.
    patterned.timePattern = own;
    junction->demands.push_back(plain);
    junction->demands.push_back(patterned);

    // multiplier 1.5, default pattern factor 0.5: 1.5 x 2 x 0.5 + 1.5 x 1 x 3.
    junction->findFullDemand(1.5, 0.5);
    EXPECT_DOUBLE_EQ(junction->fullDemand, 6.0);
    EXPECT_DOUBLE_EQ(junction->actualDemand, 6.0);
    EXPECT_DOUBLE_EQ(junction->demands.front().fullDemand, 1.5);
    EXPECT_DOUBLE_EQ(junction->demands.back().fullDemand, 4.5);

    Junction* empty = addJunction("J2");
    // The stale 9 shows that the sum is written even when there is no category to add.
    empty->fullDemand = 9;
    empty->findFullDemand(1.0, 1.0);
    EXPECT_DOUBLE_EQ(empty->fullDemand, 0.0);
    EXPECT_DOUBLE_EQ(empty->actualDemand, 0.0);
}

TEST_F(JunctionTest, ActualDemandComesFromTheDemandModelAtPressure) {
    Junction* junction = addJunction("J1");
    junction->elevation = 100;
    junction->minimumPressure = 0;
    junction->fullPressure = 20;
    junction->fullDemand = 10;
    double slope = -1;
    // Without a model the demand is fixed.
    EXPECT_DOUBLE_EQ(junction->findActualDemand(&net, 105, slope), 10.0);
    EXPECT_DOUBLE_EQ(slope, 0.0);
    EXPECT_FALSE(junction->isPressureDeficient(&net));

    // Power model, exponent 0.5: pressure 5 of 20 gives sqrt(0.25) of the demand.
    net.demandModel = DemandModel::create("POWER", 0.5);
    ASSERT_NE(net.demandModel, nullptr);
    EXPECT_NEAR(junction->findActualDemand(&net, 105, slope), 5.0, 1e-12);
    // d/dp of D (p/20)^0.5 at p = 5: 10 x 0.5 / 20 / sqrt(0.25) = 0.5.
    EXPECT_NEAR(slope, 0.5, 1e-12);
}

TEST_F(JunctionTest, EmitterFlowUsesPressureAboveElevation) {
    Junction* junction = addJunction("J1");
    junction->elevation = 100;
    double slope = -1;
    // Without an emitter the call still sets the slope to zero, so a caller can use both results
    // unchecked.
    EXPECT_DOUBLE_EQ(junction->findEmitterFlow(150, slope), 0.0);
    EXPECT_DOUBLE_EQ(slope, 0.0);
    EXPECT_FALSE(junction->hasEmitter());

    ASSERT_TRUE(Emitter::addEmitter(junction, 2.0, 0.5, nullptr));
    EXPECT_TRUE(junction->hasEmitter());
    EXPECT_DOUBLE_EQ(junction->findEmitterFlow(116, slope), 8.0); // 2 x 16^0.5
    EXPECT_DOUBLE_EQ(slope, 0.25);                                // 0.5 x 8 / 16
    // A head of 90 lies below the elevation: the pressure is -10, and no water flows in through
    // the emitter.
    EXPECT_DOUBLE_EQ(junction->findEmitterFlow(90, slope), 0.0);
    EXPECT_DOUBLE_EQ(slope, 0.0);
}

TEST_F(JunctionTest, RefersToPatternsOfDemandsEmitterAndSource) {
    Pattern* primary = addPattern("PRIMARY", {1});
    Pattern* listed = addPattern("LISTED", {1});
    Pattern* emitter = addPattern("EMITTER", {1});
    Pattern* source = addPattern("SOURCE", {1});
    Pattern* unused = addPattern("UNUSED", {1});
    Junction* junction = addJunction("J1");
    junction->primaryDemand.timePattern = primary;
    Demand demand;
    demand.timePattern = listed;
    // The first category has no pattern, so the search must go on to the second to find LISTED.
    junction->demands.push_back(Demand());
    junction->demands.push_back(demand);
    ASSERT_TRUE(Emitter::addEmitter(junction, 1, 0.5, emitter));
    ASSERT_TRUE(QualSource::addSource(junction, QualSource::CONCEN, 1.0, source));

    for (Pattern* used : {primary, listed, emitter, source}) {
        EXPECT_TRUE(junction->refersTo(used)) << used->name;
        // The network refuses to remove a pattern that the junction still uses, whichever of the
        // four places holds it.
        EXPECT_FALSE(net.removePattern(used)) << used->name;
    }
    EXPECT_FALSE(junction->refersTo(unused));
    // Null is not a reference, even though the first category's pattern is unset.
    EXPECT_FALSE(junction->refersTo(nullptr));
    EXPECT_FALSE(junction->refersTo(junction));
    EXPECT_TRUE(net.removePattern(unused));
}

TEST_F(JunctionTest, DemandRecordsStayPutWhenMoreAreAdded) {
    Junction* junction = addJunction("J1");
    junction->demands.push_back(Demand());
    // The address is kept across the additions below. A container that moves its elements as it
    // grows, such as std::vector, would leave this pointer dangling.
    Demand* first = &junction->demands.front();
    first->baseDemand = 7.0;
    for (int i = 0; i < 100; ++i) junction->demands.push_back(Demand());
    EXPECT_EQ(first, &junction->demands.front());
    EXPECT_DOUBLE_EQ(first->baseDemand, 7.0);
}

TEST_F(JunctionTest, NewJunctionDefaults) {
    Junction* junction = addJunction("J1");
    EXPECT_EQ(junction->type(), Node::JUNCTION);
    EXPECT_FALSE(junction->fixedGrade);
    // UNSET_VALUE is what convertUnits looks for when it takes a limit from the options; a default
    // of 0 would count as given.
    EXPECT_DOUBLE_EQ(junction->minimumPressure, UNSET_VALUE);
    EXPECT_DOUBLE_EQ(junction->fullPressure, UNSET_VALUE);
    EXPECT_TRUE(junction->demands.empty());
    EXPECT_EQ(junction->primaryDemand.timePattern, nullptr);
    EXPECT_EQ(junction->emitter, nullptr);
}

} // namespace
