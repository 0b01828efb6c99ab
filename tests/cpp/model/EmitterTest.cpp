/*
 * Checks the flow of an emitter, coefficient x pressure ^ exponent, with its slope, its time
 * pattern and its change to internal units. Emitters are tried both alone and attached to a
 * junction of the fixture's network, where the junction passes the unit change on.
 */
#include <cmath>

#include "Emitter.h"
#include "NodeFixture.h"

namespace {

class EmitterTest : public NodeFixture {};

TEST_F(EmitterTest, FlowRate) {
    Pattern* half = addPattern("HALF", {0.5});
    struct Case {
        double coefficient, exponent;
        bool patterned;
        double pressure;
        double flow, slope;
    };
    // With 2 and 0.5 at pressure 16 the flow is 2 x 4 = 8 and the slope 0.5 x 8 / 16 = 0.25; the
    // pattern factor 0.5 halves both. Zero or negative pressure gives no flow and no slope, and
    // exponent 0 a constant flow.
    const Case cases[] = {
        {2.0, 0.5, false, 16.0, 8.0, 0.25}, {2.0, 0.5, true, 16.0, 4.0, 0.125},
        {3.0, 1.0, false, 5.0, 15.0, 3.0},  {2.0, 0.5, false, 0.0, 0.0, 0.0},
        {2.0, 0.5, false, -4.0, 0.0, 0.0},  {2.0, 0.0, false, 9.0, 2.0, 0.0},
    };
    for (const Case& c : cases) {
        Emitter emitter;
        emitter.flowCoeff = c.coefficient;
        emitter.exponent = c.exponent;
        emitter.timePattern = c.patterned ? half : nullptr;
        double slope = -1.0;
        EXPECT_DOUBLE_EQ(emitter.findFlowRate(c.pressure, slope), c.flow) << c.pressure;
        EXPECT_DOUBLE_EQ(slope, c.slope) << c.pressure;
    }
}

TEST_F(EmitterTest, ConvertUnits) {
    // 1 gpm at 1 psi with exponent 0.5: at p ft the flow is sqrt(0.4333 p) gpm.
    net.units.factors[Units::PRESSURE] = 0.4333;
    net.units.factors[Units::FLOW] = 448.831;
    Emitter emitter;
    emitter.flowCoeff = 1.0;
    emitter.exponent = 0.5;
    emitter.convertUnits(&net);
    // Pressure enters under the exponent and flow does not, so the pressure factor is raised to
    // 0.5 before the flow factor divides.
    EXPECT_NEAR(emitter.flowCoeff, std::sqrt(0.4333) / 448.831, 1e-15);
    double slope = 0;
    // 10 ft of head = 4.333 psi: sqrt(4.333) gpm.
    EXPECT_NEAR(emitter.findFlowRate(10.0, slope) * 448.831, std::sqrt(4.333), 1e-12);
}

TEST_F(EmitterTest, AddEmitterReusesTheJunctionsEmitter) {
    Pattern* pattern = addPattern("P", {1});
    Junction* junction = addJunction("J1");
    ASSERT_TRUE(Emitter::addEmitter(junction, 1.0, 0.5, nullptr));
    Emitter* first = junction->emitter;
    ASSERT_NE(first, nullptr);
    // A second call overwrites the values in place, so pointers to the emitter stay good.
    ASSERT_TRUE(Emitter::addEmitter(junction, 4.0, 0.6, pattern));
    EXPECT_EQ(junction->emitter, first);
    EXPECT_DOUBLE_EQ(first->flowCoeff, 4.0);
    EXPECT_DOUBLE_EQ(first->exponent, 0.6);
    EXPECT_EQ(first->timePattern, pattern);
}

TEST_F(EmitterTest, JunctionConvertsItsEmitter) {
    useInternalUnits();
    net.units.factors[Units::FLOW] = 2.0;
    net.units.factors[Units::PRESSURE] = 4.0;
    Junction* junction = addJunction("J1");
    ASSERT_TRUE(Emitter::addEmitter(junction, 3.0, 0.5, nullptr));
    junction->convertUnits(&net);
    EXPECT_DOUBLE_EQ(junction->emitter->flowCoeff, 3.0); // 3 x 4^0.5 / 2
}

} // namespace
