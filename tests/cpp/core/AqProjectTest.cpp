/*
 * Tests how AqProject reports its runs and what becomes of the objects it hands out, and how
 * AqProjectProxy reaches a project through an address given as an integer. The first tests
 * destroy, rebuild or clear a project and check that proxies, networks and snapshots notice. The
 * later ones run an input file whose network is unbalanced at three times and watch which handler
 * hears of it: the project's own, or the one a proxy lends for the length of a call.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "AqNetwork.h"
#include "AqProject.h"
#include "AqProjectProxy.h"
#include "AqSnapshot.h"
#include "Project.h"

namespace {

using AqNetwork::AqProject;
using AqNetwork::AqProjectProxy;

TEST(AqProjectTest, ProxyForwardsOnlyWhileItsProjectLives) {
    auto project = std::make_unique<AqProject>();
    // The proxy gets only a number, so the unique_ptr stays the sole owner and the reset below
    // really ends the project.
    AqProjectProxy proxy(reinterpret_cast<std::uintptr_t>(project.get()));
    EXPECT_EQ(proxy.project(), project.get());
    EXPECT_EQ(proxy.runSolver(), 112) << "forwarded: a fresh project is not initialised";
    EXPECT_NE(proxy.network(), nullptr);

    project.reset();
    // A proxy without a living project can still be called: pointers come back null, run and load
    // calls return 1, clear() returns quietly and the time reads 0.
    EXPECT_EQ(proxy.project(), nullptr);
    EXPECT_EQ(proxy.runSolver(), 1);
    EXPECT_EQ(proxy.load("x"), 1);
    EXPECT_EQ(proxy.network(), nullptr);
    proxy.clear();
    EXPECT_EQ(proxy.currentTime(), 0);
}

TEST(AqProjectTest, ProxyOfADeadProjectDoesNotReachANewOneAtTheSameAddress) {
    // Placement new into one aligned buffer puts both projects at the same address, which two heap
    // allocations could not guarantee. Their destructors must then be called by hand, since the
    // buffer is only bytes.
    alignas(AqProject) unsigned char storage[sizeof(AqProject)];
    auto* first = new (storage) AqProject();
    const auto address = reinterpret_cast<std::uintptr_t>(first);
    AqProjectProxy proxy(address);
    EXPECT_EQ(proxy.project(), first);
    first->~AqProject();

    auto* second = new (storage) AqProject();
    // Fatal on a mismatch, because the checks below prove nothing unless the addresses are equal.
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(second), address);
    // An equal address is not enough: the proxy stays tied to the project that lived there when it
    // was given the number, though getRealObject() still returns that number.
    EXPECT_EQ(proxy.project(), nullptr);
    EXPECT_EQ(proxy.runSolver(), 1);
    EXPECT_EQ(proxy.network(), nullptr);
    EXPECT_EQ(proxy.getRealObject(), address);

    AqProjectProxy fresh(address);
    EXPECT_EQ(fresh.project(), second) << "a proxy given the address now reaches the new one";
    // Setting the same address again ties the proxy to whichever project lives there now.
    proxy.setRealObject(address);
    EXPECT_EQ(proxy.project(), second);
    second->~AqProject();
    EXPECT_EQ(fresh.project(), nullptr);
}

TEST(AqProjectTest, ClearDetachesTheObjectsHandedOut) {
    AqProject project;
    std::shared_ptr<AqNetwork::AqNetwork> net = project.network();
    std::shared_ptr<AqNetwork::AqSnapshot> snap = project.snapshot();
    EXPECT_EQ(snap->source(), net);
    project.clear();
    // The shared pointers keep both wrappers alive, but clear() cuts them off, so that using them
    // throws instead of reaching freed data.
    EXPECT_FALSE(net->isValid());
    EXPECT_THROW(net->network(), AqNetwork::StaleObjectError);
    EXPECT_THROW(snap->source(), AqNetwork::StaleObjectError);
    // The project hands out a new wrapper rather than reviving the old one. As net is still held,
    // its address cannot have been reused, so the comparison is meaningful.
    EXPECT_NE(project.network(), net);
    EXPECT_TRUE(project.network()->isValid());
}

TEST(AqProjectTest, ObjectsOutliveTheirProjectSafely) {
    std::shared_ptr<AqNetwork::AqNetwork> net;
    {
        AqProject project;
        net = project.network();
    }
    EXPECT_FALSE(net->isValid());
}

TEST(AqProjectTest, RunSimulationReportsTheFirstFailure) {
    AqProject project;
    EXPECT_EQ(project.runSimulation(), 112) << "nothing loaded: the run step is refused";
    EXPECT_EQ(project.snapshot()->periodCount(), 0u);
    // The missing file's load code, 302, comes back, not the 112 that a run step without a network
    // gives above.
    EXPECT_EQ(project.forceRunSimulation("/no/such/file.inp", ""), 302);
}

// A tank at its minimum is the only source of a junction's demand: every time is unbalanced.
const std::string EMPTY_TANK = std::string(EXAMPLES_DIR) + "/empty_tank.inp";

TEST(AqProjectTest, UnbalancedTimesReachTheHandlerThroughAProxy) {
    AqProject project;
    std::vector<std::string> messages;
    project.setUnbalancedHandler([&](const std::string& m) { messages.push_back(m); });
    // This proxy has no handler of its own, so the project's handler must stay in place during the
    // call.
    AqProjectProxy proxy(reinterpret_cast<std::uintptr_t>(&project));
    ASSERT_EQ(proxy.load(EMPTY_TANK), 0);
    EXPECT_EQ(proxy.runSimulation(), 0) << "the codes do not change";
    // 7200 seconds is 2:00:00, the last of the three times expected below.
    EXPECT_EQ(project.currentTime(), 7200);
    const std::vector<std::string> expected = {
        "network is unbalanced at 0:00:00; flows and pressures may not be correct",
        "network is unbalanced at 1:00:00; flows and pressures may not be correct",
        "network is unbalanced at 2:00:00; flows and pressures may not be correct"};
    EXPECT_EQ(messages, expected);
}

TEST(AqProjectTest, HandlerThatThrowsStopsTheRunThere) {
    AqProject project;
    project.setUnbalancedHandler([](const std::string& m) { throw std::runtime_error(m); });
    ASSERT_EQ(project.load(EMPTY_TANK), 0);
    EXPECT_THROW(project.runSimulation(), std::runtime_error);
    // As after a failed run: over at that time, its period kept, nothing more to step.
    EXPECT_EQ(project.currentTime(), 0);
    EXPECT_TRUE(project.engine()->isRunFinished());
    EXPECT_EQ(project.snapshot()->periodCount(), 1u);
    EXPECT_EQ(project.runSolver(), 0);
    EXPECT_EQ(project.advanceSolver(), 0);
    EXPECT_EQ(project.timeStep(), 0);
}

std::string unbalancedAt(const std::string& clock) {
    return "network is unbalanced at " + clock + "; flows and pressures may not be correct";
}

// Every run call of a proxy, on the empty tank, with the times that it finds unbalanced.
struct ProxyRun {
    const char* call;
    // Returns the code of the run call alone; where loading or initialising is a separate call,
    // its code is dropped.
    std::function<int(AqProjectProxy&)> run;
    // Compared as a whole with what was heard, so order matters and a repeated message fails.
    std::vector<std::string> unbalanced;
};

// The lambda for forceRunSimulation copies the report path, because it is called after this
// function has returned. The first two entries run to the end and meet all three times; runSolver
// makes one step and meets only 0:00:00.
std::vector<ProxyRun> proxyRuns(const std::string& report) {
    const std::vector<std::string> wholeRun = {unbalancedAt("0:00:00"), unbalancedAt("1:00:00"),
                                               unbalancedAt("2:00:00")};
    return {
        {"runSimulation",
         [](AqProjectProxy& proxy) {
             proxy.load(EMPTY_TANK);
             return proxy.runSimulation();
         },
         wholeRun},
        {"forceRunSimulation",
         [report](AqProjectProxy& proxy) { return proxy.forceRunSimulation(EMPTY_TANK, report); },
         wholeRun},
        {"runSolver",
         [](AqProjectProxy& proxy) {
             proxy.load(EMPTY_TANK);
             proxy.initSolver(false);
             return proxy.runSolver();
         },
         {unbalancedAt("0:00:00")}},
    };
}

class ProxyHandlerTest : public ::testing::Test {
protected:
    // Removing a file that does not exist is no error, so tests that wrote no report pass here
    // too.
    void TearDown() override { std::filesystem::remove(report); }

    // A run step of the project itself, after the proxy's call: it tells the project's own
    // handler, if any, and never the proxy's.
    static void runItself(AqProject& project) {
        // Loading and initialising again makes the step start at time 0, whatever state the
        // proxy's call left.
        EXPECT_EQ(project.load(EMPTY_TANK), 0);
        EXPECT_EQ(project.initSolver(false), 0);
        EXPECT_EQ(project.runSolver(), 0);
    }

    // GoogleTest creates the fixture anew for each test when the current test is already known, so
    // this initialiser can use its name. With the process id, it keeps tests running side by side
    // from sharing a report.
    const std::string report =
        (std::filesystem::temp_directory_path() /
         ("aq_proxy_handler_" + std::to_string(::getpid()) + "_" +
          std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".rpt"))
            .string();
};

// A project made without a handler, reached by its address, warns through the proxy's handler
// during each run call and is left without one afterwards; a project with its own handler gets
// it back, and that handler hears nothing while the proxy runs.
TEST_F(ProxyHandlerTest, ProxyLendsItsHandlerForEachRunCall) {
    for (const ProxyRun& c : proxyRuns(report)) {
        for (const bool hasOwn : {false, true}) {
            SCOPED_TRACE(std::string(c.call) + (hasOwn ? ", project with its own handler" : ""));
            AqProject project;
            std::vector<std::string> own;
            if (hasOwn)
                project.setUnbalancedHandler([&](const std::string& m) { own.push_back(m); });
            AqProjectProxy proxy(reinterpret_cast<std::uintptr_t>(&project));
            std::vector<std::string> lent;
            proxy.setUnbalancedHandler([&](const std::string& m) { lent.push_back(m); });

            EXPECT_EQ(c.run(proxy), 0) << "the codes do not change";
            EXPECT_EQ(lent, c.unbalanced) << "once per unbalanced time";
            EXPECT_TRUE(own.empty());
            // A std::function is true when it holds a callable: a handler must be there afterwards
            // exactly when the project had one before.
            EXPECT_EQ(static_cast<bool>(project.unbalancedHandler()), hasOwn);

            runItself(project);
            // `own` was empty until here, so its single entry can only come from the project's own
            // step at time 0.
            EXPECT_EQ(own, hasOwn ? std::vector<std::string>{unbalancedAt("0:00:00")}
                                  : std::vector<std::string>{});
            EXPECT_EQ(lent, c.unbalanced) << "not told once the call is over";
        }
    }
}

// A lent handler that throws stops the run there as a failed run; the project's own handler
// is back all the same.
TEST_F(ProxyHandlerTest, ThrowingLentHandlerStopsTheRunAndIsTakenBack) {
    for (const ProxyRun& c : proxyRuns(report)) {
        SCOPED_TRACE(c.call);
        AqProject project;
        std::vector<std::string> own;
        project.setUnbalancedHandler([&](const std::string& m) { own.push_back(m); });
        AqProjectProxy proxy(reinterpret_cast<std::uintptr_t>(&project));
        proxy.setUnbalancedHandler([](const std::string& m) { throw std::runtime_error(m); });

        EXPECT_THROW(c.run(proxy), std::runtime_error);
        // Even the calls that would run to 2:00:00 stop at the first unbalanced time, which is 0.
        EXPECT_EQ(project.currentTime(), 0);
        EXPECT_TRUE(project.engine()->isRunFinished());
        EXPECT_TRUE(own.empty());
        runItself(project);
        EXPECT_EQ(own, std::vector<std::string>{unbalancedAt("0:00:00")});
    }
}

// A stop request that throws (Ctrl-C seen between two steps) also gives the handler back.
TEST_F(ProxyHandlerTest, InterruptedRunGivesTheHandlerBack) {
    AqProject project;
    AqProjectProxy proxy(reinterpret_cast<std::uintptr_t>(&project));
    std::vector<std::string> lent;
    proxy.setUnbalancedHandler([&](const std::string& m) { lent.push_back(m); });
    // The return type is spelled out because a lambda that only throws would otherwise return
    // void.
    const auto interrupt = []() -> bool { throw std::runtime_error("interrupted"); };
    ASSERT_EQ(proxy.load(EMPTY_TANK), 0);
    EXPECT_THROW(proxy.runSimulation(interrupt), std::runtime_error);
    // The project had no handler before the call, so giving it back means leaving none.
    EXPECT_FALSE(project.unbalancedHandler());
    EXPECT_THROW(proxy.forceRunSimulation(EMPTY_TANK, report, interrupt), std::runtime_error);
    EXPECT_FALSE(project.unbalancedHandler());
    // Two copies of one message: each of the two runs solves and reports time 0 before the stop
    // request ends it, and neither gets to 1:00:00.
    EXPECT_EQ(lent, std::vector<std::string>(2, unbalancedAt("0:00:00")));
}

} // namespace
