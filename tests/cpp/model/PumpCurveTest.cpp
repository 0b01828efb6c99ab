/*
 * Checks PumpCurve by giving it curve points or a power and comparing the fitted numbers with
 * values worked out by hand. Control runs in two steps: setupCurve reads the points and the
 * network's unit factors, picks a form and returns 0 or an error code, then findHeadLoss evaluates
 * that form for a speed and a flow. A head gain comes back as a negative head loss. The fixture's
 * network holds both the curves and the factors, so the factors have to be in place before
 * setupCurve runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Curve.h"
#include "Errors.h"
#include "Network.h"
#include "PumpCurve.h"

namespace {

// A network whose flow and length factors are both 1, so curve data read as internal values.
struct PumpCurveTest : ::testing::Test {
    Network net;

    void SetUp() override {
        net.units.factors[Units::FLOW] = 1.0;
        net.units.factors[Units::LENGTH] = 1.0;
    }

    // The curve count makes the name unique, C0 and then C1, so one test can ask for several
    // curves. EXPECT is used because a gtest ASSERT cannot stand in a function that returns a
    // value.
    Curve* headCurve(const std::vector<double>& x, const std::vector<double>& y) {
        const std::string name = "C" + std::to_string(net.count(Element::CURVE));
        EXPECT_TRUE(net.addElement(Element::CURVE, Curve::PUMP, name));
        Curve* curve = net.findCurve(name);
        curve->x = x;
        curve->y = y;
        return curve;
    }
};

// Two points form a straight segment: slope -0.5 from head 100 reaches zero head at flow 200.
// Three points starting at zero flow are fitted as h = 100 - 0.004 q^2, which reaches zero at
// sqrt(25000) = 158.11. A first flow of 10 rules that fit out, so the points are used as segments.
TEST_F(PumpCurveTest, SetUpDecidesTheFormFromTheData) {
    struct Case {
        const char* what;
        bool hasCurve;
        std::vector<double> x, y;
        int code;
        int type;
        double maxHead, maxFlow; // checked only when the code is 0
    };
    const int invalid = NetworkError::INVALID_PUMP_CURVE;
    const Case cases[] = {
        {"one point", true, {100}, {50}, 0, PumpCurve::POWER_FUNC, 66.667, 200.0},
        {"two points", true, {0, 100}, {100, 50}, 0, PumpCurve::CUSTOM, 100.0, 200.0},
        {"three points from zero flow",
         true,
         {0, 50, 100},
         {100, 90, 60},
         0,
         PumpCurve::POWER_FUNC,
         100.0,
         158.113883},
        // First segment extended back: 100 + 10 * 10 / 40; last forward: 100 + 60 * 50 / 30.
        {"three points not from zero flow",
         true,
         {10, 50, 100},
         {100, 90, 60},
         0,
         PumpCurve::CUSTOM,
         102.5,
         200.0},
        {"heads rising", true, {0, 100}, {50, 60}, invalid, 0, 0, 0},
        {"no curve and no power", false, {}, {}, NetworkError::NO_PUMP_CURVE, 0, 0, 0},
        {"curve with no points", true, {}, {}, invalid, 0, 0, 0},
        {"heads falling by less than 1e-6", true, {0, 100}, {100, 100 - 1e-7}, invalid, 0, 0, 0},
        {"flat first step of a power function",
         true,
         {0, 50, 100},
         {100, 100, 60},
         invalid,
         0,
         0,
         0},
        {"negative head", true, {0, 50, 80, 100}, {100, 60, 30, -10}, invalid, 0, 0, 0},
        {"flows falling", true, {0, 50, 40, 100}, {100, 90, 80, 60}, invalid, 0, 0, 0},
        {"two equal flows", true, {0, 50, 50, 100}, {100, 90, 80, 60}, invalid, 0, 0, 0},
        // n = ln(100 / 1e-5) / ln 2 = 23.25
        {"exponent above 20", true, {0, 50, 100}, {100, 100 - 1e-5, 0}, invalid, 0, 0, 0},
        {"one point at zero flow", true, {0}, {50}, invalid, 0, 0, 0},
    };
    for (const Case& c : cases) {
        PumpCurve pc;
        if (c.hasCurve) pc.curve = headCurve(c.x, c.y);
        EXPECT_EQ(pc.setupCurve(&net), c.code) << c.what;
        // The zeros in the rows of rejected curves are fillers; type, maxHead and maxFlow are not
        // checked after an error.
        if (c.code != 0) continue;
        EXPECT_EQ(pc.type, c.type) << c.what;
        EXPECT_NEAR(pc.maxHead, c.maxHead, 1e-3) << c.what;
        EXPECT_NEAR(pc.maxFlow, c.maxFlow, 1e-3) << c.what;
    }
}

TEST_F(PumpCurveTest, RejectedCurveBecomesNetworkError227) {
    PumpCurve pc;
    pc.curve = headCurve({0, 100}, {50, 60});
    // setupCurve returns a code and the caller turns it into an error with the pump's name.
    // Literal numbers are compared, so a renumbered constant fails here.
    NetworkError error(pc.setupCurve(&net), "PU1");
    EXPECT_EQ(error.code, 227);
    EXPECT_EQ(NetworkError(NetworkError::NO_PUMP_CURVE, "PU1").code, 226);
}

TEST_F(PumpCurveTest, OnePointFitsThePowerFunctionThroughTheDesignPoint) {
    PumpCurve pc;
    pc.curve = headCurve({100}, {50});
    ASSERT_EQ(pc.setupCurve(&net), 0);
    // h0 = 66.667, n = ln(66.667 / 16.667) / ln 2, r = -16.667 / 100^n
    EXPECT_NEAR(pc.shutoffHead, 66.667, 1e-9);
    // Not exactly 2, because the shutoff head is 1.33334 x 50 = 66.667: the ratio 66.667 / 16.667
    // is 3.99994 instead of 4.
    EXPECT_NEAR(pc.exponent, 1.99997836, 1e-7);
    EXPECT_NEAR(pc.coefficient, -0.0016668661, 1e-9);
    EXPECT_DOUBLE_EQ(pc.initialFlow, 100.0);

    // The curve passes through its design point.
    double h = 0.0, g = 0.0;
    pc.findHeadLoss(1.0, 100.0, h, g);
    EXPECT_NEAR(h, -50.0, 1e-6);
}

TEST_F(PumpCurveTest, ConstantPowerWithoutCurve) {
    PumpCurve pc;
    pc.horsePower = 10.0;
    // A positive power is enough when there is no curve. The form is h = -88.14 / q, which is why
    // the exponent is -1.
    ASSERT_EQ(pc.setupCurve(&net), 0);
    EXPECT_EQ(pc.type, PumpCurve::CONST_HP);
    EXPECT_DOUBLE_EQ(pc.coefficient, -88.14);
    EXPECT_DOUBLE_EQ(pc.exponent, -1.0);
    EXPECT_DOUBLE_EQ(pc.initialFlow, 1.0);
    // A power alone puts no bound on the head, so the limit is just a very large number.
    EXPECT_DOUBLE_EQ(pc.maxHead, 1e10);

    struct Case {
        double speed, flow, headLoss, gradient;
    };
    // At flow 2 the loss is -88.14 / 2 = -44.07 and the gradient 88.14 / 4 = 22.035. Half speed
    // multiplies both by 0.5^2 = 0.25.
    const Case cases[] = {
        {1.0, 2.0, -44.07, 22.035},
        {0.5, 2.0, -11.0175, 5.50875},
        {1.0, -2.0, -44.07, 22.035},    // the gain does not depend on the direction
        {1.0, 0.0, -88.14e6, 88.14e12}, // zero flow is taken as 1e-6
    };
    for (const Case& c : cases) {
        double h = 0.0, g = 0.0;
        pc.findHeadLoss(c.speed, c.flow, h, g);
        // The tolerance is relative because the expected values run from about 5 to 8.8e13.
        EXPECT_NEAR(h, c.headLoss, std::fabs(c.headLoss) * 1e-12) << c.speed << " " << c.flow;
        EXPECT_NEAR(g, c.gradient, std::fabs(c.gradient) * 1e-12) << c.speed << " " << c.flow;
    }
}

TEST_F(PumpCurveTest, AHeadCurveWinsOverAPower) {
    PumpCurve pc;
    pc.horsePower = 10.0;
    pc.curve = headCurve({0, 100}, {100, 50});
    ASSERT_EQ(pc.setupCurve(&net), 0);
    EXPECT_EQ(pc.type, PumpCurve::CUSTOM);
}

TEST_F(PumpCurveTest, PowerFunctionHeadLoss) {
    // h = 100 - 0.004 q^2 through (0, 100), (50, 90), (100, 60).
    PumpCurve pc;
    // n = ln((100 - 60) / (100 - 90)) / ln(100 / 50) = 2, and the coefficient is -10 / 50^2 =
    // -0.004. The middle point gives the initial flow.
    pc.curve = headCurve({0, 50, 100}, {100, 90, 60});
    ASSERT_EQ(pc.setupCurve(&net), 0);
    EXPECT_NEAR(pc.exponent, 2.0, 1e-12);
    EXPECT_NEAR(pc.coefficient, -0.004, 1e-14);
    EXPECT_DOUBLE_EQ(pc.initialFlow, 50.0);

    struct Case {
        double speed, flow, headLoss, gradient;
    };
    // The gradient at flow 50 is 2 x 0.004 x 50 = 0.4, whichever way the water runs.
    const Case cases[] = {
        {1.0, 50.0, -90.0, 0.4},
        {1.0, -50.0, -90.0, 0.4},
        // At half speed the shutoff head falls to a quarter; with n = 2 the flow term stays.
        {0.5, 50.0, -15.0, 0.4},
        {1.0, 0.0, -100.0, 0.0},
    };
    for (const Case& c : cases) {
        double h = 0.0, g = 0.0;
        pc.findHeadLoss(c.speed, c.flow, h, g);
        EXPECT_NEAR(h, c.headLoss, 1e-9) << c.speed << " " << c.flow;
        EXPECT_NEAR(g, c.gradient, 1e-7) << c.speed << " " << c.flow;
    }
}

TEST_F(PumpCurveTest, PowerFunctionGradientStaysFiniteAtZeroFlow) {
    // n = ln(100 / 60) / ln 2 = 0.737: the slope of the curve is infinite at zero flow.
    PumpCurve pc;
    pc.curve = headCurve({0, 50, 100}, {100, 40, 0});
    ASSERT_EQ(pc.setupCurve(&net), 0);
    // Guards the premise: with an exponent above 1 the slope at zero flow would be 0 and the
    // checks below would prove nothing.
    ASSERT_LT(pc.exponent, 1.0);
    double h = 0.0, g = 0.0;
    // The slope holds q^(n - 1), a negative power of the flow, so evaluating it at exactly zero
    // would give infinity. The head is compared loosely to leave room for a substitute near zero
    // flow.
    pc.findHeadLoss(1.0, 0.0, h, g);
    EXPECT_TRUE(std::isfinite(g));
    EXPECT_GT(g, 0.0);
    EXPECT_NEAR(h, -100.0, 1e-3);
}

TEST_F(PumpCurveTest, CustomCurveHeadLoss) {
    // Slope -0.5 and intercept 100 on its one segment.
    PumpCurve pc;
    pc.curve = headCurve({0, 100}, {100, 50});
    ASSERT_EQ(pc.setupCurve(&net), 0);
    // Halfway between the first and last flows of the curve.
    EXPECT_DOUBLE_EQ(pc.initialFlow, 50.0);

    struct Case {
        double speed, flow, headLoss, gradient;
    };
    // Half speed at flow 50 gives 100 x 0.25 - 0.5 x 0.5 x 50 = 12.5 of head. Flow 150 gives 100 -
    // 75 = 25.
    const Case cases[] = {
        {1.0, 50.0, -75.0, 0.5},
        {1.0, -50.0, -75.0, 0.5},
        {0.5, 50.0, -12.5, 0.25}, // intercept x 0.25, slope x 0.5
        {1.0, 150.0, -25.0, 0.5}, // beyond the last point the segment is extended
    };
    for (const Case& c : cases) {
        double h = 0.0, g = 0.0;
        pc.findHeadLoss(c.speed, c.flow, h, g);
        EXPECT_NEAR(h, c.headLoss, 1e-12) << c.speed << " " << c.flow;
        EXPECT_NEAR(g, c.gradient, 1e-12) << c.speed << " " << c.flow;
    }
}

TEST_F(PumpCurveTest, CurvesAreReadInUserUnits) {
    // Flows in gpm, heads in metres: the same curve as above seen from internal units.
    const double flowFactor = 448.831;
    const double lengthFactor = 0.3048;
    // These replace the factors of 1 from SetUp and must be set before setupCurve, which uses
    // them.
    net.units.factors[Units::FLOW] = flowFactor;
    net.units.factors[Units::LENGTH] = lengthFactor;

    PumpCurve power;
    power.curve = headCurve({0, 50, 100}, {100, 90, 60});
    ASSERT_EQ(power.setupCurve(&net), 0);
    EXPECT_DOUBLE_EQ(power.initialFlow, 50.0 / flowFactor);
    // The limits stay in user units.
    EXPECT_NEAR(power.maxFlow, 158.113883, 1e-6);
    EXPECT_DOUBLE_EQ(power.maxHead, 100.0);
    double h = 0.0, g = 0.0;
    power.findHeadLoss(1.0, 50.0 / flowFactor, h, g);
    EXPECT_NEAR(h, -90.0 / lengthFactor, 1e-9);
    // A gradient is head per flow, so it is divided by the length factor but multiplied by the
    // flow factor: 0.4 x 448.831 / 0.3048 = 589.02.
    EXPECT_NEAR(g, 0.4 * flowFactor / lengthFactor, 1e-9);

    PumpCurve custom;
    custom.curve = headCurve({0, 100}, {100, 50});
    ASSERT_EQ(custom.setupCurve(&net), 0);
    EXPECT_DOUBLE_EQ(custom.initialFlow, 50.0 / flowFactor);
    // The segment form has to follow the same conversion rule: its slope of 0.5 becomes 0.5 x
    // 448.831 / 0.3048 = 736.27.
    custom.findHeadLoss(1.0, 50.0 / flowFactor, h, g);
    EXPECT_NEAR(h, -75.0 / lengthFactor, 1e-9);
    EXPECT_NEAR(g, 0.5 * flowFactor / lengthFactor, 1e-9);
}

TEST_F(PumpCurveTest, SettingUpTwiceGivesTheSameCurve) {
    PumpCurve pc;
    pc.curve = headCurve({100}, {50});
    ASSERT_EQ(pc.setupCurve(&net), 0);
    // A copy is needed because the second setup writes into pc. If setup changed the curve's own
    // points, or built on earlier results, the two would differ.
    const PumpCurve first = pc;
    ASSERT_EQ(pc.setupCurve(&net), 0);
    EXPECT_EQ(pc.type, first.type);
    EXPECT_DOUBLE_EQ(pc.initialFlow, first.initialFlow);
    EXPECT_DOUBLE_EQ(pc.coefficient, first.coefficient);
}

TEST_F(PumpCurveTest, NoCurveFormSetsNothing) {
    PumpCurve pc;
    // Without setupCurve there is no form to evaluate, and the outputs are left as they were, so a
    // caller has to initialise them. Nonzero markers also catch a version that clears them.
    double h = 7.0, g = 3.0;
    pc.findHeadLoss(1.0, 1.0, h, g);
    EXPECT_DOUBLE_EQ(h, 7.0);
    EXPECT_DOUBLE_EQ(g, 3.0);
}

} // namespace
