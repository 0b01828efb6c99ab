/*
 * Checks that a reservoir's head comes from its elevation and optional pattern, that its inputs
 * are converted to internal units, and that the network will not remove a pattern it uses.
 */
#include "NodeFixture.h"

namespace {

class ReservoirTest : public NodeFixture {};

TEST_F(ReservoirTest, HeadFollowsItsPattern) {
    Pattern* pattern = addPattern("P1", {1.1});
    struct Case {
        Pattern* pattern;
        double head;
    };
    const Case cases[] = {{pattern, 110.0}, {nullptr, 100.0}};
    for (const Case& c : cases) {
        Reservoir* reservoir = addReservoir("R");
        // Both rows use the name R, so the fields that matter are set again each time.
        reservoir->elevation = 100;
        reservoir->headPattern = c.pattern;
        reservoir->fixedGrade = false;
        reservoir->setFixedGrade();
        // The elevation is multiplied by the pattern factor, 100 x 1.1 = 110, or used as it is
        // without a pattern.
        EXPECT_NEAR(reservoir->head, c.head, 1e-12);
        EXPECT_TRUE(reservoir->fixedGrade);
    }
}

TEST_F(ReservoirTest, ConvertUnits) {
    useInternalUnits();
    net.units.factors[Units::LENGTH] = 0.3048;
    net.units.factors[Units::CONCEN] = 0.0353145;
    Reservoir* reservoir = addReservoir("R1");
    reservoir->elevation = 30.48;
    reservoir->initialQuality = 0.0706290;
    reservoir->convertUnits(&net);
    // User values are divided by their factors: 30.48 / 0.3048 = 100 and 0.0706290 / 0.0353145 =
    // 2.
    EXPECT_NEAR(reservoir->elevation, 100.0, 1e-9);
    EXPECT_NEAR(reservoir->initialQuality, 2.0, 1e-12);
}

TEST_F(ReservoirTest, RefersToItsHeadPattern) {
    Pattern* pattern = addPattern("P1", {1});
    Pattern* other = addPattern("P2", {1});
    Reservoir* reservoir = addReservoir("R1");
    EXPECT_EQ(reservoir->type(), Node::RESERVOIR);
    EXPECT_TRUE(reservoir->fixedGrade);
    EXPECT_FALSE(reservoir->refersTo(pattern));
    reservoir->headPattern = pattern;
    EXPECT_TRUE(reservoir->refersTo(pattern));
    EXPECT_FALSE(reservoir->refersTo(other));
    EXPECT_FALSE(reservoir->refersTo(nullptr));
    EXPECT_FALSE(reservoir->refersTo(reservoir));
    // Removal is refused for the pattern in use and allowed for the other one.
    EXPECT_FALSE(net.removePattern(pattern));
    EXPECT_TRUE(net.removePattern(other));
}

} // namespace
