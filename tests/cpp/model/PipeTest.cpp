/*
 * Checks a pipe's unit conversion, starting state, hydraulics, leakage and status changes against
 * worked values. Each test gets a new network with two junctions and one pipe, whose fields the
 * tests set directly. For head loss the network needs a model before the pipe's resistance is set;
 * findHeadLoss then leaves its results in headLoss and headLossGradient. Conversion and leakage
 * also draw on the network, for unit factors, default coefficients and the leakage model.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "Constants.h"
#include "Errors.h"
#include "LeakageModel.h"
#include "Link.h"
#include "Network.h"
#include "Node.h"
#include "Pipe.h"

namespace {

// A pipe P1 between two junctions of a network in US units (diameters in inches).
struct PipeTest : ::testing::Test {
    Network net;
    Pipe* pipe = nullptr;
    std::ostringstream log;

    void SetUp() override {
        ASSERT_TRUE(net.addElement(Element::NODE, Node::JUNCTION, "A"));
        ASSERT_TRUE(net.addElement(Element::NODE, Node::JUNCTION, "B"));
        ASSERT_TRUE(net.addElement(Element::LINK, Link::PIPE, "P1"));
        pipe = static_cast<Pipe*>(net.findLink("P1"));
        pipe->fromNode = net.findNode("A");
        pipe->toNode = net.findNode("B");
    }

    // A pipe of 1 ft diameter, 1000 ft long, Hazen-Williams C 100, with its resistance set.
    void useHazenWilliamsPipe() {
        // A failed assertion here leaves only this helper, not the calling test. The values below
        // are already in feet, so convertUnits is not called.
        ASSERT_TRUE(net.createHeadLossModel());
        pipe->diameter = 1.0;
        pipe->length = 1000.0;
        pipe->roughness = 100.0;
        pipe->status = Link::LINK_OPEN;
        pipe->setResistance(&net);
    }
};

TEST_F(PipeTest, ConvertUnits) {
    net.units.factors[Units::DIAMETER] = 12.0; // in
    net.units.factors[Units::LENGTH] = 1.0;
    // The pipe is given no leakage or bulk coefficients of its own, so conversion must fill them
    // from these options.
    net.options.valueOptions[Options::LEAKAGE_COEFF1] = 0.3;
    net.options.valueOptions[Options::LEAKAGE_COEFF2] = 0.4;
    net.options.valueOptions[Options::BULK_COEFF] = -0.5;
    net.options.valueOptions[Options::WALL_COEFF] = -0.6;
    pipe->diameter = 24.0;
    pipe->length = 500.0;
    pipe->lossCoeff = 10.0;
    pipe->roughness = 120.0;
    pipe->wallCoeff = 0.0; // given: kept
    pipe->convertUnits(&net);

    EXPECT_DOUBLE_EQ(pipe->diameter, 2.0);
    EXPECT_DOUBLE_EQ(pipe->length, 500.0);
    // The fourth power is of the converted diameter: 24 / 12 = 2 ft, and 2^4 = 16.
    EXPECT_DOUBLE_EQ(pipe->lossFactor, 0.02517 * 10.0 / 16.0);
    EXPECT_DOUBLE_EQ(pipe->roughness, 120.0);
    EXPECT_DOUBLE_EQ(pipe->leakCoeff1, 0.3);
    EXPECT_DOUBLE_EQ(pipe->leakCoeff2, 0.4);
    EXPECT_DOUBLE_EQ(pipe->bulkCoeff, -0.5);
    EXPECT_DOUBLE_EQ(pipe->wallCoeff, 0.0);
    EXPECT_TRUE(pipe->isReactive());
}

TEST_F(PipeTest, DarcyWeisbachRoughnessIsInThousandthsOfTheLengthUnit) {
    net.options.stringOptions[Options::HEADLOSS_MODEL] = "D-W";
    net.units.factors[Units::LENGTH] = 0.3048; // m
    net.units.factors[Units::DIAMETER] = 304.8;
    pipe->diameter = 300.0;
    pipe->roughness = 0.15; // mm
    // 0.15 mm becomes 0.15 / 0.3048 / 1000 = 0.000492 ft, and getSetting reverses this under D-W.
    pipe->convertUnits(&net);
    EXPECT_DOUBLE_EQ(pipe->roughness, 0.15 / 0.3048 / 1000.0);
    // The reported setting is the roughness as entered.
    EXPECT_DOUBLE_EQ(pipe->getSetting(&net), 0.15);

    // getSetting looks at the option when called, so under H-W the stored roughness comes back
    // unscaled.
    net.options.stringOptions[Options::HEADLOSS_MODEL] = "H-W";
    pipe->roughness = 130.0;
    EXPECT_DOUBLE_EQ(pipe->getSetting(&net), 130.0);
}

TEST_F(PipeTest, PipeWithoutBoreStaysFinite) {
    pipe->diameter = 0.0;
    pipe->lossCoeff = 5.0;
    pipe->length = 100.0;
    // The loss factor has the fourth power of the diameter as its divisor, so a zero bore needs a
    // result that is still finite and positive.
    pipe->convertUnits(&net);
    EXPECT_TRUE(std::isfinite(pipe->lossFactor));
    EXPECT_GT(pipe->lossFactor, 0.0);

    // With no loss coefficient either, the factor must be 0 rather than the NaN of 0 / 0.
    pipe->lossCoeff = 0.0;
    pipe->convertUnits(&net);
    EXPECT_DOUBLE_EQ(pipe->lossFactor, 0.0);

    pipe->flow = 1.0;
    EXPECT_DOUBLE_EQ(pipe->getVelocity(), 0.0);
    EXPECT_DOUBLE_EQ(pipe->getReynolds(1.0, 1e-5), 0.0);
    EXPECT_DOUBLE_EQ(pipe->getVolume(), 0.0);
}

TEST_F(PipeTest, InitialSettingOpensOrClosesThePipe) {
    struct Case {
        double setting;
        int status;
    };
    // Zero closes the pipe, while nonzero values open it, even a negative one.
    const Case cases[] = {
        {0.0, Link::LINK_CLOSED}, {0.5, Link::LINK_OPEN}, {-1.0, Link::LINK_OPEN}};
    for (const Case& c : cases) {
        pipe->setInitSetting(c.setting);
        EXPECT_EQ(pipe->initialStatus, c.status) << c.setting;
    }
    pipe->setInitStatus(Link::LINK_CLOSED);
    EXPECT_EQ(pipe->initialStatus, Link::LINK_CLOSED);
}

TEST_F(PipeTest, InitializeStartsFromTheInitialState) {
    pipe->diameter = 2.0;
    pipe->leakage = 0.3;
    pipe->initialSetting = 130.0;
    pipe->initialize(true);
    EXPECT_EQ(pipe->status, Link::LINK_OPEN);
    EXPECT_DOUBLE_EQ(pipe->setting, 130.0);
    EXPECT_DOUBLE_EQ(pipe->flow, PI); // one foot per second through 2 ft
    EXPECT_DOUBLE_EQ(pipe->leakage, 0.0);

    // Passing false keeps the present flow instead of resetting it from the diameter.
    pipe->flow = 7.0;
    pipe->initialize(false);
    EXPECT_DOUBLE_EQ(pipe->flow, 7.0);

    pipe->initialStatus = Link::LINK_CLOSED;
    pipe->initialize(true);
    EXPECT_EQ(pipe->status, Link::LINK_CLOSED);
    // A closed pipe starts with a tiny flow, not with zero.
    EXPECT_DOUBLE_EQ(pipe->flow, 1e-6);
}

TEST_F(PipeTest, VelocityReynoldsVolumeAndUnitHeadLoss) {
    pipe->diameter = 2.0;
    pipe->length = 500.0;
    pipe->flow = -PI; // area of 2 ft is pi ft^2
    EXPECT_DOUBLE_EQ(pipe->getVelocity(), 1.0);
    // Re = v d / nu = 1 x 2 / 1e-5
    EXPECT_NEAR(pipe->getReynolds(-PI, 1e-5), 2e5, 1e-6);
    EXPECT_NEAR(pipe->getVolume(), 0.785398 * 4.0 * 500.0, 1e-9);

    pipe->headLoss = -2.0;
    // Loss is taken per 1000 ft and without sign: 2 x 1000 / 500 = 4. A zero length gives 0
    // instead of a division by zero.
    EXPECT_DOUBLE_EQ(pipe->getUnitHeadLoss(), 4.0);
    pipe->length = 0.0;
    EXPECT_DOUBLE_EQ(pipe->getUnitHeadLoss(), 0.0);
}

TEST_F(PipeTest, HeadLossThroughTheNetworksModel) {
    useHazenWilliamsPipe();
    // r = 4.727 x 1000 / 100^1.852; h = r 2^1.852; g = 1.852 r 2^0.852
    EXPECT_NEAR(pipe->getResistance(), 0.93451355, 1e-8);
    pipe->findHeadLoss(&net, 2.0);
    EXPECT_NEAR(pipe->headLoss, 3.37359663, 1e-7);
    EXPECT_NEAR(pipe->headLossGradient, 3.12395048, 1e-7);

    // Reversing the flow flips the sign of the loss but not of the gradient.
    pipe->findHeadLoss(&net, -2.0);
    EXPECT_NEAR(pipe->headLoss, -3.37359663, 1e-7);
    EXPECT_NEAR(pipe->headLossGradient, 3.12395048, 1e-7);

    // The minor loss 0.02517 K / d^4 x q^2 comes on top.
    pipe->lossFactor = 0.2517;
    pipe->findHeadLoss(&net, 2.0);
    EXPECT_NEAR(pipe->headLoss, 3.37359663 + 1.0068, 1e-7);
}

TEST_F(PipeTest, ClosedPipeGetsTheClosedLinkLossWhateverItsFlow) {
    useHazenWilliamsPipe();
    for (int status : {Link::LINK_CLOSED, Link::TEMP_CLOSED}) {
        pipe->status = status;
        // The loss is 1e8 x flow, so 0.5 gives 0.5e8 with a slope of 1e8, in place of the friction
        // loss.
        pipe->findHeadLoss(&net, 0.5);
        EXPECT_DOUBLE_EQ(pipe->headLoss, 0.5e8) << status;
        EXPECT_DOUBLE_EQ(pipe->headLossGradient, 1e8) << status;
    }
}

TEST_F(PipeTest, CheckValveStopsReverseFlow) {
    useHazenWilliamsPipe();
    pipe->hasCheckValve = true;
    pipe->findHeadLoss(&net, 2.0);
    EXPECT_NEAR(pipe->headLoss, 3.37359663, 1e-6);
    // The valve acts through a steep loss: -2 x 1e8 = -2e8. The margin of 1e3 easily takes in the
    // friction loss of about 3.37.
    pipe->findHeadLoss(&net, -2.0);
    EXPECT_NEAR(pipe->headLoss, -2e8, 1e3);
    EXPECT_GT(pipe->headLossGradient, 1e7);
}

TEST_F(PipeTest, HeadLossWithoutAModelIsAnError) {
    // No head loss model was created, and the pipe is open so that the call needs one.
    pipe->status = Link::LINK_OPEN;
    try {
        pipe->findHeadLoss(&net, 1.0);
        FAIL() << "no error";
    } catch (SystemError& error) {
        EXPECT_EQ(error.code, 103);
    }
}

TEST_F(PipeTest, Leakage) {
    pipe->leakCoeff1 = 2.0;
    pipe->leakCoeff2 = 0.5;
    pipe->length = 1000.0;
    EXPECT_TRUE(pipe->canLeak());

    // The option NONE makes no leakage model.
    double slope = 9.0;
    EXPECT_DOUBLE_EQ(pipe->findLeakage(&net, 100.0, slope), 0.0);
    // The variable held 9.0 before the call, so this shows that it is written even when there is
    // no model.
    EXPECT_DOUBLE_EQ(slope, 0.0);

    // Power law in psi: 2 x (100 x 0.4333)^0.5 per 1000 ft.
    net.leakageModel = LeakageModel::create("POWER", 1.0, 1.0);
    ASSERT_NE(net.leakageModel, nullptr);
    // 100 ft is 43.33 psi, whose square root 6.5826 doubled is 13.165; the length of 1000 ft
    // scales it by 1.
    EXPECT_NEAR(pipe->findLeakage(&net, 100.0, slope), 13.16510539, 1e-7);
    EXPECT_NEAR(slope, 0.03291276, 1e-7);

    // A zero first coefficient is enough to rule leakage out, though the second is still 0.5.
    pipe->leakCoeff1 = 0.0;
    EXPECT_FALSE(pipe->canLeak());
}

TEST_F(PipeTest, ChangeStatus) {
    pipe->status = Link::LINK_OPEN;
    EXPECT_FALSE(pipe->changeStatus(Link::LINK_OPEN, true, "same", log));
    // With false the call only answers whether the status would change; it leaves both the status
    // and the log alone.
    EXPECT_TRUE(pipe->changeStatus(Link::LINK_CLOSED, false, "ask", log));
    EXPECT_EQ(pipe->status, Link::LINK_OPEN);
    EXPECT_EQ(log.str(), "");
    EXPECT_TRUE(pipe->changeStatus(Link::LINK_CLOSED, true, "closed by control", log));
    EXPECT_EQ(pipe->status, Link::LINK_CLOSED);
    EXPECT_EQ(log.str(), "\n    closed by control");
    // Pipes take no settings from controls.
    EXPECT_FALSE(pipe->changeSetting(0.5, true, "setting", log));
}

TEST_F(PipeTest, ReversedFlowIsReportedOnlyForCheckValves) {
    net.units.factors[Units::FLOW] = 448.831;
    pipe->flow = -0.1;
    pipe->warnReversedFlow(&net, 0.01);
    EXPECT_EQ(net.msgLog.str(), "");
    pipe->hasCheckValve = true;
    // The flow is logged in user units: -0.1 x 448.831 = -44.8831.
    pipe->warnReversedFlow(&net, 0.01);
    EXPECT_EQ(net.msgLog.str(), "\nCV P1 flow = -44.8831");
}

TEST_F(PipeTest, ReactiveOnlyWithACoefficient) {
    pipe->bulkCoeff = 0.0;
    pipe->wallCoeff = 0.0;
    EXPECT_FALSE(pipe->isReactive());
    // Either coefficient is enough; the conversion test covers the bulk one alone.
    pipe->wallCoeff = -1.0;
    EXPECT_TRUE(pipe->isReactive());
}

} // namespace
