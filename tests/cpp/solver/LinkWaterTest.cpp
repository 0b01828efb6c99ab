// The water a link holds is kept as sums over its segments, with ageing and first-order
// reactions shared by all of them: these tests hold the sums to a walk of the segments after a
// long random run, and the water's age to an independent plug-flow model across a reversal.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "LTDSolver.h"
#include "QualModel.h"
#include "QualitySimulator.h"
#include "TinyNetwork.h"

namespace {

constexpr double HOUR_OF_AGE = 28.317; // one hour of age, internal units

struct Walked {
    double volume = 0.0;
    double mass = 0.0;
};

Walked walk(const LTDSolver& solver, int link) {
    Walked w;
    for (const Segment* s = solver.firstSegment[link]; s; s = s->next) {
        w.volume += s->volume;
        w.mass += s->volume * solver.segmentQuality(link, s);
    }
    return w;
}

struct ModelCase {
    const char* name;
    const char* model; // the QUALITY option
    double bulkOrder;  // with bulk and wall decay in the pipes; 0 for none
};

class LinkWaterSums : public ::testing::TestWithParam<ModelCase> {};

// Random flows (both ways, sometimes none), steps and source qualities near and far from the
// water before them, so that segments are made, merged, passed on, shrunk and reversed.
TEST_P(LinkWaterSums, KeptSumsMatchAWalkOfTheSegmentsAfterALongRandomRun) {
    const ModelCase& c = GetParam();
    TinyNetwork tiny;
    Reservoir* r = tiny.reservoir("R1", 100.0);
    Junction* j1 = tiny.junction("J1", 0.0);
    Junction* j2 = tiny.junction("J2", 0.0);
    Junction* j3 = tiny.junction("J3", 0.0);
    std::vector<Pipe*> pipes = {
        tiny.pipe("P1", r, j1, 1000.0, 12.0, 100.0), tiny.pipe("P2", j1, j2, 2000.0, 8.0, 100.0),
        tiny.pipe("P3", j2, j3, 300.0, 6.0, 100.0), tiny.pipe("P4", j1, j3, 5000.0, 12.0, 100.0)};
    tiny.finish();
    tiny.options().setStringOption(Options::QUAL_MODEL, c.model);
    tiny.options().setTimeOption(Options::QUAL_STEP, 60);
    if (c.bulkOrder > 0.0) {
        tiny.options().setValueOption(Options::BULK_ORDER, c.bulkOrder);
        for (Pipe* p : pipes) {
            p->bulkCoeff = -0.8;
            p->wallCoeff = -0.4;
        }
    }
    if (std::string(c.model) == "TRACE")
        tiny.options().setIndexOptionByText(Options::TRACE_NODE, "R1", &tiny.net);
    QualitySimulator sim;
    sim.open(&tiny.net);
    sim.init();
    auto* solver = dynamic_cast<LTDSolver*>(sim.qualSolver);
    ASSERT_NE(solver, nullptr);

    std::mt19937 random(28);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    double source = 10.0;
    int made = 0;
    for (int step = 1; step <= 3000; ++step) {
        for (Pipe* p : pipes) {
            const double u = unit(random);
            p->flow = u < 0.1 ? 0.0 : (u < 0.3 ? -1.0 : 1.0) * (0.02 + 0.5 * unit(random));
        }
        // Mostly within the tolerance of the water before, now and then far from it.
        source += unit(random) < 0.2 ? 5.0 * (unit(random) - 0.5) : 0.004 * (unit(random) - 0.5);
        if (std::string(c.model) == "CHEMICAL") r->quality = std::fabs(source);
        sim.solve(unit(random) < 0.5 ? 60 : 300);

        if (step % 97 != 0 && step != 3000) continue;
        for (int i = 0; i < 4; ++i) {
            const Walked w = walk(*solver, i);
            made += solver->water[i].segments;
            const double scale = std::fabs(w.mass) + w.volume * HOUR_OF_AGE;
            EXPECT_NEAR(solver->heldVolume(i), w.volume, 1e-9 * (w.volume + 1.0))
                << "link " << i << " at step " << step;
            EXPECT_NEAR(solver->heldMass(i), w.mass, 1e-9 * scale)
                << "link " << i << " at step " << step;
            if (w.volume > 0.0) {
                EXPECT_NEAR(tiny.net.link(i)->quality, w.mass / w.volume, 1e-9 * scale / w.volume)
                    << "link " << i << " at step " << step;
            }
        }
    }
    EXPECT_GT(made, 100) << "the run should leave links holding many segments";
}

INSTANTIATE_TEST_SUITE_P(Models, LinkWaterSums,
                         ::testing::Values(ModelCase{"Age", "AGE", 0.0},
                                           ModelCase{"Trace", "TRACE", 0.0},
                                           ModelCase{"FirstOrder", "CHEMICAL", 1.0},
                                           ModelCase{"SecondOrder", "CHEMICAL", 2.0}),
                         [](const ::testing::TestParamInfo<ModelCase>& info) {
                             return std::string(info.param.name);
                         });

// A plug-flow model of one pipe: parcels of (volume, age in seconds), the first at the end the
// water leaves by. Each step the parcels age, new water of age 0 enters and the step's volume
// leaves.
struct PlugFlow {
    std::deque<std::pair<double, double>> parcels;
    void step(double volume, double dt) {
        for (auto& p : parcels) p.second += dt;
        parcels.emplace_back(volume, 0.0);
        while (volume > 1e-12) {
            auto& front = parcels.front();
            const double d = std::min(volume, front.first);
            front.first -= d;
            volume -= d;
            if (front.first <= 1e-12) parcels.pop_front();
        }
    }
    void reverse() {
        parcels = std::deque<std::pair<double, double>>(parcels.rbegin(), parcels.rend());
    }
    double averageAgeHours() const {
        double v = 0.0;
        double m = 0.0;
        for (const auto& p : parcels) {
            v += p.first;
            m += p.first * p.second;
        }
        return m / v / 3600.0;
    }
};

// R1 feeds J1 through a pipe for half an hour, then J1 (supplied by a negative demand, water of
// age 0) sends water back to R1 for twenty minutes and forward again.
TEST(LinkWaterAge, AgeReadFromTheLinkEqualsAgeSteppedAcrossAReversalOfFlow) {
    TinyNetwork tiny;
    Reservoir* r = tiny.reservoir("R1", 100.0);
    Junction* j = tiny.junction("J1", 0.0);
    Pipe* p = tiny.pipe("P1", r, j, 1000.0, 12.0, 100.0);
    tiny.finish();
    tiny.options().setStringOption(Options::QUAL_MODEL, "AGE");
    tiny.options().setTimeOption(Options::QUAL_STEP, 60);
    QualitySimulator sim;
    sim.open(&tiny.net);
    sim.init();

    PlugFlow plug;
    plug.parcels.emplace_back(p->getVolume(), 0.0);
    const double q = 0.25; // cfs: 1000 ft of 12-inch pipe is crossed in 3141.6 s
    const struct {
        double flow;
        int minutes;
    } phases[] = {{q, 30}, {-q, 20}, {q, 90}};
    bool forward = true;
    for (const auto& phase : phases) {
        p->flow = phase.flow;
        j->outflow = phase.flow; // drawn at J1, or supplied there when the flow runs back
        if ((phase.flow > 0.0) != forward) {
            plug.reverse();
            forward = phase.flow > 0.0;
        }
        for (int minute = 1; minute <= phase.minutes; ++minute) {
            sim.solve(60);
            plug.step(q * 60.0, 60.0);
            ASSERT_NEAR(p->quality / HOUR_OF_AGE, plug.averageAgeHours(), 1e-9)
                << "flow " << phase.flow << ", minute " << minute;
        }
    }
}

} // namespace
