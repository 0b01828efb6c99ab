#include <cmath>
#include <cstdint>
#include <limits>

#include "Errors.h"
#include "NodeFixture.h"

namespace {

class TankTest : public NodeFixture {
protected:
    // A cylindrical tank given as the tanks section gives it (levels above the bottom added to
    // the elevation), converted and initialised.
    Tank* cylinder(double elevation, double diameter, double minLevel, double initLevel,
                   double maxLevel, double minVolume = 0.0) {
        // Counting up gives each tank a new name, so a table test can build one per row in the
        // same network.
        Tank* tank = addTank("T" + std::to_string(++count));
        tank->elevation = elevation;
        tank->diameter = diameter;
        // The tank stores heads, not levels, so the elevation is added to all three.
        tank->minimumHead = elevation + minLevel;
        tank->initialHead = elevation + initLevel;
        tank->maximumHead = elevation + maxLevel;
        tank->givenMinimumVolume = minVolume;
        // The order matters: initialize needs the area and minimum volume that convertUnits works
        // out.
        tank->convertUnits(&net);
        tank->initialize(&net);
        return tank;
    }
    int count = 0;
};

TEST_F(TankTest, CylinderGeometry) {
    useInternalUnits();
    // area = pi d^2 / 4; volumes = area x level above the bottom, or the given minimum volume
    // plus area x height above the minimum level.
    struct Case {
        double elevation, diameter, minLevel, initLevel, maxLevel, minVolume;
        double area, minVol, volume, maxVol;
    };
    const Case cases[] = {
        {0, 10, 10, 15, 20, 0, 78.53982, 785.3982, 1178.097, 1570.796},
        {100, 10, 10, 15, 20, 0, 78.53982, 785.3982, 1178.097, 1570.796},
        {50, 20, 2, 4, 10, 500, 314.1593, 500.0, 1128.319, 3013.274},
        {0, 10, 0, 5, 8, 0, 78.53982, 0.0, 392.6991, 628.3185},
    };
    for (const Case& c : cases) {
        Tank* tank =
            cylinder(c.elevation, c.diameter, c.minLevel, c.initLevel, c.maxLevel, c.minVolume);
        SCOPED_TRACE(tank->name);
        EXPECT_NEAR(tank->area, c.area, 1e-4);
        EXPECT_NEAR(tank->minimumVolume, c.minVol, 1e-3);
        EXPECT_NEAR(tank->volume, c.volume, 1e-3);
        EXPECT_NEAR(tank->maximumVolume, c.maxVol, 1e-3);
        EXPECT_DOUBLE_EQ(tank->head, c.elevation + c.initLevel);
        EXPECT_DOUBLE_EQ(tank->pastHead, c.elevation + c.initLevel);
        EXPECT_TRUE(tank->fixedGrade);
        EXPECT_NEAR(tank->findHead(tank->volume), tank->head, 1e-9);
    }
}

TEST_F(TankTest, ConvertsFromSiUnits) {
    useInternalUnits();
    net.units.factors[Units::LENGTH] = 0.3048;
    net.units.factors[Units::VOLUME] = 0.0283168;
    net.units.factors[Units::CONCEN] = 0.0353145;
    net.options.valueOptions[Options::BULK_COEFF] = -0.5;
    Tank* tank = addTank("T1");
    tank->elevation = 30.48; // m
    tank->diameter = 3.048;
    tank->minimumHead = 30.48;
    tank->initialHead = 33.528;
    tank->maximumHead = 36.576;
    tank->givenMinimumVolume = 2.83168; // m^3
    tank->initialQuality = 0.0353145;
    tank->convertUnits(&net);

    // The tank keeps the factor itself, since findHead and updateArea take no network argument.
    EXPECT_DOUBLE_EQ(tank->lengthFactor, 0.3048);
    EXPECT_NEAR(tank->elevation, 100.0, 1e-9);
    EXPECT_NEAR(tank->diameter, 10.0, 1e-9);
    EXPECT_NEAR(tank->minimumHead, 100.0, 1e-9);
    EXPECT_NEAR(tank->initialHead, 110.0, 1e-9);
    EXPECT_NEAR(tank->maximumHead, 120.0, 1e-9);
    // 2.83168 / 0.0283168 = 100. The minimum level is at the bottom here, so area x level alone
    // would give 0.
    EXPECT_NEAR(tank->minimumVolume, 100.0, 1e-9);
    EXPECT_NEAR(tank->area, 78.53982, 1e-4);
    EXPECT_NEAR(tank->initialQuality, 1.0, 1e-12);
    // No coefficient was given, so the network's option is taken over as it stands.
    EXPECT_DOUBLE_EQ(tank->bulkCoeff, -0.5);
}

TEST_F(TankTest, GivenBulkCoefficientIsKept) {
    useInternalUnits();
    net.options.valueOptions[Options::BULK_COEFF] = -0.5;
    Tank* given = addTank("T1");
    // An explicit 0.0 counts as given and switches the reaction off. Treating zero as unset would
    // bring in the -0.5 option.
    given->bulkCoeff = 0.0;
    given->convertUnits(&net);
    EXPECT_DOUBLE_EQ(given->bulkCoeff, 0.0);
    EXPECT_FALSE(given->isReactive());

    Tank* unset = addTank("T2");
    unset->convertUnits(&net);
    EXPECT_TRUE(unset->isReactive());
}

TEST_F(TankTest, VolumeCurveInUserUnits) {
    useInternalUnits();
    net.units.factors[Units::LENGTH] = 0.3048;
    // Level in metres against volume in cubic metres: 100 m^2 up to 10 m, then 300 m^2.
    Curve* curve = addCurve("V", {0, 10, 20}, {0, 1000, 4000});
    Tank* tank = addTank("T1");
    tank->volumeCurve = curve;
    tank->elevation = 0;
    tank->minimumHead = 2.0;
    tank->initialHead = 5.0;
    tank->maximumHead = 15.0;
    tank->convertUnits(&net);
    tank->initialize(&net);

    const double m = 0.3048;
    // Curve volumes are converted with the cube of the length factor; the test sets no separate
    // volume factor.
    const double m3 = m * m * m;
    // The area is the slope of the curve segment that holds the level: 1000 / 10 = 100 square
    // metres at 5 m.
    EXPECT_NEAR(tank->area, 100.0 / (m * m), 1e-6);
    EXPECT_NEAR(tank->minimumVolume, 200.0 / m3, 1e-6);
    EXPECT_NEAR(tank->volume, 500.0 / m3, 1e-6);
    // Level 15 lies in the second segment: 1000 + 5 x 300 = 2500. The next check reads the curve
    // the other way.
    EXPECT_NEAR(tank->maximumVolume, 2500.0 / m3, 1e-6);
    EXPECT_NEAR(tank->findHead(2500.0 / m3), 15.0 / m, 1e-9);

    // Setting the head does not move the area by itself; updateArea has to look up the segment
    // again, here the one above 10 m.
    tank->head = 12.0 / m;
    tank->updateArea();
    EXPECT_NEAR(tank->area, 300.0 / (m * m), 1e-6);
}

TEST_F(TankTest, Validation) {
    useInternalUnits();
    struct Case {
        const char* label;
        double diameter;
        std::vector<double> x, y; // empty: no volume curve
        double minHead, initHead, maxHead;
        int code; // 0: passes
        double expMin, expInit, expMax;
    };
    const Case cases[] = {
        {"no diameter, no curve", 0, {}, {}, 10, 15, 20, 231, 0, 0, 0},
        {"one-point curve", 0, {10}, {100}, 10, 15, 20, 231, 0, 0, 0},
        {"level falls", 0, {0, 20, 10}, {0, 100, 200}, 10, 15, 20, 231, 0, 0, 0},
        {"level repeats", 0, {0, 10, 10}, {0, 100, 200}, 10, 15, 20, 231, 0, 0, 0},
        {"min above max", 10, {}, {}, 20, 15, 10, 225, 0, 0, 0},
        {"initial above max", 10, {}, {}, 10, 25, 20, 0, 10, 20, 20},
        {"initial below min", 10, {}, {}, 10, 5, 20, 0, 10, 10, 20},
        {"levels inside", 10, {}, {}, 10, 15, 20, 0, 10, 15, 20},
        {"curve narrows levels", 0, {12, 18}, {0, 600}, 10, 15, 20, 0, 12, 15, 18},
        {"curve leaves no room", 0, {0, 5}, {0, 500}, 10, 15, 20, 225, 0, 0, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Tank* tank = addTank("T" + std::to_string(++n));
        tank->diameter = c.diameter;
        if (!c.x.empty()) tank->volumeCurve = addCurve("C" + std::to_string(n), c.x, c.y);
        tank->minimumHead = c.minHead;
        tank->initialHead = c.initHead;
        tank->maximumHead = c.maxHead;
        if (c.code != 0) {
            try {
                tank->validate();
                ADD_FAILURE() << "no error raised";
            } catch (NetworkError& e) {
                EXPECT_EQ(e.code, c.code);
                EXPECT_EQ(e.id, tank->name);
            }
        } else {
            EXPECT_NO_THROW(tank->validate());
            EXPECT_DOUBLE_EQ(tank->minimumHead, c.expMin);
            EXPECT_DOUBLE_EQ(tank->initialHead, c.expInit);
            EXPECT_DOUBLE_EQ(tank->maximumHead, c.expMax);
        }
    }
}

TEST_F(TankTest, UpdateVolumeKeepsTheWaterWithinTheLimitsAndPutsTheHeadOnThem) {
    useInternalUnits();
    // min volume 785.3982, max 1570.796, area 78.53982; start at 1178.097 (head 15), 392.699
    // from either limit.
    const double start = 1178.0972451;
    const double minVolume = 785.3981634;
    const double maxVolume = 1570.7963268;
    struct Case {
        const char* label;
        double netInflow; // cfs
        int dt;
        double head;
        bool onLimit;
        double volume; // ft^3
    };
    // Within the limits the volume is the start plus inflow x dt; what a tank cannot hold
    // spills, and what it does not hold it does not give.
    const Case cases[] = {
        {"filling inside", 1.0, 100, 15.0 + 100.0 / 78.53982, false, start + 100.0},
        {"draining inside", -1.0, 100, 15.0 - 100.0 / 78.53982, false, start - 100.0},
        {"filling past max", 1.0, 500, 20.0, true, maxVolume},
        {"draining past min", -1.0, 500, 10.0, true, minVolume},
        // 0.7 ft^3 above the minimum but still moving down at 1 cfs: on the minimum now.
        {"within one second of min", -1.0, 392, 10.0, true, start - 392.0},
        {"within one second of max", 1.0, 392, 20.0, true, start + 392.0},
        {"standing still", 0.0, 3600, 15.0, false, start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Tank* tank = cylinder(0, 10, 10, 15, 20);
        ASSERT_NEAR(tank->volume, start, 1e-6);
        tank->outflow = c.netInflow;
        tank->updateVolume(c.dt);
        EXPECT_NEAR(tank->head, c.head, 1e-4);
        EXPECT_NEAR(tank->volume, c.volume, 1e-6);
        EXPECT_EQ(tank->onLimit, c.onLimit);
    }
}

// A tank whose whole range is less than a second of its net inflow: the volume is never put
// beyond a limit, and the head never on the limit opposite to the one the volume reached.
TEST_F(TankTest, TankCrossingItsRangeWithinASecondStaysOnTheLimitItReached) {
    useInternalUnits();
    // 0.008 ft^3 between the levels 5 and 45 ft of a tank whose volume curve is nearly flat.
    Curve* curve = addCurve("VC", {0, 50}, {10.0, 10.01});
    struct Case {
        const char* label;
        double netInflow; // cfs
        double head;
        double volume;
        int32_t limit;
    };
    const Case cases[] = {
        {"draining", -4.055, 105.0, 10.001, Tank::AT_MINIMUM},
        {"filling", 3.046, 145.0, 10.009, Tank::AT_MAXIMUM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Tank* tank = addTank(std::string("T") + c.label);
        tank->elevation = 100;
        tank->minimumHead = 105;
        tank->initialHead = 125;
        tank->maximumHead = 145;
        tank->volumeCurve = curve;
        tank->convertUnits(&net);
        tank->initialize(&net);
        ASSERT_NEAR(tank->maximumVolume - tank->minimumVolume, 0.008, 1e-9);
        tank->outflow = c.netInflow;
        EXPECT_EQ(tank->timeToLimit(), -1) << "no step can end on either limit";
        for (int dt : {1, 3597}) {
            tank->updateVolume(dt);
            EXPECT_DOUBLE_EQ(tank->head, c.head) << dt;
            EXPECT_NEAR(tank->volume, c.volume, 1e-12) << dt;
            EXPECT_EQ(tank->limitReached, c.limit) << dt;
        }
    }
}

TEST_F(TankTest, TankOnALimitStaysThereUntilItsInflowTurns) {
    useInternalUnits();
    Tank* tank = cylinder(0, 10, 10, 20, 20);
    // initialize sets the flag, before any time step has run.
    ASSERT_TRUE(tank->onLimit) << "a tank that starts full is on its limit";
    const double full = tank->volume;

    // What its closed links carry moves it neither off the limit nor past it.
    tank->closedLinkFlow = 2e-6;
    // Both signs are tried, since such small flows can point either way. They are slightly larger
    // than closedLinkFlow and still count as standing.
    for (double standing : {-2.5e-6, 2.5e-6}) {
        tank->outflow = standing;
        tank->updateVolume(3600);
        EXPECT_DOUBLE_EQ(tank->head, 20.0) << standing;
        EXPECT_LE(tank->volume, full) << standing;
        EXPECT_EQ(tank->timeToLimit(), -1) << standing;
    }
    // Really draining, it leaves the limit, but its filling links stay closed until a time
    // point that no tank set.
    tank->outflow = -0.01;
    // 0.01 cfs for 600 s takes out 6 cubic feet, which lowers the head by 6 / 78.54 = 0.076 ft.
    tank->updateVolume(600);
    EXPECT_FALSE(tank->onLimit);
    EXPECT_LT(tank->head, 20.0);
    // The head is already below the maximum, so this result comes from the held limit and not from
    // the level. Without the hold, the filling links could reopen at once.
    EXPECT_TRUE(tank->isClosed(-1.0)) << "filling flow stays closed";
    EXPECT_FALSE(tank->isClosed(1.0)) << "draining flow stays open";
    // Ends the hold; from here on the head alone decides.
    tank->releaseLimit();
    EXPECT_FALSE(tank->isClosed(-1.0));
}

TEST_F(TankTest, TimeToLimitInWholeSeconds) {
    useInternalUnits();
    Tank* tank = cylinder(0, 10, 10, 15, 20); // volume 1178.097, limits 785.3982 and 1570.796

    struct Case {
        const char* label;
        double netInflow;  // cfs
        double closedFlow; // cfs
        int seconds;
    };
    const Case cases[] = {
        {"filling", 2.0, 0.0, 196}, // 392.699 / 2 = 196.35
        {"draining", -2.0, 0.0, 196},
        {"just under a second", 400.0, 0.0, 1}, // 0.98 s: one second still
        // Its whole range of 785.4 ft^3 within a second: no step ends on a limit.
        {"across the range within a second", 800.0, 0.0, -1},
        {"draining across the range", -800.0, 0.0, -1},
        {"standing behind closed links", 2e-6, 1.5e-6, -1},
        {"just more than closed links", 3e-6, 1.5e-6, 130899693}, // 392.699 / 3e-6
        {"still", 0.0, 0.0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        tank->outflow = c.netInflow;
        tank->closedLinkFlow = c.closedFlow;
        EXPECT_EQ(tank->timeToLimit(), c.seconds);
    }
}

TEST_F(TankTest, InitializeStartsThePastVolumeAtTheCurrentOne) {
    useInternalUnits();
    Tank* tank = cylinder(0, 10, 10, 15, 20);
    // An impossible volume shows whether the second initialize really overwrites it.
    tank->pastVolume = -1.0; // left from an earlier run
    tank->initialize(&net);
    // 15 ft of water in a 10 ft cylinder: 25 pi x 15.
    EXPECT_NEAR(tank->volume, 1178.097, 0.001);
    EXPECT_DOUBLE_EQ(tank->pastVolume, tank->volume);
}

TEST_F(TankTest, TimeToVolume) {
    useInternalUnits();
    Tank* tank = cylinder(0, 10, 10, 15, 20); // volume 1178.097, limits 785.3982 and 1570.796

    struct Case {
        const char* label;
        double netInflow;
        double target;
        int seconds;
    };
    const Case cases[] = {
        {"filling to max", 2.0, 1570.796, 196}, // 392.699 / 2 = 196.35
        {"draining to min", -2.0, 785.3982, 196},   {"rounds to nearest", 1.0, 1178.097 + 10.6, 11},
        {"target above max is max", 1.0, 1e9, 393}, // 392.699 + 0.5
        {"filling, target below", 1.0, 1000.0, -1}, {"draining, target above", -1.0, 1500.0, -1},
        {"standing still", 0.0, 1500.0, -1},        {"just short of it", 1.0, 1178.0973, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        tank->outflow = c.netInflow;
        EXPECT_EQ(tank->timeToVolume(c.target), c.seconds);
    }
}

TEST_F(TankTest, TimeBeyondTheClockIsNoEvent) {
    useInternalUnits();
    Tank* tank = addTank("T1");
    tank->diameter = 1000;
    tank->minimumHead = 0;
    tank->initialHead = 1;
    tank->maximumHead = 100;
    tank->convertUnits(&net);
    tank->initialize(&net);
    // About 7.8e7 ft^3 to fill at 1e-6 cfs: 7.8e13 s, far past 2^31.
    tank->outflow = 1e-6;
    // The time does not fit an int, and converting such a double would be undefined, so it has to
    // be rejected before the conversion.
    EXPECT_EQ(tank->timeToVolume(tank->maximumVolume), -1);
    // Just inside the clock still counts.
    tank->outflow = (tank->maximumVolume - tank->volume) / 2.0e9;
    // 2.0e9 is below the int maximum of 2147483647, so it is returned as a normal time.
    EXPECT_EQ(tank->timeToVolume(tank->maximumVolume), 2000000000);
}

TEST_F(TankTest, ZeroAreaGivesFiniteHeads) {
    useInternalUnits();
    Tank* tank = addTank("T1");
    tank->minimumHead = 10;
    tank->initialHead = 15;
    tank->maximumHead = 20;
    // validate is not called here; it would reject this tank with 231.
    tank->convertUnits(&net); // diameter 0: area 0
    tank->initialize(&net);
    EXPECT_DOUBLE_EQ(tank->area, 0.0);
    // Dividing a volume by the zero area would give infinity, which would then spread into the
    // head in updateVolume.
    EXPECT_TRUE(std::isfinite(tank->findHead(100.0)));
    tank->outflow = 1.0;
    tank->updateVolume(60);
    EXPECT_TRUE(std::isfinite(tank->head));
}

TEST_F(TankTest, ClosedWhenFullAndFillingOrEmptyAndDraining) {
    Tank* tank = addTank("T1");
    tank->minimumHead = 10;
    tank->maximumHead = 20;
    struct Case {
        double head;
        double flowAway; // flow of one of its links, positive away from the tank
        bool fixed;
        bool closed;
    };
    const Case cases[] = {
        {20, -1, true, true}, {20, 1, true, false},   {10, 1, true, true},  {10, -1, true, false},
        {15, 1, true, false}, {20, -1, false, false}, {25, -1, true, true}, {5, 1, true, true},
    };
    for (const Case& c : cases) {
        tank->head = c.head;
        tank->fixedGrade = c.fixed;
        EXPECT_EQ(tank->isClosed(c.flowAway), c.closed)
            << "head " << c.head << " flow " << c.flowAway << " fixed " << c.fixed;
    }
    tank->head = 20;
    EXPECT_TRUE(tank->isFull());
    EXPECT_FALSE(tank->isEmpty());
    tank->head = 10;
    EXPECT_TRUE(tank->isEmpty());
}

// A net inflow that would carry the tank across its whole range within a second closes every
// link on it, in both directions and wherever its level is, until the next time point; one a
// little smaller moves it as any other.
TEST_F(TankTest, TankThatWouldCrossItsRangeWithinASecondStandsClosed) {
    useInternalUnits();
    Tank* tank = cylinder(0, 10, 10, 15, 20); // 785.398 ft^3 between the limits, at neither
    tank->outflow = 780.0;
    EXPECT_FALSE(tank->isClosed(1.0));
    EXPECT_FALSE(tank->isClosed(-1.0));
    tank->outflow = 790.0;
    EXPECT_TRUE(tank->isClosed(-790.0)) << "filling";
    // Closed, its links carry next to nothing, and yet it stays closed for this time point.
    tank->outflow = 1e-7;
    EXPECT_TRUE(tank->isClosed(1e-7)) << "draining";
    EXPECT_TRUE(tank->isClosed(-1e-7));
    tank->beginTimePoint();
    EXPECT_FALSE(tank->isClosed(1e-7));
    EXPECT_FALSE(tank->isClosed(-1e-7));
    // Free in the solver (time weighting) it closes nothing; updateVolume holds it instead.
    tank->outflow = -790.0;
    tank->fixedGrade = false;
    EXPECT_FALSE(tank->isClosed(790.0));
}
TEST_F(TankTest, RefersToItsVolumeCurve) {
    Curve* curve = addCurve("V", {0, 10}, {0, 100});
    Curve* other = addCurve("W", {0, 10}, {0, 100});
    Tank* tank = addTank("T1");
    EXPECT_FALSE(tank->refersTo(curve));
    tank->volumeCurve = curve;
    EXPECT_TRUE(tank->refersTo(curve));
    EXPECT_FALSE(tank->refersTo(other));
    EXPECT_FALSE(tank->refersTo(nullptr));
    EXPECT_FALSE(tank->refersTo(tank));
    EXPECT_FALSE(net.removeCurve(curve));
    EXPECT_TRUE(net.removeCurve(other));
}

TEST_F(TankTest, ConstructedAsFixedGrade) {
    Tank* tank = addTank("T1");
    EXPECT_EQ(tank->type(), Node::TANK);
    EXPECT_TRUE(tank->fixedGrade);
    // The marker differs from 0.0, which lets convertUnits tell a missing coefficient from a given
    // zero.
    EXPECT_DOUBLE_EQ(tank->bulkCoeff, UNSET_VALUE);
    EXPECT_DOUBLE_EQ(tank->lengthFactor, 1.0);
    tank->fixedGrade = false;
    // A tank's head is known at the start of a step, so setFixedGrade turns the flag back on.
    tank->setFixedGrade();
    EXPECT_TRUE(tank->fixedGrade);
}

} // namespace
