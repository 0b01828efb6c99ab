#include <gtest/gtest.h>

#include <vector>

#include "QualModel.h"
#include "SegmentPool.h"
#include "Tank.h"
#include "TankMixing.h"

namespace {

// A tank holding `volume` ft^3 of water at `quality`, its maximum volume 1000 ft^3.
struct MixingTank {
    MixingTank(int model, double volume, double quality, double fraction = 0.0) : tank("T1") {
        tank.mixing.model = model;
        tank.mixing.mixingFraction = fraction;
        tank.volume = volume;
        tank.maximumVolume = 1000.0;
        tank.quality = quality;
        tank.mixing.init(&tank, &pool, 0.01);
    }
    double step(double vNet, double vIn, double cIn) {
        return tank.mixing.findQuality(vNet, vIn, vIn * cIn, &pool);
    }
    std::vector<double> volumes() const {
        std::vector<double> v;
        for (Segment* s = tank.mixing.firstSegment; s; s = s->next) v.push_back(s->volume);
        return v;
    }
    double total() const {
        double sum = 0.0;
        for (double v : volumes()) sum += v;
        return sum;
    }
    SegmentPool pool;
    Tank tank;
};

TEST(TankMixingTest, CompletelyMixedTankBlendsInflow) {
    MixingTank t(TankMixing::MIX1, 400.0, 10.0);
    // 100 ft^3 at 60 into 400 at 10: (4000 + 6000) / 500 = 20; 50 ft^3 left meanwhile.
    EXPECT_NEAR(t.step(50.0, 100.0, 60.0), 20.0, 1e-12);
    EXPECT_NEAR(t.total(), 450.0, 1e-12);
    EXPECT_NEAR(t.tank.mixing.storedMass(), 450.0 * 20.0, 1e-9);
    // Draining alone leaves the concentration as it is.
    EXPECT_NEAR(t.step(-200.0, 0.0, 0.0), 20.0, 1e-12);
    EXPECT_NEAR(t.total(), 250.0, 1e-12);
}

TEST(TankMixingTest, TwoCompartmentsStartWithTheStagnantZoneBelowTheMixingZone) {
    MixingTank t(TankMixing::MIX2, 500.0, 10.0, 0.2);
    EXPECT_NEAR(t.tank.mixing.mixingVolume, 200.0, 1e-12);
    EXPECT_EQ(t.volumes(), (std::vector<double>{300.0, 200.0}));
}

TEST(TankMixingTest, FillingBeyondTheMixingVolumeOverflowsIntoTheStagnantZone) {
    MixingTank t(TankMixing::MIX2, 500.0, 10.0, 0.2);
    // The mixing zone (200 at 10) takes 100 at 40: (2000 + 4000) / 300 = 20; all 100 of the net
    // inflow overflows: stagnant (300 at 10 + 100 at 20) / 400 = 12.5.
    EXPECT_NEAR(t.step(100.0, 100.0, 40.0), 20.0, 1e-12);
    EXPECT_EQ(t.volumes(), (std::vector<double>{400.0, 200.0}));
    EXPECT_NEAR(t.tank.mixing.firstSegment->quality, 12.5, 1e-12);
    EXPECT_NEAR(t.tank.mixing.storedMass(), 10.0 * 500.0 + 40.0 * 100.0, 1e-9);
}

TEST(TankMixingTest, DrainingEmptiesTheStagnantZoneFirst) {
    MixingTank t(TankMixing::MIX2, 500.0, 10.0, 0.2);
    t.tank.mixing.firstSegment->quality = 30.0; // stagnant zone
    // 50 ft^3 drawn from the stagnant zone into the mixing zone: (2000 + 1500) / 250 = 14.
    EXPECT_NEAR(t.step(-50.0, 0.0, 0.0), 14.0, 1e-12);
    EXPECT_EQ(t.volumes(), (std::vector<double>{250.0, 200.0}));
    // The stagnant zone's last 250 ft^3 pass into the mixing zone and the other 50 of the 300
    // drawn come from the mixing zone itself; then it drains alone.
    const double before = t.tank.mixing.storedMass();
    const double left = t.step(-300.0, 0.0, 0.0);
    EXPECT_EQ(t.volumes(), (std::vector<double>{0.0, 150.0}));
    EXPECT_NEAR(t.tank.mixing.storedMass(), before - 300.0 * left, 1e-9);
    t.step(-50.0, 0.0, 0.0);
    EXPECT_EQ(t.volumes(), (std::vector<double>{0.0, 100.0}));
}

TEST(TankMixingTest, TwoCompartmentsAtASteadyLevelKeepBothZones) {
    MixingTank t(TankMixing::MIX2, 500.0, 10.0, 0.2);
    // Water passing through at a steady level mixes into the mixing zone: (2000 + 2000) / 250.
    EXPECT_NEAR(t.step(0.0, 50.0, 40.0), 16.0, 1e-12);
    EXPECT_EQ(t.volumes(), (std::vector<double>{300.0, 200.0}));
}

TEST(TankMixingTest, FifoTankThatOnlyFillsDeliversItsOldestWater) {
    MixingTank t(TankMixing::FIFO, 300.0, 10.0);
    EXPECT_NEAR(t.step(100.0, 100.0, 50.0), 10.0, 1e-12);
    EXPECT_EQ(t.volumes(), (std::vector<double>{300.0, 100.0}));
    // A close enough quality joins the newest segment instead of making another.
    t.step(20.0, 20.0, 50.005);
    EXPECT_EQ(t.volumes(), (std::vector<double>{300.0, 120.0}));
    EXPECT_NEAR(t.tank.mixing.storedMass(), 3000.0 + 5000.0 + 20.0 * 50.005, 1e-9);
}

TEST(TankMixingTest, FifoOutflowTakesTheOldestWaterFirst) {
    MixingTank t(TankMixing::FIFO, 300.0, 10.0);
    t.step(100.0, 100.0, 50.0);
    // 350 ft^3 leave: all 300 at 10 and 50 at 50 -> (3000 + 2500) / 350.
    EXPECT_NEAR(t.step(-350.0, 0.0, 0.0), 5500.0 / 350.0, 1e-12);
    EXPECT_EQ(t.volumes(), (std::vector<double>{50.0}));
    EXPECT_NEAR(t.tank.mixing.storedMass(), 2500.0, 1e-9);
}

TEST(TankMixingTest, LifoTankStacksNetInflowOnTop) {
    MixingTank t(TankMixing::LIFO, 300.0, 10.0);
    EXPECT_NEAR(t.step(100.0, 150.0, 40.0), 40.0, 1e-12);
    EXPECT_EQ(t.volumes(), (std::vector<double>{100.0, 300.0}));
    // No net change: the inflow passes straight through, and without any the outflow keeps the
    // quality it had.
    EXPECT_NEAR(t.step(0.0, 80.0, 90.0), 90.0, 1e-12);
    EXPECT_NEAR(t.step(0.0, 0.0, 0.0), 90.0, 1e-12);
    // Drawing 150: 100 at 40 from the top, then 50 at 10, mixed with 20 entering at 70.
    EXPECT_NEAR(t.step(-150.0, 20.0, 70.0), (1400.0 + 4000.0 + 500.0) / 170.0, 1e-12);
    EXPECT_EQ(t.volumes(), (std::vector<double>{250.0}));
    // Close enough to the top, the net inflow joins it; what passes through is inflow water.
    EXPECT_NEAR(t.step(10.0, 30.0, 10.005), 10.005, 1e-12);
    EXPECT_EQ(t.volumes(), (std::vector<double>{260.0}));
}

TEST(TankMixingTest, ReactionReportsTheMassItRemoved) {
    struct Halving : QualModel {
        Halving() : QualModel(CHEM) {}
        double reactInTank(Tank*, double quality, double) override { return quality / 2.0; }
    } model;
    MixingTank t(TankMixing::MIX2, 500.0, 10.0, 0.2);
    EXPECT_NEAR(t.tank.mixing.react(&t.tank, &model, 60.0), 2500.0, 1e-9);
    EXPECT_NEAR(t.tank.mixing.storedMass(), 2500.0, 1e-9);
}

} // namespace
