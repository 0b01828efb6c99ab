/*
 * Checks the water quality models: chemical reaction in pipes and tanks, age, and tracing from one
 * node. Rates are tested first with hand-set orders and coefficients, then in ChemModel::init(),
 * which derives the same fields from a network's options. Reaction coefficients are given per day
 * and used per second, and concentrations are held per cubic foot, which is why 28.317, the litres
 * in a cubic foot, runs through the expected values. The reactIn methods take a quality and a time
 * in seconds and return the new quality.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Pipe.h"
#include "QualModel.h"
#include "Tank.h"
#include "TinyNetwork.h"

namespace {

// Turns a coefficient per day into one per second, the unit of the time steps.
constexpr double PER_DAY = 1.0 / 86400.0;

// A 12-inch pipe, 1000 ft long, carrying a bulk and a wall coefficient (per day).
std::unique_ptr<Pipe> reactingPipe(double bulk, double wall) {
    auto pipe = std::make_unique<Pipe>("P1");
    pipe->diameter = 1.0;
    pipe->length = 1000.0;
    pipe->bulkCoeff = bulk;
    pipe->wallCoeff = wall;
    return pipe;
}

// A chemical model with orders set directly and no limiting concentration.
struct Chemistry : ChemModel {
    // Replaces init() for tests that have no network. Pipes and tanks share the bulk order here;
    // the last test gives them different ones.
    Chemistry(double bulkOrder, double wallOrder) { setOrders(*this, bulkOrder, wallOrder); }
    static void setOrders(ChemModel& model, double bulkOrder, double wallOrder) {
        model.pipeOrder = bulkOrder;
        model.tankOrder = bulkOrder;
        model.wallOrder = wallOrder;
        // A reaction of order n has a rate in c^n, so changing the volume unit leaves a factor
        // 28.317^(1 - n): 1 for first order, 28.317 for zero order.
        model.pipeUcf = std::pow(28.317, 1.0 - bulkOrder);
        model.tankUcf = model.pipeUcf;
        model.cLimit = 0.0;
    }
};

TEST(QualModelTest, FactoryMatchesWholeCaseSensitiveNames) {
    struct Case {
        const char* name;
        int type; // 0: no model
    };
    const Case cases[] = {{"CHEMICAL", QualModel::CHEM},
                          {"TRACE", QualModel::TRACE},
                          {"AGE", QualModel::AGE},
                          {"age", 0},
                          {"CHEM", 0},
                          {"NONE", 0},
                          {"", 0}};
    for (const auto& c : cases) {
        // The caller owns what create() returns; unique_ptr takes it over and also accepts the
        // null given for an unknown name.
        std::unique_ptr<QualModel> model(QualModel::create(c.name));
        if (c.type == 0) {
            EXPECT_EQ(model, nullptr) << c.name;
        } else {
            ASSERT_NE(model, nullptr) << c.name;
            EXPECT_EQ(model->type, c.type) << c.name;
        }
    }
}

TEST(QualModelTest, FirstOrderBulkDecayOverOneHour) {
    Chemistry model(1.0, 1.0);
    auto pipe = reactingPipe(-0.5, 0.0);
    for (double c : {10.0, 28.317, 100.0}) {
        // One explicit step, not an exponential: 10 falls by 0.5 / 24 * 10 = 0.2083 to 9.7917.
        const double expected = c - 0.5 * PER_DAY * c * 3600.0;
        EXPECT_NEAR(model.reactInPipe(pipe.get(), c, 3600.0), expected, 1e-12 * c) << c;
    }
    // A step far longer than the decay time cannot drive the quality below zero.
    EXPECT_EQ(model.reactInPipe(pipe.get(), 10.0, 86400.0 * 10.0), 0.0);
}

TEST(QualModelTest, ZeroOrderBulkRateIgnoresTheQuality) {
    Chemistry model(0.0, 1.0);
    auto pipe = reactingPipe(-0.2, 0.0);
    // Zero order: k in mg/L per day, carried to internal units by 28.317.
    const double change = -0.2 * PER_DAY * 28.317 * 600.0;
    for (double c : {5.0, 50.0, 500.0})
        EXPECT_NEAR(model.reactInPipe(pipe.get(), c, 600.0) - c, change, 1e-12) << c;
}

TEST(QualModelTest, LimitingConcentrationStopsTheReaction) {
    Chemistry model(1.0, 1.0);
    model.cLimit = 20.0;
    const double k = -1.0 * PER_DAY;
    // Decay towards the limit goes with the distance from it, and stops at it.
    EXPECT_NEAR(model.findBulkRate(k, 1.0, 50.0), k * 30.0, 1e-18);
    EXPECT_EQ(model.findBulkRate(k, 1.0, 10.0), 0.0);
    // Growth goes towards the limit from below.
    EXPECT_NEAR(model.findBulkRate(-k, 1.0, 5.0), -k * 15.0, 1e-18);
    EXPECT_EQ(model.findBulkRate(-k, 1.0, 25.0), 0.0);
    // Second order: c times the distance.
    EXPECT_NEAR(model.findBulkRate(k, 2.0, 50.0), k * 50.0 * 30.0, 1e-15);
}

TEST(QualModelTest, WallRateWithoutMassTransferLimit) {
    Chemistry model(1.0, 1.0);
    model.massTransferCoeff = 0.0;
    const double k = -0.3 * PER_DAY;
    // rh = d/4 = 0.25 ft
    EXPECT_NEAR(model.findWallRate(k, 1.0, 1.0, 40.0), k * 40.0 / 0.25, 1e-15);
    EXPECT_NEAR(model.findWallRate(k, 1.0, 0.0, 40.0), k / 0.25, 1e-15);
    EXPECT_EQ(model.findWallRate(k, 0.0, 1.0, 40.0), 0.0);
}

TEST(QualModelTest, ZeroOrderWallRateIsLimitedByMassTransfer) {
    Chemistry model(1.0, 0.0);
    model.massTransferCoeff = 1e-5; // ft/s
    const double rh = 0.25;
    struct Case {
        double k, c, rate;
    };
    // The smaller of |k| and kf * c wins and keeps the sign of k. In the second row kf * c = 1e-5
    // * 10 = 1e-4, so the rate is -1e-4 / 0.25 = -4e-4.
    const Case cases[] = {
        // |k| = 1e-6 <= kf c = 1e-4: the reaction itself sets the rate.
        {-1e-6, 10.0, -1e-6 / rh},
        // |k| = 1e-3 > kf c = 1e-4: transfer to the wall sets it.
        {-1e-3, 10.0, -1e-4 / rh},
        {2e-3, 10.0, 1e-4 / rh},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(model.findWallRate(c.k, 1.0, 0.0, c.c), c.rate, 1e-15) << c.k;
    // First order, in series with the transfer: k c kf / (|k| + kf) / rh.
    EXPECT_NEAR(model.findWallRate(-1e-5, 1.0, 1.0, 10.0), -1e-5 * 10.0 * 1e-5 / 2e-5 / rh, 1e-15);
}

TEST(QualModelTest, MassTransferCoefficientFromTheSherwoodNumber) {
    Chemistry model(1.0, 1.0);
    model.diffusivity = 1.3e-8;
    model.viscosity = 1.1e-5;
    model.schmidt = model.viscosity / model.diffusivity;

    auto dry = reactingPipe(-0.5, 0.0);
    dry->flow = 1.0;
    // A value no calculation here would give, so the 0 below must have been written by the call
    // even though the pipe carries flow.
    model.massTransferCoeff = 99.0;
    model.findMassTransferCoeff(dry.get());
    EXPECT_EQ(model.massTransferCoeff, 0.0) << "no wall reaction, no transfer";

    auto pipe = reactingPipe(0.0, -1.0);
    const double area = 0.785398163 * pipe->diameter * pipe->diameter;
    struct Case {
        double reynolds, sherwood;
    };
    const double sc = model.schmidt;
    // One row for each flow regime: a fixed 2 for nearly still water, a laminar formula that
    // depends on diameter over length, and a turbulent one that does not. With a Schmidt number
    // near 846 they give about 2, 15.3 and 390.
    const Case cases[] = {
        {0.5, 2.0},
        {1000.0, 1.62 * std::cbrt(1000.0 * sc * 1.0 / 1000.0)},
        {10000.0, 0.026 * std::pow(10000.0, 0.8) * std::cbrt(sc)},
    };
    for (const auto& c : cases) {
        // Solves Re = flow * diameter / (area * viscosity) for the flow, so that the model works
        // its way back to the Reynolds number of the row.
        pipe->flow = c.reynolds * model.viscosity * area / pipe->diameter;
        model.findMassTransferCoeff(pipe.get());
        EXPECT_NEAR(model.massTransferCoeff, c.sherwood * 1.3e-8 / 1.0, 1e-4 * c.sherwood * 1.3e-8)
            << c.reynolds;
    }
}

TEST(QualModelTest, TankBulkReaction) {
    Chemistry model(1.0, 1.0);
    Tank tank("T1");
    tank.bulkCoeff = 0.0;
    // With no coefficient the quality comes back unchanged; at -0.5 per day one hour takes 0.875
    // off 42.
    EXPECT_EQ(model.reactInTank(&tank, 42.0, 3600.0), 42.0);
    tank.bulkCoeff = -0.5;
    EXPECT_NEAR(model.reactInTank(&tank, 42.0, 3600.0), 42.0 * (1.0 - 0.5 / 24.0), 1e-12);
}

TEST(QualModelTest, AgeGrowsWithTheTimeWaited) {
    AgeModel model;
    auto pipe = reactingPipe(0.0, 0.0);
    Tank tank("T1");
    EXPECT_TRUE(model.isReactive());
    // Age is counted in hours and stored times 28.317, like a concentration. The tank starts at
    // one hour and waits half an hour more, giving 1.5.
    EXPECT_NEAR(model.reactInPipe(pipe.get(), 0.0, 7200.0), 2.0 * 28.317, 1e-12);
    EXPECT_NEAR(model.reactInTank(&tank, 28.317, 1800.0), 1.5 * 28.317, 1e-12);
}

TEST(QualModelTest, TraceAddsMassOnlyAtTheTraceNode) {
    TraceModel model;
    Tank traced("T1");
    Tank other("T2");
    model.traceNode = &traced;
    EXPECT_FALSE(model.isReactive());
    EXPECT_EQ(model.tracerMassAdded(&other, 10.0), 0.0);
    // The traced node is set to 100 percent, 2831.7 in internal units, and the mass is that times
    // the 10 passed in. The call changes the node's quality as well as returning a value.
    EXPECT_NEAR(model.tracerMassAdded(&traced, 10.0), 28317.0, 1e-9);
    EXPECT_NEAR(traced.quality, 2831.7, 1e-12);
}

TEST(QualModelTest, ChemicalModelTakesItsConstantsFromTheNetwork) {
    TinyNetwork tiny;
    Reservoir* r = tiny.reservoir("R1", 100.0);
    Junction* j = tiny.junction("J1", 0.0);
    Tank* t = tiny.tank("T1", 0.0, 10.0, 0.0, 20.0, 30.0);
    Pipe* p1 = tiny.pipe("P1", r, j, 1000.0, 12.0, 100.0);
    tiny.pipe("P2", j, t, 1000.0, 12.0, 100.0);
    Options& o = tiny.options();
    // Three different settings for bulk, tank and limit, so a value stored in the wrong field
    // would show.
    o.setValueOption(Options::BULK_ORDER, 2.0);
    o.setValueOption(Options::TANK_ORDER, 0.0);
    o.setValueOption(Options::WALL_ORDER, 0.0);
    o.setValueOption(Options::LIMITING_CONCEN, 0.5);
    o.setValueOption(Options::BULK_COEFF, 0.0);
    o.setValueOption(Options::WALL_COEFF, 0.0);
    tiny.finish();
    // Cleared after finish(), so no tank coefficient is left when init() looks for a reaction.
    t->bulkCoeff = 0.0;

    ChemModel model;
    model.init(&tiny.net);
    EXPECT_FALSE(model.isReactive()) << "no coefficient anywhere";
    EXPECT_EQ(model.pipeOrder, 2.0);
    EXPECT_EQ(model.tankOrder, 0.0);
    EXPECT_EQ(model.wallOrder, 0.0);
    // Order 2 gives 28.317^-1 for pipes and order 0 gives 28.317 for tanks; the limit of 0.5
    // becomes about 14.158 per cubic foot.
    EXPECT_NEAR(model.pipeUcf, 1.0 / 28.317, 1e-12);
    EXPECT_NEAR(model.tankUcf, 28.317, 1e-12);
    EXPECT_NEAR(model.cLimit, 0.5 / 0.0353145, 1e-9);
    EXPECT_NEAR(model.schmidt, model.viscosity / model.diffusivity, 1e-9);

    // Either a reacting pipe or a reacting tank makes the chemical reactive.
    p1->wallCoeff = -0.1;
    model.init(&tiny.net);
    EXPECT_TRUE(model.isReactive());
    // The pipe goes back to zero first, so only the tank is reacting in the last init().
    p1->wallCoeff = 0.0;
    t->bulkCoeff = -0.2;
    model.init(&tiny.net);
    EXPECT_TRUE(model.isReactive());
}

} // namespace
