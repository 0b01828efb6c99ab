#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "AqNetwork.h"
#include "AqProject.h"
#include "AqProjectProxy.h"
#include "AqSnapshot.h"

namespace {

using AqNetwork::AqProject;
using AqNetwork::AqProjectProxy;

TEST(AqProjectTest, ProxyForwardsOnlyWhileItsProjectLives) {
    auto project = std::make_unique<AqProject>();
    AqProjectProxy proxy(reinterpret_cast<std::uintptr_t>(project.get()));
    EXPECT_EQ(proxy.project(), project.get());
    EXPECT_EQ(proxy.runSolver(), 112) << "forwarded: a fresh project is not initialised";
    EXPECT_NE(proxy.network(), nullptr);

    project.reset();
    EXPECT_EQ(proxy.project(), nullptr);
    EXPECT_EQ(proxy.runSolver(), 1);
    EXPECT_EQ(proxy.load("x"), 1);
    EXPECT_EQ(proxy.network(), nullptr);
    proxy.clear();
    EXPECT_EQ(proxy.currentTime(), 0);
}

TEST(AqProjectTest, ClearDetachesTheObjectsHandedOut) {
    AqProject project;
    std::shared_ptr<AqNetwork::AqNetwork> net = project.network();
    std::shared_ptr<AqNetwork::AqSnapshot> snap = project.snapshot();
    EXPECT_EQ(snap->source(), net);
    project.clear();
    EXPECT_FALSE(net->isValid());
    EXPECT_THROW(net->network(), AqNetwork::StaleObjectError);
    EXPECT_THROW(snap->source(), AqNetwork::StaleObjectError);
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
    EXPECT_EQ(project.forceRunSimulation("/no/such/file.inp", ""), 302);
}

} // namespace
