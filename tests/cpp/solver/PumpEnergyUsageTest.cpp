/*
 * Checks how a pump's lift, flow and speed become efficiency, power, hours online and cost. The
 * fixture builds a network of one pump by hand and sets heads and flow directly, so no hydraulic
 * solution is needed. Tests change those inputs and call findEfficiency, or update with a step in
 * seconds. Since update answers the power of the step but folds it into averages over the hours
 * online, most tests use a new account for each case, while the accumulation test keeps the one
 * inside the pump.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Curve.h"
#include "Link.h"
#include "Network.h"
#include "Node.h"
#include "Pattern.h"
#include "Pump.h"
#include "PumpEnergyUsage.h"

namespace {

// A pump lifting from a junction at head 50 ft to a tank at head 150 ft, 1 cfs at full speed.
struct PumpEnergyUsageTest : ::testing::Test {
    // The pointers below refer to elements of this network, looked up by name once they have been
    // added.
    Network net;
    Pump* pump = nullptr;
    Node* suction = nullptr;
    Node* discharge = nullptr;

    // The ASSERTs stop the setup when an element is not added, before a failed lookup could be
    // dereferenced.
    void SetUp() override {
        ASSERT_TRUE(net.addElement(Element::NODE, Node::JUNCTION, "S"));
        ASSERT_TRUE(net.addElement(Element::NODE, Node::TANK, "D"));
        ASSERT_TRUE(net.addElement(Element::LINK, Link::PUMP, "PU"));
        suction = net.findNode("S");
        discharge = net.findNode("D");
        pump = static_cast<Pump*>(net.findLink("PU"));
        pump->fromNode = suction;
        pump->toNode = discharge;
        suction->head = 50.0;
        discharge->head = 150.0;
        pump->status = Link::LINK_OPEN;
        pump->speed = 1.0;
        pump->flow = 1.0;
        net.units.factors[Units::FLOW] = 1.0; // curves in cfs
        net.options.valueOptions[Options::SPEC_GRAVITY] = 1.0;
        net.options.valueOptions[Options::PUMP_EFFICIENCY] = 75.0;
        net.options.valueOptions[Options::ENERGY_PRICE] = 0.1;
        // An index of -1 selects no price pattern, so the price stays at 0.1 per kWh unless a test
        // changes it.
        net.options.indexOptions[Options::ENERGY_PRICE_PATTERN] = -1;
    }

    // Takes flows in x and percentages in y. The name E is fixed, so a test calls this once and
    // edits the curve's points for further cases.
    Curve* efficiencyCurve(std::vector<double> x, std::vector<double> y) {
        EXPECT_TRUE(net.addElement(Element::CURVE, Curve::EFFICIENCY, "E"));
        Curve* curve = net.findCurve("E");
        curve->x = std::move(x);
        curve->y = std::move(y);
        return curve;
    }

    // Patterns are selected by index in the options but by pointer in the pump; the first one
    // added has index 0.
    Pattern* pattern(const char* name, double factor) {
        EXPECT_TRUE(net.addElement(Element::PATTERN, Pattern::FIXED, name));
        Pattern* p = net.findPattern(name);
        p->factors = {factor};
        return p;
    }
};

// Power = lift * flow * 62.4 lb/ft^3 / 550 (ft lb/s per hp) / efficiency * 0.7457 kW/hp.
constexpr double KW_100FT_1CFS = 11.2805385372; // at 75 %
constexpr double KW_80FT_2CFS = 18.0488616595;  // at 75 %

} // namespace

TEST_F(PumpEnergyUsageTest, EfficiencyWithoutACurveIsTheOptionLimitedToAPercent) {
    struct Case {
        double option;
        double efficiency;
    };
    // Power is divided by the efficiency, so the lower limit of 1 also keeps an option of 0 from
    // giving an infinite power.
    const Case cases[] = {{75.0, 75.0}, {0.0, 1.0}, {-10.0, 1.0}, {150.0, 100.0}, {100.0, 100.0}};
    PumpEnergyUsage usage;
    for (const auto& c : cases) {
        net.options.valueOptions[Options::PUMP_EFFICIENCY] = c.option;
        EXPECT_DOUBLE_EQ(usage.findEfficiency(pump, &net), c.efficiency) << c.option;
    }
    // No flow or no speed: nothing is being lost.
    pump->flow = 0.0;
    EXPECT_DOUBLE_EQ(usage.findEfficiency(pump, &net), 100.0);
    pump->flow = 1.0;
    pump->speed = 0.0;
    EXPECT_DOUBLE_EQ(usage.findEfficiency(pump, &net), 100.0);
}

TEST_F(PumpEnergyUsageTest, EfficiencyFromTheCurveAdjustedForSpeed) {
    pump->efficCurve = efficiencyCurve({1.0, 2.0, 3.0}, {60.0, 80.0, 70.0});
    struct Case {
        double flow;
        double speed;
        double efficiency;
    };
    // In the last case the flow is divided by the speed, 1 / 0.5 = 2 cfs, where the curve gives
    // 80. The loss of 20 is then multiplied by (1 / 0.5)^0.1 = 1.0718 to 21.4355, which leaves
    // 78.5645.
    const Case cases[] = {
        {2.0, 1.0, 80.0},                              // on the curve
        {2.5, 1.0, 75.0},                              // interpolated
        {1.0, 0.5, 100.0 - std::pow(2.0, 0.1) * 20.0}, // 78.5645: curve read at 2 cfs
    };
    PumpEnergyUsage usage;
    for (const auto& c : cases) {
        pump->flow = c.flow;
        pump->speed = c.speed;
        EXPECT_NEAR(usage.findEfficiency(pump, &net), c.efficiency, 1e-9) << c.flow;
    }
    // Ties the formula used as the expected value above to a plain number.
    EXPECT_NEAR(100.0 - std::pow(2.0, 0.1) * 20.0, 78.5645307, 1e-6);

    // The curve reads user flow units: 2 cfs is 897.662 gpm.
    net.units.factors[Units::FLOW] = 448.831;
    // The same points of 1, 2 and 3 cfs in gpm, so the answer is still 80. Without conversion the
    // curve would be read at 2 gpm, far below its first point.
    pump->efficCurve->x = {448.831, 897.662, 1346.493};
    pump->flow = 2.0;
    pump->speed = 1.0;
    EXPECT_NEAR(usage.findEfficiency(pump, &net), 80.0, 1e-9);
}

TEST_F(PumpEnergyUsageTest, EfficiencyCurveResultIsLimited) {
    // Half speed turns 1 cfs into 2 cfs, exactly the flow of the curve's single point.
    pump->speed = 0.5;
    pump->flow = 1.0;
    PumpEnergyUsage usage;
    pump->efficCurve = efficiencyCurve({2.0}, {5.0}); // 100 - 1.07 * 95 is below 1
    EXPECT_DOUBLE_EQ(usage.findEfficiency(pump, &net), 1.0);
    // A loss of -20 becomes -21.4 at this speed, so the unlimited result would be 121.4.
    pump->efficCurve->y = {120.0}; // beyond 100 after the speed adjustment
    EXPECT_DOUBLE_EQ(usage.findEfficiency(pump, &net), 100.0);
}

TEST_F(PumpEnergyUsageTest, IdlePumpsAddNothing) {
    struct Case {
        const char* what;
        int status;
        double speed;
        double flow;
    };
    const Case cases[] = {
        {"closed", Link::LINK_CLOSED, 1.0, 1.0},
        {"stopped", Link::LINK_OPEN, 0.0, 1.0},
        {"trickle", Link::LINK_OPEN, 1.0, 2.2e-4},
        {"reverse", Link::LINK_OPEN, 1.0, -1.0},
    };
    // Each case has a new account, so its zeros owe nothing to the case before. The reverse case
    // shows that the sign of the flow counts: its size alone would be well above the threshold.
    for (const auto& c : cases) {
        pump->status = c.status;
        pump->speed = c.speed;
        pump->flow = c.flow;
        PumpEnergyUsage usage;
        EXPECT_DOUBLE_EQ(usage.update(pump, &net, 3600), 0.0) << c.what;
        EXPECT_DOUBLE_EQ(usage.hoursOnline, 0.0) << c.what;
        EXPECT_DOUBLE_EQ(usage.kw, 0.0) << c.what;
        EXPECT_DOUBLE_EQ(usage.peakKw, 0.0) << c.what;
    }
    // Just at the threshold the pump counts as running.
    pump->status = Link::LINK_OPEN;
    pump->speed = 1.0;
    pump->flow = 2.23e-4;
    PumpEnergyUsage usage;
    EXPECT_GT(usage.update(pump, &net, 3600), 0.0);
}

TEST_F(PumpEnergyUsageTest, AccountsAccumulateTimeWeighted) {
    // The global price pattern applies in the first step; the pump's own pattern overrides it
    // in the second.
    pattern("GLOBAL", 2.0);
    net.options.indexOptions[Options::ENERGY_PRICE_PATTERN] = 0;
    // A reference to the pump's own account, so both steps and the reset act on the same totals.
    PumpEnergyUsage& usage = pump->energyUsage;

    EXPECT_NEAR(usage.update(pump, &net, 3600), KW_100FT_1CFS, 1e-9);
    EXPECT_DOUBLE_EQ(usage.hoursOnline, 1.0);
    EXPECT_DOUBLE_EQ(usage.efficiency, 75.0);
    EXPECT_NEAR(usage.kw, KW_100FT_1CFS, 1e-9);
    EXPECT_NEAR(usage.kwPerFlow, KW_100FT_1CFS, 1e-9);
    EXPECT_NEAR(usage.peakKw, KW_100FT_1CFS, 1e-9);
    EXPECT_NEAR(usage.costRate, 2.0 * 0.1 * KW_100FT_1CFS, 1e-9);

    pump->costPattern = pattern("OWN", 3.0);
    discharge->head = 130.0;
    pump->flow = 2.0;
    // Half an hour, so this step weighs 0.5 against 1 in the averages; the answer is still the
    // power of this step alone.
    EXPECT_NEAR(usage.update(pump, &net, 1800), KW_80FT_2CFS, 1e-9);
    EXPECT_DOUBLE_EQ(usage.hoursOnline, 1.5);
    EXPECT_DOUBLE_EQ(usage.efficiency, 75.0);
    EXPECT_NEAR(usage.kw, (KW_100FT_1CFS + 0.5 * KW_80FT_2CFS) / 1.5, 1e-9);            // 13.5366
    // Each step's power is divided by its own flow before averaging: 18.0489 / 2 = 9.0244 for the
    // second.
    EXPECT_NEAR(usage.kwPerFlow, (KW_100FT_1CFS + 0.5 * KW_80FT_2CFS / 2) / 1.5, 1e-9); // 10.5285
    EXPECT_NEAR(usage.peakKw, KW_80FT_2CFS, 1e-9);
    // The pump's factor of 3 replaces the global 2 and does not multiply it: (2.2561 + 2.7073) /
    // 1.5 = 3.309 per hour online.
    EXPECT_NEAR(usage.costRate, (2.0 * 0.1 * KW_100FT_1CFS + 3.0 * 0.1 * KW_80FT_2CFS * 0.5) / 1.5,
                1e-9);

    // A lower power later leaves the peak alone.
    discharge->head = 60.0;
    // The lift is now 10 ft at 2 cfs, about 2.26 kW.
    usage.update(pump, &net, 3600);
    EXPECT_NEAR(usage.peakKw, KW_80FT_2CFS, 1e-9);

    usage.reset();
    EXPECT_DOUBLE_EQ(usage.hoursOnline, 0.0);
    EXPECT_DOUBLE_EQ(usage.efficiency, 0.0);
    EXPECT_DOUBLE_EQ(usage.kwPerFlow, 0.0);
    EXPECT_DOUBLE_EQ(usage.kw, 0.0);
    EXPECT_DOUBLE_EQ(usage.peakKw, 0.0);
    EXPECT_DOUBLE_EQ(usage.costRate, 0.0);
}

TEST_F(PumpEnergyUsageTest, PriceSources) {
    pattern("GLOBAL", 2.0);
    struct Case {
        int pricePattern;
        double costPerKwh;
        double costRate;
    };
    // A costPerKwh of 0 means that the pump has no price of its own. The global pattern still
    // applies to a price that it does have: 0.25 * 2 = 0.5.
    const Case cases[] = {
        {-1, 0.0, 0.1}, // global price, no pattern
        {0, 0.0, 0.2},  // global price times the global pattern
        {0, 0.25, 0.5}, // the pump's own price wins over ENERGY_PRICE
        {7, 0.0, 0.1},  // an index naming no pattern is no pattern
        {-5, 0.0, 0.1},
    };
    for (const auto& c : cases) {
        net.options.indexOptions[Options::ENERGY_PRICE_PATTERN] = c.pricePattern;
        pump->costPerKwh = c.costPerKwh;
        PumpEnergyUsage usage;
        // After one hour in a new account the average rate equals the rate of that step.
        usage.update(pump, &net, 3600);
        EXPECT_NEAR(usage.costRate, c.costRate * KW_100FT_1CFS, 1e-9)
            << c.pricePattern << " " << c.costPerKwh;
    }
}

// The averages are taken over hours online, which stay at 0 here, so a plain division would give 0
// / 0. The power of the moment is still answered, but nothing is added to the account.
TEST_F(PumpEnergyUsageTest, AStepOfNoLengthAddsNoTime) {
    PumpEnergyUsage usage;
    EXPECT_NEAR(usage.update(pump, &net, 0), KW_100FT_1CFS, 1e-9);
    EXPECT_DOUBLE_EQ(usage.hoursOnline, 0.0);
    EXPECT_TRUE(std::isfinite(usage.kw));
    EXPECT_TRUE(std::isfinite(usage.costRate));
    EXPECT_DOUBLE_EQ(usage.kw, 0.0);
}
