#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "HeadLossModel.h"
#include "Pipe.h"

namespace {

constexpr double VISCOSITY = 1.1e-5; // ft^2/s, water at about 20 C

// A 1000 ft pipe of 1 ft bore, with whatever roughness the model reads.
struct HeadLossModelTest : ::testing::Test {
    Pipe pipe{"P1"};
    void SetUp() override {
        pipe.diameter = 1.0;
        pipe.length = 1000.0;
        pipe.lossFactor = 0.0;
    }
    static std::unique_ptr<HeadLossModel> model(const std::string& name) {
        return std::unique_ptr<HeadLossModel>(HeadLossModel::create(name, VISCOSITY));
    }
    // The loss's slope found by central differences, to check the analytic gradient.
    static double numericGradient(HeadLossModel& m, Pipe& p, double q) {
        double step = std::fabs(q) * 1e-6;
        double h1 = 0, h2 = 0, g = 0;
        m.findHeadLoss(&p, q - step, h1, g);
        m.findHeadLoss(&p, q + step, h2, g);
        return (h2 - h1) / (2 * step);
    }
};

} // namespace

TEST(HeadLossModelFactory, KeywordsAreExact) {
    struct Case {
        const char* name;
        bool made;
    };
    const Case cases[] = {
        {"H-W", true},   {"D-W", true}, {"C-M", true}, {"h-w", false},
        {"H-W ", false}, {"", false},   {"HW", false}, {"D-W\n", false},
    };
    for (const auto& c : cases) {
        std::unique_ptr<HeadLossModel> m(HeadLossModel::create(c.name, VISCOSITY));
        EXPECT_EQ(m != nullptr, c.made) << '"' << c.name << '"';
        if (m) {
            EXPECT_DOUBLE_EQ(m->viscosity, VISCOSITY);
        }
    }
    std::unique_ptr<HeadLossModel> hw(HeadLossModel::create("H-W", 1.0));
    EXPECT_NE(dynamic_cast<HW_HeadLossModel*>(hw.get()), nullptr);
    std::unique_ptr<HeadLossModel> dw(HeadLossModel::create("D-W", 1.0));
    EXPECT_NE(dynamic_cast<DW_HeadLossModel*>(dw.get()), nullptr);
    std::unique_ptr<HeadLossModel> cm(HeadLossModel::create("C-M", 1.0));
    EXPECT_NE(dynamic_cast<CM_HeadLossModel*>(cm.get()), nullptr);
}

// Hazen-Williams in US units: hf = 4.727 L q^1.852 / (C^1.852 d^4.871).
// C 100, 1000 ft of 1 ft pipe at 2 cfs: r = 0.934513549, hf = 3.373596631 ft.
TEST_F(HeadLossModelTest, HazenWilliamsLossAndGradient) {
    pipe.roughness = 100.0;
    auto m = model("H-W");
    EXPECT_NEAR(m->setResistance(&pipe), 0.9345135489, 1e-9);
    EXPECT_NEAR(pipe.resistance, 0.9345135489, 1e-9);

    double h = 0, g = 0;
    m->findHeadLoss(&pipe, 2.0, h, g);
    EXPECT_NEAR(h, 3.3735966308, 1e-8);
    EXPECT_NEAR(g, 3.1239504801, 1e-8); // 1.852 * h / q
    EXPECT_NEAR(g, numericGradient(*m, pipe, 2.0), 1e-5);

    // A minor loss K q^2 adds 0.5 * 4 = 2 ft and 2 * 0.5 * 2 = 2 to the slope.
    pipe.lossFactor = 0.5;
    m->findHeadLoss(&pipe, 2.0, h, g);
    EXPECT_NEAR(h, 5.3735966308, 1e-8);
    EXPECT_NEAR(g, 5.1239504801, 1e-8);
}

// The pipe keeps the friction power of the last flow it was evaluated at; whatever the order of
// the flows, and whatever else changes between calls (resistance, minor loss, flow direction),
// each evaluation must equal that of a pipe evaluated afresh.
TEST_F(HeadLossModelTest, HazenWilliamsRepeatedFlowsMatchFreshEvaluations) {
    pipe.roughness = 100.0;
    auto m = model("H-W");
    m->setResistance(&pipe);
    struct Case {
        double flow;       // cfs
        double lossFactor; // s^2/ft^5
        double roughness;  // C
    };
    const Case cases[] = {
        {2.0, 0.0, 100.0},  {2.0, 0.0, 100.0}, {-2.0, 0.0, 100.0}, {2.0, 0.5, 100.0},
        {2.0, 0.0, 130.0},  {0.5, 0.0, 130.0}, {2.0, 0.0, 130.0},  {0.0, 0.0, 130.0},
        {1e-9, 0.0, 130.0}, {0.0, 0.0, 130.0}, {3.0, 0.2, 80.0},   {3.0, 0.2, 80.0},
    };
    for (const auto& c : cases) {
        pipe.lossFactor = c.lossFactor;
        pipe.roughness = c.roughness;
        m->setResistance(&pipe);
        Pipe fresh{"P2"};
        fresh.diameter = pipe.diameter;
        fresh.length = pipe.length;
        fresh.roughness = c.roughness;
        fresh.lossFactor = c.lossFactor;
        m->setResistance(&fresh);

        double h = 0, g = 0, hFresh = 0, gFresh = 0;
        m->findHeadLoss(&pipe, c.flow, h, g);
        m->findHeadLoss(&fresh, c.flow, hFresh, gFresh);
        EXPECT_EQ(h, hFresh) << c.flow << " " << c.lossFactor << " " << c.roughness;
        EXPECT_EQ(g, gFresh) << c.flow << " " << c.lossFactor << " " << c.roughness;
        // And the law itself: hf = r |q|^1.852 (sign of q) + K q |q| above the gradient floor.
        const double law = fresh.resistance * std::pow(std::fabs(c.flow), 1.852);
        if (std::fabs(c.flow) > 1e-3) {
            EXPECT_NEAR(h, std::copysign(law, c.flow) + c.lossFactor * c.flow * std::fabs(c.flow),
                        1e-9 * std::fabs(law))
                << c.flow;
        }
    }
}

// Darcy-Weisbach, 1000 ft of 1 ft pipe: r = L / (2 g d A^2) = 25.17296488 s^2/ft^5.
TEST_F(HeadLossModelTest, DarcyWeisbachResistance) {
    pipe.roughness = 0.0005;
    auto m = model("D-W");
    EXPECT_NEAR(m->setResistance(&pipe), 25.17296488, 1e-7);
}

// Laminar: f = 64/Re. At 0.01 cfs, Re = 4q/(pi d nu) = 1157.49 and hf = f L/d V^2/2g.
TEST_F(HeadLossModelTest, DarcyWeisbachLaminar) {
    pipe.roughness = 0.0005;
    auto m = model("D-W");
    m->setResistance(&pipe);
    double h = 0, g = 0;
    m->findHeadLoss(&pipe, 0.01, h, g);
    EXPECT_NEAR(h, 1.391864347e-4, 1e-12);
    EXPECT_NEAR(g, h / 0.01, 1e-10); // linear in flow
    m->findHeadLoss(&pipe, 0.0, h, g);
    EXPECT_DOUBLE_EQ(h, 0.0);
    EXPECT_NEAR(g, 1.391864347e-2, 1e-10);
}

// Turbulent: Swamee-Jain f = 0.25 / log10(e/(3.7 d) + 5.74/Re^0.9)^2. At 2 cfs, Re = 231498,
// f = 0.0186958346 and hf = f L/d V^2/2g = 1.88251835 ft.
TEST_F(HeadLossModelTest, DarcyWeisbachTurbulent) {
    pipe.roughness = 0.0005;
    auto m = model("D-W");
    m->setResistance(&pipe);
    double h = 0, g = 0;
    m->findHeadLoss(&pipe, 2.0, h, g);
    EXPECT_NEAR(h, 1.8825183498, 1e-6);
    EXPECT_NEAR(g, numericGradient(*m, pipe, 2.0), 1e-5);

    double f = 0, df = 0;
    DW_HeadLossModel::findFrictionFactor(2.0, 0.0005, 1.0 * VISCOSITY, f, df);
    EXPECT_NEAR(f, 0.0186958346, 1e-9);
}

// Between Re 2000 and 4000 the friction factor joins 64/Re to the turbulent curve smoothly.
TEST_F(HeadLossModelTest, DarcyWeisbachTransitionJoinsBothRegimes) {
    const double s = 1.0 * VISCOSITY;
    const double rel = 0.0005;
    const double qAt2000 = 2000 * 3.141592654 / 4 * s;
    const double qAt4000 = 2 * qAt2000;
    double f = 0, df = 0;
    DW_HeadLossModel::findFrictionFactor(qAt2000 * (1 + 1e-9), rel, s, f, df);
    EXPECT_NEAR(f, 0.032, 1e-8);
    double fTurbulent = 0, dfTurbulent = 0;
    DW_HeadLossModel::findFrictionFactor(qAt4000, rel, s, fTurbulent, dfTurbulent);
    DW_HeadLossModel::findFrictionFactor(qAt4000 * (1 - 1e-9), rel, s, f, df);
    EXPECT_NEAR(f, fTurbulent, 1e-4 * fTurbulent);
    // Inside the range the cubic lies between its two end values; its derivative is checked
    // numerically.
    double q3000 = 1.5 * qAt2000;
    DW_HeadLossModel::findFrictionFactor(q3000, rel, s, f, df);
    EXPECT_GT(f, 0.032);
    EXPECT_LT(f, fTurbulent);
    double fLow = 0, fHigh = 0, unused = 0;
    DW_HeadLossModel::findFrictionFactor(q3000 * (1 - 1e-6), rel, s, fLow, unused);
    DW_HeadLossModel::findFrictionFactor(q3000 * (1 + 1e-6), rel, s, fHigh, unused);
    EXPECT_NEAR(df, (fHigh - fLow) / (2e-6 * q3000), 1e-4 * std::fabs(df));

    pipe.roughness = rel;
    auto m = model("D-W");
    m->setResistance(&pipe);
    double h = 0, g = 0;
    m->findHeadLoss(&pipe, q3000, h, g);
    EXPECT_NEAR(h, f * pipe.resistance * q3000 * q3000, 1e-12);
    EXPECT_NEAR(g, numericGradient(*m, pipe, q3000), 1e-6 * g);
}

// Manning: hf = L (4 n q / (4.68097305 d^2))^2 (d/4)^-1.333; n 0.012, 2 cfs: 2.669415342 ft.
TEST_F(HeadLossModelTest, ChezyManningLossAndGradient) {
    pipe.roughness = 0.012;
    auto m = model("C-M");
    EXPECT_NEAR(m->setResistance(&pipe), 0.6673538355, 1e-9);
    double h = 0, g = 0;
    m->findHeadLoss(&pipe, 2.0, h, g);
    EXPECT_NEAR(h, 2.6694153421, 1e-8);
    EXPECT_NEAR(g, 2.6694153421, 1e-8); // 2 r q
}

TEST_F(HeadLossModelTest, ReverseFlowMirrorsForwardFlow) {
    struct Case {
        const char* model;
        double roughness;
        double flow;
    };
    const Case cases[] = {
        {"H-W", 100.0, 2.0},   {"D-W", 0.0005, 2.0}, {"D-W", 0.0005, 0.03},
        {"D-W", 0.0005, 0.01}, {"C-M", 0.012, 2.0},
    };
    for (const auto& c : cases) {
        pipe.roughness = c.roughness;
        pipe.lossFactor = 0.3;
        auto m = model(c.model);
        m->setResistance(&pipe);
        double hf = 0, gf = 0, hr = 0, gr = 0;
        m->findHeadLoss(&pipe, c.flow, hf, gf);
        m->findHeadLoss(&pipe, -c.flow, hr, gr);
        EXPECT_GT(hf, 0.0) << c.model << " " << c.flow;
        EXPECT_DOUBLE_EQ(hr, -hf) << c.model << " " << c.flow;
        EXPECT_DOUBLE_EQ(gr, gf) << c.model << " " << c.flow;
    }
}

TEST_F(HeadLossModelTest, ZeroFlowKeepsAPositiveGradient) {
    struct Case {
        const char* model;
        double roughness;
    };
    const Case cases[] = {{"H-W", 100.0}, {"C-M", 0.012}};
    for (const auto& c : cases) {
        pipe.roughness = c.roughness;
        auto m = model(c.model);
        m->setResistance(&pipe);
        double h = 1, g = 0;
        m->findHeadLoss(&pipe, 0.0, h, g);
        EXPECT_DOUBLE_EQ(h, 0.0) << c.model;
        EXPECT_DOUBLE_EQ(g, 1e-6) << c.model;
    }
}

// Degenerate pipes must neither overflow the resistance nor hand the solver a zero slope.
TEST_F(HeadLossModelTest, DegeneratePipesStayFinite) {
    struct Case {
        const char* model;
        double diameter;
        double length;
        double roughness;
    };
    const Case cases[] = {
        {"H-W", 1e-4, 1000.0, 100.0}, {"D-W", 1e-4, 1000.0, 0.0005}, {"C-M", 1e-4, 1000.0, 0.012},
        {"H-W", 0.0, 1000.0, 100.0},  {"D-W", 0.0, 1000.0, 0.0005},  {"C-M", 0.0, 1000.0, 0.012},
        {"H-W", 1.0, 1000.0, 0.0},
    };
    for (const auto& c : cases) {
        pipe.diameter = c.diameter;
        pipe.length = c.length;
        pipe.roughness = c.roughness;
        auto m = model(c.model);
        EXPECT_DOUBLE_EQ(m->setResistance(&pipe), 1e8) << c.model << " d=" << c.diameter;
        EXPECT_DOUBLE_EQ(pipe.resistance, 1e8);
        for (double q : {0.0, 0.5, -0.5}) {
            double h = 0, g = 0;
            m->findHeadLoss(&pipe, q, h, g);
            EXPECT_TRUE(std::isfinite(h) && std::isfinite(g)) << c.model << " q=" << q;
            EXPECT_GT(g, 0.0) << c.model << " q=" << q;
        }
    }

    // A pipe of zero length has no friction; the slope is held at the floor.
    const char* models[] = {"H-W", "D-W", "C-M"};
    const double roughness[] = {100.0, 0.0005, 0.012};
    for (int i = 0; i < 3; ++i) {
        pipe.diameter = 1.0;
        pipe.length = 0.0;
        pipe.roughness = roughness[i];
        auto m = model(models[i]);
        EXPECT_DOUBLE_EQ(m->setResistance(&pipe), 0.0) << models[i];
        for (double q : {0.0, 0.01, 2.0}) {
            double h = 0, g = 0;
            m->findHeadLoss(&pipe, q, h, g);
            EXPECT_DOUBLE_EQ(g, 1e-6) << models[i] << " q=" << q;
            EXPECT_DOUBLE_EQ(h, q * 1e-6) << models[i] << " q=" << q;
        }
    }
}

TEST(HeadLossModelPenalties, CheckValvePenalty) {
    // Reverse flow: about 1e8 * q of extra loss and a slope of about 1e8.
    double h = 0, g = 0;
    HeadLossModel::addCheckValvePenalty(-0.1, h, g);
    EXPECT_NEAR(h, -1e7, 1e-6);
    EXPECT_NEAR(g, 1e8, 1e-6);
    // Forward flow: next to nothing added to what was there.
    h = 3.0;
    g = 1.5;
    HeadLossModel::addCheckValvePenalty(0.1, h, g);
    EXPECT_NEAR(h, 3.0, 1e-9);
    EXPECT_NEAR(g, 1.5, 1e-9);
    // At zero flow the penalty is half the smoothing width on each.
    h = 0;
    g = 0;
    HeadLossModel::addCheckValvePenalty(0.0, h, g);
    EXPECT_DOUBLE_EQ(h, -0.5 * std::sqrt(1e-6));
    EXPECT_DOUBLE_EQ(g, 0.5e8);
}

TEST(HeadLossModelPenalties, ClosedLink) {
    struct Case {
        double flow;
        double headLoss;
    };
    const Case cases[] = {{0.0, 0.0}, {1e-6, 100.0}, {-2.0, -2e8}};
    for (const auto& c : cases) {
        double h = 7, g = 7;
        HeadLossModel::closedLinkHeadLoss(c.flow, h, g);
        EXPECT_DOUBLE_EQ(h, c.headLoss) << c.flow;
        EXPECT_DOUBLE_EQ(g, 1e8) << c.flow;
    }
}
