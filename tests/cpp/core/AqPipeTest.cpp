#include <gtest/gtest.h>

#include <string>

#include "AqOptions.h"
#include "AqPipe.h"
#include "AqUnits.h"
#include "Network.h"
#include "Pipe.h"

namespace {

// The roughness of a pipe in a network in US units (length factor 1), read under head-loss
// option texts that the engine's own option setter would refuse: only the exact "D-W" scales.
TEST(AqPipeTest, RoughnessScalingNeedsTheExactDarcyWeisbachText) {
    Network network;
    ASSERT_TRUE(network.addElement(Element::LINK, Link::PIPE, "P1"));
    auto* pipe = static_cast<Pipe*>(network.findLink("P1"));
    pipe->roughness = 0.0005; // ft
    AqNetwork::AqOptions options(&network);
    AqNetwork::AqUnits units(&network.units);
    AqNetwork::AqPipe wrapper(pipe);
    wrapper.setOptions(&options);
    wrapper.setUnits(&units);
    const double lengthFactor = units.factor(AqNetwork::AqUnits::LENGTH);

    struct Case {
        const char* model;
        double reads;
    };
    const Case cases[] = {
        {"D-W", 0.0005 * lengthFactor * 1000.0},
        {"d-w", 0.0005},
        {"D-w", 0.0005},
        {"D-W ", 0.0005},
        {"DW", 0.0005},
        {"H-W", 0.0005},
    };
    for (const Case& c : cases) {
        network.options.stringOptions[Options::HEADLOSS_MODEL] = c.model;
        EXPECT_DOUBLE_EQ(wrapper.roughness(), c.reads) << '"' << c.model << '"';
        wrapper.setRoughness(c.reads);
        EXPECT_DOUBLE_EQ(pipe->roughness, 0.0005) << '"' << c.model << '"';
    }
}

} // namespace
