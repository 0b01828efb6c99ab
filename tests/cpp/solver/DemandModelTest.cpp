#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "DemandModel.h"
#include "Junction.h"

namespace {

// A junction at elevation 100 ft needing 10 cfs, with no demand below 10 ft of pressure and the
// full demand from 30 ft.
struct DemandModelTest : ::testing::Test {
    Junction junction{"J1"};
    void SetUp() override {
        junction.elevation = 100.0;
        junction.fullDemand = 10.0;
        junction.actualDemand = 10.0;
        junction.minimumPressure = 10.0;
        junction.fullPressure = 30.0;
    }
    static std::unique_ptr<DemandModel> model(const std::string& name, double exponent = 0.5) {
        return std::unique_ptr<DemandModel>(DemandModel::create(name, exponent));
    }
    double numericGradient(DemandModel& m, double p) {
        double g = 0;
        double d1 = m.findDemand(&junction, p - 1e-6, g);
        double d2 = m.findDemand(&junction, p + 1e-6, g);
        return (d2 - d1) / 2e-6;
    }
};

} // namespace

TEST(DemandModelFactory, KeywordsAreExact) {
    struct Case {
        const char* name;
        bool made;
        double exponent;
    };
    const Case cases[] = {
        {"FIXED", true, 0.0},    {"CONSTRAINED", true, 0.0}, {"POWER", true, 0.7},
        {"LOGISTIC", true, 0.7}, {"fixed", false, 0.0},      {"POWER ", false, 0.0},
        {"", false, 0.0},        {"NONE", false, 0.0},
    };
    for (const auto& c : cases) {
        std::unique_ptr<DemandModel> m(DemandModel::create(c.name, 0.7));
        ASSERT_EQ(m != nullptr, c.made) << '"' << c.name << '"';
        if (m) {
            EXPECT_DOUBLE_EQ(m->exponent, c.exponent) << c.name;
        }
    }
}

TEST_F(DemandModelTest, FixedAndConstrainedIgnorePressure) {
    auto fixed = model("FIXED");
    auto constrained = model("CONSTRAINED");
    junction.actualDemand = 4.0; // lowered by a constrained re-solve
    for (double p : {-5.0, 0.0, 20.0, 100.0}) {
        double g = 1;
        EXPECT_DOUBLE_EQ(fixed->findDemand(&junction, p, g), 10.0) << p;
        EXPECT_DOUBLE_EQ(g, 0.0);
        g = 1;
        EXPECT_DOUBLE_EQ(constrained->findDemand(&junction, p, g), 4.0) << p;
        EXPECT_DOUBLE_EQ(g, 0.0);
    }
}

// demand = D ((p - pMin) / (pFull - pMin))^0.5 between the two pressures.
TEST_F(DemandModelTest, PowerDemandAcrossThePressureRange) {
    struct Case {
        double pressure;
        double demand;
        double gradient;
    };
    const Case cases[] = {
        {0.0, 0.0, 0.0},                    // below pMin
        {10.0, 0.0, 0.0},                   // exactly pMin
        {20.0, 7.0710678119, 0.3535533906}, // halfway: 10 sqrt(0.5); D n / range * r^(n-1)
        {27.5, 9.3541434669, 0.2672612419},
        {30.0, 10.0, 0.0}, // exactly pFull
        {50.0, 10.0, 0.0}, // above pFull
    };
    auto m = model("POWER", 0.5);
    for (const auto& c : cases) {
        double g = -1;
        EXPECT_NEAR(m->findDemand(&junction, c.pressure, g), c.demand, 1e-9) << c.pressure;
        EXPECT_NEAR(g, c.gradient, 1e-9) << c.pressure;
    }
    EXPECT_NEAR(numericGradient(*m, 20.0), 0.3535533906, 1e-6);
}

// An S-curve delivering about 1% at pMin and 99.9% at pFull.
TEST_F(DemandModelTest, LogisticDemandAcrossThePressureRange) {
    struct Case {
        double pressure;
        double demand;
        double gradient;
    };
    const Case cases[] = {
        {10.0, 0.1000118659, 0.0569415876},
        {20.0, 7.6060513440, 1.0471706275},
        {30.0, 9.9900024495, 0.0057438431},
    };
    auto m = model("LOGISTIC", 0.5);
    auto* logistic = dynamic_cast<LogisticDemandModel*>(m.get());
    ASSERT_NE(logistic, nullptr);
    for (const auto& c : cases) {
        double g = -1;
        EXPECT_NEAR(m->findDemand(&junction, c.pressure, g), c.demand, 1e-9) << c.pressure;
        EXPECT_NEAR(g, c.gradient, 1e-9) << c.pressure;
        EXPECT_NEAR(g, numericGradient(*m, c.pressure), 1e-6) << c.pressure;
    }
    EXPECT_DOUBLE_EQ(logistic->a, 11.502 / 20.0);
    EXPECT_DOUBLE_EQ(logistic->b, (-4.595 * 30.0 - 6.907 * 10.0) / 20.0);

    // Far above the range the argument is capped and the full demand is delivered exactly.
    double g = -1;
    EXPECT_DOUBLE_EQ(m->findDemand(&junction, 1e6, g), 10.0);
    EXPECT_DOUBLE_EQ(g, 0.0);
    double low = m->findDemand(&junction, -1e6, g);
    EXPECT_GE(low, 0.0);
    EXPECT_LT(low, 1e-40);
}

// Without a pressure range, or with nothing to deliver, the demand is the full demand.
TEST_F(DemandModelTest, PressureDependentModelsWithoutARange) {
    struct Case {
        double pMin;
        double pFull;
        double demand;
    };
    const Case cases[] = {
        {20.0, 20.0, 10.0}, // no range: no division by zero
        {30.0, 10.0, 10.0}, // inverted range
        {10.0, 30.0, 0.0},  // no demand
        {10.0, 30.0, -3.0}, // an inflow is delivered as it is
    };
    for (const char* name : {"POWER", "LOGISTIC"}) {
        auto m = model(name, 0.5);
        for (const auto& c : cases) {
            junction.minimumPressure = c.pMin;
            junction.fullPressure = c.pFull;
            junction.fullDemand = c.demand;
            for (double p : {0.0, 20.0, 40.0}) {
                double g = -1;
                EXPECT_DOUBLE_EQ(m->findDemand(&junction, p, g), c.demand) << name << " " << p;
                EXPECT_DOUBLE_EQ(g, 0.0);
            }
        }
    }
}

TEST_F(DemandModelTest, OnlyConstrainedJunctionsBecomePressureDeficient) {
    junction.head = 105.0; // 5 ft of pressure, below the minimum of 10
    for (const char* name : {"FIXED", "POWER", "LOGISTIC"}) {
        EXPECT_FALSE(model(name)->isPressureDeficient(&junction)) << name;
        EXPECT_DOUBLE_EQ(junction.head, 105.0);
        EXPECT_FALSE(junction.fixedGrade);
    }

    auto constrained = model("CONSTRAINED");
    EXPECT_TRUE(constrained->isPressureDeficient(&junction));
    EXPECT_DOUBLE_EQ(junction.head, 110.0);
    EXPECT_TRUE(junction.fixedGrade);

    // At or above the minimum head nothing changes.
    junction.fixedGrade = false;
    junction.head = 110.0;
    EXPECT_FALSE(constrained->isPressureDeficient(&junction));
    EXPECT_FALSE(junction.fixedGrade);

    // A junction without demand is never deficient.
    for (double demand : {0.0, -1.0}) {
        junction.fullDemand = demand;
        junction.head = 50.0;
        EXPECT_FALSE(constrained->isPressureDeficient(&junction)) << demand;
        EXPECT_DOUBLE_EQ(junction.head, 50.0);
        EXPECT_FALSE(junction.fixedGrade);
    }
}
