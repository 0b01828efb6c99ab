#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Curve.h"
#include "Emitter.h"
#include "EpsResultStore.h"
#include "Errors.h"
#include "GGASolver.h"
#include "HeadLossModel.h"
#include "HydraulicSimulator.h"
#include "TinyNetwork.h"

namespace {

// Hazen-Williams head loss (ft) of a flow (cfs) in a pipe of length L (ft), diameter d (ft) and
// roughness C, worked from the formula itself.
double hazenWilliams(double q, double length, double diameter, double c) {
    return 4.727 * length / std::pow(c, 1.852) / std::pow(diameter, 4.871) *
           std::pow(std::fabs(q), 1.852);
}

class GGASolverTest : public ::testing::Test {
protected:
    // Opens, initialises and solves time 0; the network's checks run first, as a project's do.
    int solveOnce() {
        tn.finish();
        tn.net.validate();
        sim.open(&tn.net);
        sim.init(true);
        int t = -1;
        return sim.solve(&t);
    }
    double flowGpm(const Link* link) const { return link->flow * tn.net.ucf(Units::FLOW); }

    TinyNetwork tn;
    HydraulicSimulator sim;
};

// ---------------------------------------------------------------------------------------------
// Heads and flows against hand calculation

TEST_F(GGASolverTest, SinglePipeFromReservoir) {
    Reservoir* r = tn.reservoir("R", 100.0);
    Junction* j = tn.junction("J", 0.0, 448.831);
    Pipe* p = tn.pipe("P", r, j, 1000.0, 12.0, 100.0);
    ASSERT_EQ(solveOnce(), 0);
    EXPECT_NEAR(j->head, 99.0655, 0.0005);
    EXPECT_NEAR(flowGpm(p), 448.831, 1e-6);
    EXPECT_NEAR(j->actualDemand * GPM_PER_CFS, 448.831, 1e-6);
    EXPECT_NEAR(r->outflow, -p->flow, 1e-9) << "a reservoir's outflow is its net inflow";
}

// The solver finds most friction powers from the power of a flow it met before; whatever the
// flow moved by since, the head loss it ends with is the formula's to round-off.
TEST_F(GGASolverTest, HeadLossFollowsTheFormulaWhateverTheFlowMovedBy) {
    Reservoir* r = tn.reservoir("R", 100.0);
    Junction* j = tn.junction("J", 0.0, 448.831);
    Pipe* p = tn.pipe("P", r, j, 1000.0, 12.0, 100.0);
    ASSERT_EQ(solveOnce(), 0);
    ASSERT_EQ(j->demands.size(), 1u);
    const double baseDemand = j->demands.front().baseDemand;
    for (double factor :
         {1.0001, 1.004, 1.0099, 1.0101, 1.03, 1.0499, 1.0501, 1.2, 0.97, 0.5, 1e-3, 1.0}) {
        j->demands.front().baseDemand = baseDemand * factor;
        int t = -1;
        ASSERT_EQ(sim.solve(&t), 0) << factor;
        const double expected = hazenWilliams(p->flow, 1000.0, 1.0, 100.0);
        EXPECT_NEAR(p->headLoss, expected, 1e-14 * expected) << "demand times " << factor;
        EXPECT_NEAR(p->flow, baseDemand * factor, 1e-12 * baseDemand) << factor;
    }
}

// The open pipes' head losses are worked out four neighbouring pipes at a time where the
// processor allows, and one at a time otherwise: a chain of pipes whose groups hold a minor loss,
// a reversed pipe, a dead end that carries next to nothing, a check valve and a remainder must
// each follow the law of its own pipe at every demand, moved a little or a lot.
TEST_F(GGASolverTest, EveryPipeOfAChainFollowsItsOwnHeadLossLaw) {
    Reservoir* r = tn.reservoir("R", 200.0);
    std::vector<Junction*> j;
    const double demands[] = {120.0, 80.0, 200.0, 60.0, 150.0, 40.0, 90.0, 30.0}; // gpm
    for (int k = 0; k < 8; ++k)
        j.push_back(tn.junction("J" + std::to_string(k + 1), 0.0, demands[k]));
    Junction* deadEnd = tn.junction("D", 0.0, 1e-6);
    std::vector<Pipe*> p;
    // Four plain pipes (one with a minor loss, one drawn against its flow), then a group with a
    // dead end and a check valve, then one left over.
    p.push_back(tn.pipe("P1", r, j[0], 1000.0, 12.0, 100.0));
    p.push_back(tn.pipe("P2", j[0], j[1], 800.0, 10.0, 110.0));
    p.back()->lossCoeff = 5.0;
    p.push_back(tn.pipe("P3", j[2], j[1], 700.0, 8.0, 100.0));
    p.push_back(tn.pipe("P4", j[2], j[3], 600.0, 8.0, 130.0));
    p.push_back(tn.pipe("P5", j[3], j[4], 900.0, 6.0, 100.0));
    p.push_back(tn.pipe("P6", j[1], deadEnd, 500.0, 6.0, 120.0));
    p.push_back(tn.pipe("P7", j[4], j[5], 400.0, 6.0, 90.0));
    p.back()->hasCheckValve = true;
    p.push_back(tn.pipe("P8", j[5], j[6], 300.0, 4.0, 100.0));
    p.push_back(tn.pipe("P9", j[6], j[7], 200.0, 4.0, 100.0));
    ASSERT_EQ(solveOnce(), 0);
    ASSERT_LT(p[2]->flow, 0.0);
    ASSERT_GT(p[1]->lossFactor, 0.0);
    const double floor = HeadLossModel::MIN_GRADIENT;
    std::vector<double> base; // cfs, as loading converted them
    for (const Junction* junction : j) base.push_back(junction->demands.front().baseDemand);
    const double deadEndBase = deadEnd->demands.front().baseDemand;
    for (double factor : {1.0, 1.0001, 1.004, 1.03, 1.0499, 1.2, 0.97, 0.5, 1e-3, 1.0}) {
        for (int k = 0; k < 8; ++k) j[k]->demands.front().baseDemand = base[k] * factor;
        deadEnd->demands.front().baseDemand = deadEndBase * factor;
        int t = -1;
        ASSERT_EQ(sim.solve(&t), 0) << factor;
        for (const Pipe* pipe : p) {
            const double a = std::fabs(pipe->flow);
            double loss = pipe->resistance * std::pow(a, 1.852);
            double slope = 1.852 * pipe->resistance * std::pow(a, 0.852);
            if (slope < floor) {
                slope = floor;
                loss = a * floor;
            }
            loss += pipe->lossFactor * a * a;
            slope += 2.0 * pipe->lossFactor * a;
            double expected = std::copysign(loss, pipe->flow);
            if (pipe->hasCheckValve) {
                // The check valve's smooth penalty against reverse flow.
                const double x = 1e8 * pipe->flow;
                const double root = std::sqrt(x * x + 1e-6);
                expected += (x - root) * 0.5;
                slope += 1e8 * (1.0 - x / root) * 0.5;
            }
            EXPECT_NEAR(pipe->headLoss, expected, 1e-13 * std::fabs(expected) + 1e-300)
                << pipe->name << " at demands times " << factor;
            EXPECT_NEAR(pipe->headLossGradient, slope, 1e-13 * slope)
                << pipe->name << " at demands times " << factor;
        }
    }
}

// A head loss the solver found at a flow is used again only while the pipe stays as it was: an
// edit between two solves at the same flow takes effect in the second.
TEST_F(GGASolverTest, PipeEditedBetweenSolvesAtTheSameFlowIsEvaluatedAgain) {
    Reservoir* r = tn.reservoir("R", 100.0);
    Junction* j = tn.junction("J", 0.0, 448.831);
    Pipe* p = tn.pipe("P", r, j, 1000.0, 12.0, 100.0);
    ASSERT_EQ(solveOnce(), 0);
    const double friction = hazenWilliams(1.0, 1000.0, 1.0, 100.0);
    ASSERT_NEAR(100.0 - j->head, friction, 1e-9);
    struct Case {
        const char* edit;
        void (*apply)(Pipe*);
        double loss;  // ft at the pipe's 1 cfs, in units of the friction loss
        double minor; // ft at 1 cfs, beside it
    } cases[] = {
        {"resistance doubled", [](Pipe* p) { p->resistance *= 2.0; }, 2.0, 0.0},
        {"minor loss added", [](Pipe* p) { p->lossFactor = 0.5; }, 2.0, 0.5},
        {"resistance restored", [](Pipe* p) { p->resistance /= 2.0; }, 1.0, 0.5},
        {"minor loss taken away", [](Pipe* p) { p->lossFactor = 0.0; }, 1.0, 0.0},
    };
    for (const Case& c : cases) {
        c.apply(p);
        int t = -1;
        ASSERT_EQ(sim.solve(&t), 0) << c.edit;
        EXPECT_NEAR(p->flow, 1.0, 1e-12) << c.edit;
        EXPECT_NEAR(100.0 - j->head, c.loss * friction + c.minor, 1e-9) << c.edit;
    }
}

TEST_F(GGASolverTest, SolverSizedForOtherCountsRefusesToSolve) {
    Reservoir* r = tn.reservoir("R", 100.0);
    Junction* j = tn.junction("J", 0.0, 448.831);
    tn.pipe("P", r, j, 1000.0, 12.0, 100.0);
    ASSERT_EQ(solveOnce(), 0);
    // A node added after the simulator opened: its arrays have no place for it.
    Junction* extra = tn.junction("J2", 0.0);
    extra->convertUnits(&tn.net);
    int t = -1;
    try {
        sim.solve(&t);
        FAIL() << "solved a network the solver was not made for";
    } catch (SystemError& error) {
        EXPECT_EQ(error.code, 108);
    }
}

// A link's end moved between two solves of one open simulator, as an edit moves it (the network
// is told its structure changed): the next solve follows the new ends. In series the two pipes
// lose 2 x 0.9345 ft; moved to start at the reservoir, P2 alone loses 0.9345 ft and P1 carries
// nothing.
TEST_F(GGASolverTest, LinkEndMovedBetweenSolvesIsFollowed) {
    Reservoir* r = tn.reservoir("R", 100.0);
    Junction* j1 = tn.junction("J1", 0.0);
    Junction* j2 = tn.junction("J2", 0.0, 448.831);
    Pipe* p1 = tn.pipe("P1", r, j1, 1000.0, 12.0, 100.0);
    Pipe* p2 = tn.pipe("P2", j1, j2, 1000.0, 12.0, 100.0);
    ASSERT_EQ(solveOnce(), 0);
    ASSERT_NEAR(j2->head, 98.131, 0.001);
    j1->removeLink(p2);
    p2->fromNode = r;
    r->addLink(p2);
    tn.net.structureChanged();
    int t = -1;
    ASSERT_EQ(sim.solve(&t), 0);
    EXPECT_NEAR(j2->head, 99.0655, 0.0005);
    EXPECT_NEAR(flowGpm(p2), 448.831, 1e-6);
    EXPECT_NEAR(flowGpm(p1), 0.0, 1e-3);
}

TEST_F(GGASolverTest, TwoParallelPipesShareTheFlow) {
    Reservoir* r = tn.reservoir("R", 100.0);
    Junction* j = tn.junction("J", 0.0, 448.831);
    Pipe* p1 = tn.pipe("P1", r, j, 1000.0, 12.0, 100.0);
    Pipe* p2 = tn.pipe("P2", j, r, 1000.0, 12.0, 100.0); // opposite direction, same pair of nodes
    ASSERT_EQ(solveOnce(), 0);
    EXPECT_NEAR(flowGpm(p1), 224.4155, 0.001);
    EXPECT_NEAR(flowGpm(p2), -224.4155, 0.001);
    EXPECT_NEAR(j->head, 99.7411, 0.0005);
}

// The status check looks only at valves and at links to tanks, and at any link closed for now
// however it came to be closed: a pipe between two junctions left closed for now by an edit
// opens again and carries its share, whichever solve of the run it comes in.
TEST_F(GGASolverTest, PipeClosedForNowBetweenJunctionsOpensAgain) {
    Reservoir* r = tn.reservoir("R", 100.0);
    Junction* j1 = tn.junction("J1", 0.0);
    Junction* j2 = tn.junction("J2", 0.0, 448.831);
    tn.pipe("P1", r, j1, 1000.0, 12.0, 100.0);
    Pipe* p2 = tn.pipe("P2", j1, j2, 1000.0, 12.0, 100.0);
    Pipe* p3 = tn.pipe("P3", j1, j2, 1000.0, 12.0, 100.0);
    ASSERT_EQ(solveOnce(), 0);
    ASSERT_NEAR(flowGpm(p3), 224.4155, 0.001);
    for (Pipe* closed : {p3, p2}) {
        closed->status = Link::TEMP_CLOSED;
        int t = -1;
        ASSERT_EQ(sim.solve(&t), 0) << closed->name;
        EXPECT_EQ(closed->status, Link::LINK_OPEN) << closed->name;
        // Reopened from the closed-link flow, the two halves agree to the accuracy test.
        EXPECT_NEAR(flowGpm(p2), 224.4155, 0.02) << closed->name;
        EXPECT_NEAR(flowGpm(p3), 224.4155, 0.02) << closed->name;
    }
}
// A constant-power pump's flow falls at most by half a trial. When its curve is edited between
// two solves of one run into one that cannot lift the water (40 ft against 50 ft), the pump
// stops at once; a decrease still held to halves would not settle within the trials allowed.
TEST_F(GGASolverTest, PumpCurveEditedBetweenSolvesIsFollowed) {
    Reservoir* low = tn.reservoir("LOW", 100.0);
    Reservoir* high = tn.reservoir("HIGH", 150.0);
    Junction* j = tn.junction("J", 0.0);
    Pump* pump = tn.pump("PU", low, j, 10.0);
    tn.pipe("P", j, high, 1000.0, 12.0, 100.0);
    ASSERT_EQ(solveOnce(), 0);
    // 10 hp give 8.814 * 10 / Q ft: the flow at which that lift is the 50 ft plus the pipe's loss.
    double lo = 0.1;
    double hi = 10.0;
    for (int k = 0; k < 100; ++k) {
        const double q = 0.5 * (lo + hi);
        (88.14 / q - 50.0 > hazenWilliams(q, 1000.0, 1.0, 100.0) ? lo : hi) = q;
    }
    ASSERT_NEAR(pump->flow, lo, 1e-4);

    EXPECT_TRUE(tn.net.addElement(Element::CURVE, Curve::PUMP, "C"));
    Curve* curve = tn.net.findCurve("C");
    curve->x = {0.0, 1000.0};
    curve->y = {40.0, 20.0};
    pump->pumpCurve.horsePower = 0.0;
    pump->pumpCurve.curve = curve;
    ASSERT_EQ(pump->pumpCurve.setupCurve(&tn.net), 0);
    ASSERT_EQ(pump->pumpCurve.type, PumpCurve::CUSTOM);
    int t = -1;
    ASSERT_EQ(sim.solve(&t), 0);
    EXPECT_NEAR(pump->flow, 0.0, 1e-3);
    EXPECT_NEAR(j->head, 150.0, 1e-3);
}

TEST_F(GGASolverTest, ConstantPowerPumpEnergy) {
    Reservoir* r = tn.reservoir("R", 0.0);
    Junction* j = tn.junction("J", 0.0, 448.831);
    Pump* pump = tn.pump("PU", r, j, 10.0);
    tn.options().setValueOption(Options::PUMP_EFFICIENCY, 75.0);
    tn.options().setTimeOption(Options::TOTAL_DURATION, 0);
    ASSERT_EQ(solveOnce(), 0);
    // 10 hp lifts 1 cfs by 8.814 * 10 / 1 ft.
    EXPECT_NEAR(j->head, 88.14, 0.001);
    int tstep = -1;
    sim.advance(&tstep);
    EXPECT_EQ(tstep, 0);
    const PumpEnergyEpsRecord record =
        EpsResultStore::pumpEnergyRecord(pump->index, pump->energyUsage, 0.0, Options::US);
    EXPECT_NEAR(record.onlinePercent, 100.0, 1e-9);
    EXPECT_NEAR(record.averageKw, 9.9427, 0.001); // 10 hp = 7.457 kW of water power, at 75 %
    EXPECT_NEAR(record.peakKw, 9.9427, 0.001);
    EXPECT_NEAR(sim.peakKw, 9.9427, 0.001);
}

TEST_F(GGASolverTest, EmitterDischargeFollowsPressure) {
    Reservoir* r = tn.reservoir("R", 100.0);
    Junction* j = tn.junction("J", 0.0, 100.0);
    Pipe* p = tn.pipe("P", r, j, 1000.0, 6.0, 100.0);
    ASSERT_TRUE(Emitter::addEmitter(j, 20.0, 0.5, nullptr)); // gpm at 1 psi
    // The emitter is linearised in each trial; a flow test makes the last trial balance it.
    tn.options().setValueOption(Options::FLOW_TOLERANCE, 1e-4);
    ASSERT_EQ(solveOnce(), 0);
    const double psi = j->head * tn.net.ucf(Units::PRESSURE);
    const double emitterGpm = 20.0 * std::sqrt(psi);
    EXPECT_NEAR(flowGpm(p), 100.0 + emitterGpm, 1e-3);
    EXPECT_NEAR(j->outflow * GPM_PER_CFS, 100.0 + emitterGpm, 1e-3);
    EXPECT_NEAR(100.0 - j->head, hazenWilliams(p->flow, 1000.0, 0.5, 100.0), 0.005);
}

TEST_F(GGASolverTest, LeakageIsDrawnAtTheJunctionEnd) {
    Reservoir* r = tn.reservoir("R", 100.0);
    Junction* j = tn.junction("J", 0.0, 100.0);
    Pipe* p = tn.pipe("P", r, j, 1000.0, 6.0, 100.0);
    p->leakCoeff1 = 10.0; // gpm per 1000 ft at 1 psi
    p->leakCoeff2 = 0.5;
    ASSERT_EQ(tn.options().setStringOption(Options::LEAKAGE_MODEL, "POWER"), 0);
    ASSERT_EQ(solveOnce(), 0);
    // The reservoir end has no pressure; the mean pressure drives the leak, and the junction,
    // the only end that is a junction, receives all of it.
    const double meanPsi = 0.5 * (j->head - j->elevation) * 0.4333;
    const double leakGpm = 10.0 * std::sqrt(meanPsi);
    EXPECT_NEAR(p->leakage * GPM_PER_CFS, leakGpm, 1e-3);
    EXPECT_NEAR(flowGpm(p), 100.0 + leakGpm, 1e-3);
    EXPECT_NEAR(j->outflow * GPM_PER_CFS, 100.0 + leakGpm, 1e-3);
}

// ---------------------------------------------------------------------------------------------
// Pressure-reducing valves

TEST_F(GGASolverTest, ActivePrvHoldsItsEndNodeAndCarriesWhatLiesBeyond) {
    Reservoir* r = tn.reservoir("R", 200.0);
    Junction* j1 = tn.junction("J1", 0.0, 0.0);
    Junction* j2 = tn.junction("J2", 10.0, 200.0);
    Junction* j3 = tn.junction("J3", 0.0, 300.0);
    Pipe* p1 = tn.pipe("P1", r, j1, 1000.0, 12.0, 100.0);
    Valve* v = tn.valve("V", j1, j2, Valve::PRV, 12.0, 30.0);
    Pipe* p2 = tn.pipe("P2", j2, j3, 1000.0, 8.0, 100.0);
    ASSERT_EQ(solveOnce(), 0);
    EXPECT_EQ(v->status, Link::VALVE_ACTIVE);
    EXPECT_NEAR(j2->head, 30.0 / tn.net.ucf(Units::PRESSURE) + 10.0, 1e-9);
    // The valve passes the end node's own demand and everything beyond it.
    EXPECT_NEAR(flowGpm(v), 500.0, 1e-3);
    EXPECT_NEAR(flowGpm(p2), 300.0, 1e-3);
    EXPECT_NEAR(j2->actualDemand * GPM_PER_CFS, 200.0, 1e-6);
    EXPECT_NEAR(200.0 - j1->head, hazenWilliams(p1->flow, 1000.0, 1.0, 100.0), 0.005);
    EXPECT_NEAR(j2->head - j3->head, hazenWilliams(p2->flow, 1000.0, 8.0 / 12.0, 100.0), 0.005);
}

TEST_F(GGASolverTest, PrvFedStraightFromAReservoirLeavesItsHeadAlone) {
    Reservoir* r = tn.reservoir("R", 200.0);
    Junction* j2 = tn.junction("J2", 0.0, 200.0);
    Junction* j3 = tn.junction("J3", 0.0, 300.0);
    Valve* v = tn.valve("V", r, j2, Valve::PRV, 12.0, 40.0);
    tn.pipe("P2", j2, j3, 1000.0, 8.0, 100.0);
    ASSERT_EQ(solveOnce(), 0);
    EXPECT_EQ(r->head, 200.0);
    EXPECT_EQ(v->status, Link::VALVE_ACTIVE);
    EXPECT_NEAR(flowGpm(v), 500.0, 1e-3);
    EXPECT_NEAR(j2->head, 40.0 / tn.net.ucf(Units::PRESSURE), 1e-9);
}

// A valve's downstream zone also fed around the valve: the flow that balances the held node
// moves with the heads upstream, so both of the valve's nodes must balance in the same solve.
TEST_F(GGASolverTest, PrvInALoopBalancesBothOfItsNodes) {
    Reservoir* r = tn.reservoir("R", 200.0);
    Junction* j1 = tn.junction("J1", 0.0, 100.0);
    Junction* j2 = tn.junction("J2", 10.0, 200.0);
    Junction* j3 = tn.junction("J3", 0.0, 300.0);
    tn.pipe("P1", r, j1, 1000.0, 12.0, 100.0);
    Valve* v = tn.valve("V", j1, j2, Valve::PRV, 12.0, 30.0);
    tn.pipe("P2", j2, j3, 1000.0, 8.0, 100.0);
    tn.pipe("P3", j1, j3, 5000.0, 4.0, 100.0);
    ASSERT_EQ(solveOnce(), 0);
    ASSERT_EQ(v->status, Link::VALVE_ACTIVE);
    for (Junction* j : {j1, j2, j3}) {
        double inflow = 0.0;
        for (const Link* link : tn.net.links()) {
            if (link->toNode == j) inflow += link->flow;
            if (link->fromNode == j) inflow -= link->flow;
        }
        EXPECT_NEAR(inflow, j->actualDemand, 1e-6) << j->name;
    }
    EXPECT_GT(tn.net.link(3)->flow, 0.0) << "J3 is fed around the valve too";
}

// ---------------------------------------------------------------------------------------------
// Links from a node to itself

TEST_F(GGASolverTest, LoopLinkDoesNotDisturbItsNode) {
    Reservoir* r = tn.reservoir("R", 100.0);
    Junction* j = tn.junction("J", 0.0, 448.831);
    Pipe* p = tn.pipe("P", r, j, 1000.0, 12.0, 100.0);
    Pipe* loop = tn.pipe("LOOP", j, j, 500.0, 6.0, 100.0);
    ASSERT_EQ(solveOnce(), 0);
    EXPECT_NEAR(j->head, 99.0655, 0.0005);
    EXPECT_NEAR(flowGpm(p), 448.831, 1e-6);
    EXPECT_LT(std::fabs(loop->headLoss), 0.005) << "no head difference drives a loop";
}

TEST_F(GGASolverTest, NodeHeldOnlyByALoopStopsTheRunAsIllConditioned) {
    Reservoir* r = tn.reservoir("R", 100.0);
    Junction* j = tn.junction("J", 0.0, 10.0);
    Junction* lonely = tn.junction("LONELY", 0.0, 10.0);
    tn.pipe("P", r, j, 1000.0, 12.0, 100.0);
    tn.pipe("LOOP", lonely, lonely, 500.0, 6.0, 100.0);
    try {
        solveOnce();
        FAIL() << "the run must stop";
    } catch (const SystemError& error) {
        EXPECT_EQ(error.code, 110);
    }
    EXPECT_NE(tn.log().find("\n  Hydraulic matrix ill-conditioned at node LONELY"),
              std::string::npos);
    int tstep = -1;
    sim.advance(&tstep);
    EXPECT_EQ(tstep, 0) << "a halted run takes no further step";
}

// A general-purpose valve on a flat stretch of its curve has no gradient, like an active
// pressure valve, and takes the head difference its nodes leave it. Its only node downstream
// has no other link, so the very first trial stops the run; the head loss left on the valve is
// still the difference of the heads left on its two nodes, not the curve's 5 ft, and the
// reservoir's outflow still what the valve's flow takes from it.
TEST_F(GGASolverTest, ValveWithNoGradientTakesItsHeadDifferenceWhenTheFirstTrialFails) {
    ASSERT_TRUE(tn.net.addElement(Element::CURVE, Curve::HEADLOSS, "FLAT"));
    Curve* flat = tn.net.curve(0);
    flat->x = {0.0, 1000.0};
    flat->y = {5.0, 5.0};
    Reservoir* r = tn.reservoir("R", 100.0);
    Junction* j = tn.junction("J", 0.0, 10.0);
    Valve* gpv = tn.valve("G", r, j, Valve::GPV, 12.0, 0.0);
    // A sound chain of pipes beside it, so that the nodes are more than a handful.
    Node* last = r;
    Pipe* first = nullptr;
    for (int k = 1; k <= 8; ++k) {
        Junction* next = tn.junction("C" + std::to_string(k), 0.0, 10.0);
        Pipe* pipe = tn.pipe("P" + std::to_string(k), last, next, 100.0, 12.0, 100.0);
        if (k == 1) first = pipe;
        last = next;
    }
    EXPECT_THROW(solveOnce(), SystemError);
    ASSERT_NE(tn.log().find("ill-conditioned at node J"), std::string::npos);
    ASSERT_GT(std::fabs(r->head - j->head - 5.0), 1.0) << "the two figures must differ";
    EXPECT_DOUBLE_EQ(gpv->headLoss, r->head - j->head);
    EXPECT_EQ(r->outflow, -gpv->flow - first->flow)
        << "a reservoir's outflow is its balance at the flows left";
}

// ---------------------------------------------------------------------------------------------
// Convergence

struct UnbalancedCase {
    int ifUnbalanced;
    bool throws;
    const char* line;
};

TEST_F(GGASolverTest, TooFewTrials) {
    const UnbalancedCase cases[] = {
        {Options::CONTINUE, false,
         "  WARNING - network is unbalanced. Flows and pressures may not be correct."},
        {Options::STOP, true, "  Network is unbalanced. Simulation halted by user."},
    };
    for (const UnbalancedCase& c : cases) {
        TinyNetwork net;
        Reservoir* r = net.reservoir("R", 100.0);
        Junction* j = net.junction("J", 0.0, 448.831);
        net.pipe("P", r, j, 1000.0, 12.0, 100.0);
        net.options().setIndexOption(Options::MAX_TRIALS, 1);
        net.options().setIndexOption(Options::IF_UNBALANCED, c.ifUnbalanced);
        net.options().setIndexOption(Options::REPORT_STATUS, 1);
        net.finish();
        net.net.validate();
        HydraulicSimulator simulator;
        simulator.open(&net.net);
        simulator.init(true);
        int t = 0;
        if (c.throws) {
            EXPECT_THROW(simulator.solve(&t), SystemError);
        } else {
            EXPECT_EQ(simulator.solve(&t), 1);
        }
        EXPECT_NE(net.log().find(c.line), std::string::npos) << net.log();
        // The solver itself counts one trial past its limit.
        simulator.init(true);
        int trials = 0;
        EXPECT_EQ(simulator.hydSolver->solve(0.0, trials), 1);
        EXPECT_EQ(trials, 2);
    }
}

TEST_F(GGASolverTest, TightToleranceTightensTheSolution) {
    Reservoir* r = tn.reservoir("R", 100.0);
    Junction* j = tn.junction("J", 0.0, 448.831);
    tn.pipe("P", r, j, 1000.0, 12.0, 100.0);
    tn.options().setValueOption(Options::HEAD_TOLERANCE, 1e-9);
    ASSERT_EQ(solveOnce(), 0);
    EXPECT_NEAR(j->head, 100.0 - hazenWilliams(1.0, 1000.0, 1.0, 100.0), 1e-8);
}

TEST_F(GGASolverTest, TrialReportAndStatusLines) {
    Reservoir* r = tn.reservoir("R", 100.0);
    Junction* j = tn.junction("J", 0.0, 448.831);
    tn.pipe("P", r, j, 1000.0, 12.0, 100.0);
    tn.options().setIndexOption(Options::REPORT_TRIALS, 1);
    ASSERT_EQ(solveOnce(), 0);
    const std::string log = tn.log();
    for (const char* text :
         {"\n  Hour 0:00:00", "\n\n    Trial 1:", "\n    Step Size   = 1", "\n    Error Norm  = ",
          "\n    Head Error  = ", " ft for Link P", "\n    Flow Error  = ", " GPM at Node J",
          "\n    Flow Change = ", "\n    Total Flow Change Ratio = ", "\n  Network balanced in "}) {
        EXPECT_NE(log.find(text), std::string::npos) << text << "\n" << log;
    }
}

// ---------------------------------------------------------------------------------------------
// Pressure-dependent demand

TEST_F(GGASolverTest, ConstrainedDemandIsReducedWherePressureFails) {
    Reservoir* r = tn.reservoir("R", 100.0);
    Junction* j = tn.junction("J", 90.0, 2000.0);
    Pipe* p = tn.pipe("P", r, j, 2000.0, 6.0, 100.0);
    j->minimumPressure = 2.0; // psi
    ASSERT_EQ(tn.options().setStringOption(Options::DEMAND_MODEL, "CONSTRAINED"), 0);
    tn.options().setIndexOption(Options::REPORT_TRIALS, 1);
    ASSERT_EQ(solveOnce(), 0);
    EXPECT_LT(j->actualDemand, j->fullDemand);
    EXPECT_GE(j->actualDemand, 0.0);
    EXPECT_NEAR(p->flow, j->actualDemand, 1e-6) << "what is delivered is what the pipe carries";
    const std::string log = tn.log();
    for (const char* text : {"\n\n    1 nodes were pressure deficient.",
                             "\n    Re-solving network with these made fixed grade.",
                             "\n\n    1 nodes require demand reductions.",
                             "\n    Re-solving network with these reductions made."}) {
        EXPECT_NE(log.find(text), std::string::npos) << text << "\n" << log;
    }
}

} // namespace
