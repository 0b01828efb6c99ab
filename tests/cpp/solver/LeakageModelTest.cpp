#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "LeakageModel.h"

namespace {

std::unique_ptr<LeakageModel> model(const std::string& name, double lengthFactor,
                                    double flowFactor) {
    return std::unique_ptr<LeakageModel>(LeakageModel::create(name, lengthFactor, flowFactor));
}

} // namespace

TEST(LeakageModelFactory, KeywordsAndFactors) {
    EXPECT_EQ(model("NONE", 1.0, 448.831), nullptr);
    EXPECT_EQ(model("power", 1.0, 448.831), nullptr);
    EXPECT_EQ(model("FAVAD ", 1.0, 448.831), nullptr);

    auto us = model("POWER", 1.0, 448.831);
    auto* usPower = dynamic_cast<PowerLeakageModel*>(us.get());
    ASSERT_NE(usPower, nullptr);
    EXPECT_DOUBLE_EQ(usPower->lengthFactor, 1.0);
    EXPECT_DOUBLE_EQ(usPower->flowFactor, 448.831);
    EXPECT_DOUBLE_EQ(usPower->pressureFactor, 0.4333); // psi per ft of head

    auto si = model("POWER", 0.3048, 28.317);
    auto* siPower = dynamic_cast<PowerLeakageModel*>(si.get());
    ASSERT_NE(siPower, nullptr);
    EXPECT_DOUBLE_EQ(siPower->pressureFactor, 0.3048); // m per ft

    auto favad = model("FAVAD", 0.3048, 28.317);
    ASSERT_NE(dynamic_cast<FavadLeakageModel*>(favad.get()), nullptr);
    EXPECT_DOUBLE_EQ(favad->lengthFactor, 0.3048);
    EXPECT_DOUBLE_EQ(favad->flowFactor, 1.0);
}

// Power law: 1 user flow unit per 1000 user length units at unit pressure, exponent 0.5,
// 1000 ft of pipe at 100 ft of head.
TEST(LeakageModelFlow, PowerLaw) {
    struct Case {
        double lengthFactor;
        double flowFactor;
        double flow;
        double gradient;
    };
    const Case cases[] = {
        // US: sqrt(43.33 psi) gpm = 6.58255 gpm = 0.0146659939 cfs
        {1.0, 448.831, 0.0146659939, 3.666498468e-5},
        // SI: sqrt(30.48 m) * 0.3048 L/s = 1.68276 L/s = 0.0594258227 cfs
        {0.3048, 28.317, 0.0594258227, 1.485645569e-4},
    };
    for (const auto& c : cases) {
        auto m = model("POWER", c.lengthFactor, c.flowFactor);
        double g = 0;
        EXPECT_NEAR(m->findFlow(1.0, 0.5, 1000.0, 100.0, g), c.flow, 1e-10) << c.lengthFactor;
        EXPECT_NEAR(g, c.gradient, 1e-12) << c.lengthFactor;
    }
}

// FAVAD: Q = Cd sqrt(2g) (A0 h^0.5 + m h^1.5) per 1000 ft; Cd 0.6, A0 0.001 ft^2, m 1e-5 ft,
// 1000 ft of pipe at 50 ft: Q = 0.0340464 + 0.0170241 = 0.0510705395 cfs.
TEST(LeakageModelFlow, Favad) {
    auto m = model("FAVAD", 1.0, 448.831);
    double g = 0;
    EXPECT_NEAR(m->findFlow(0.001, 1e-5, 1000.0, 50.0, g), 0.0510705395, 1e-10);
    EXPECT_NEAR(g, 4.255878288e-4, 1e-12); // half of dQ/dh
    double q1 = 0, q2 = 0, unused = 0;
    q1 = m->findFlow(0.001, 1e-5, 1000.0, 50.0 - 1e-5, unused);
    q2 = m->findFlow(0.001, 1e-5, 1000.0, 50.0 + 1e-5, unused);
    EXPECT_NEAR(2.0 * g, (q2 - q1) / 2e-5, 1e-9);

    // The fixed-area coefficient is given per user length unit.
    auto si = model("FAVAD", 0.3048, 28.317);
    EXPECT_NEAR(si->findFlow(0.001, 1e-5, 1000.0, 50.0, g), 0.1287263553, 1e-10);
}

TEST(LeakageModelFlow, NoPressureNoLeakage) {
    for (const char* name : {"POWER", "FAVAD"}) {
        auto m = model(name, 1.0, 448.831);
        for (double h : {0.0, -1e-9, -20.0}) {
            double g = 99.0; // left over from an earlier trial
            EXPECT_DOUBLE_EQ(m->findFlow(1.0, 0.5, 1000.0, h, g), 0.0) << name << " " << h;
            EXPECT_DOUBLE_EQ(g, 0.0) << name << " " << h;
        }
    }
}
