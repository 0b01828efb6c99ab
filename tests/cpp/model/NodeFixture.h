// A small network in which the node tests build their nodes, patterns and curves, with the unit
// factors set by hand so that every expected figure can be worked out on paper.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Curve.h"
#include "Junction.h"
#include "Network.h"
#include "Pattern.h"
#include "Reservoir.h"
#include "Tank.h"

class NodeFixture : public ::testing::Test {
protected:
    template <typename T> T* addNode(int type, const std::string& name) {
        EXPECT_TRUE(net.addElement(Element::NODE, type, name));
        return static_cast<T*>(net.findNode(name));
    }
    Junction* addJunction(const std::string& name) {
        return addNode<Junction>(Node::JUNCTION, name);
    }
    Reservoir* addReservoir(const std::string& name) {
        return addNode<Reservoir>(Node::RESERVOIR, name);
    }
    Tank* addTank(const std::string& name) { return addNode<Tank>(Node::TANK, name); }

    // A fixed pattern whose current factor, before any run, is its first factor.
    Pattern* addPattern(const std::string& name, const std::vector<double>& factors) {
        EXPECT_TRUE(net.addElement(Element::PATTERN, Pattern::FIXED, name));
        Pattern* pattern = net.findPattern(name);
        pattern->factors = factors;
        return pattern;
    }
    Curve* addCurve(const std::string& name, const std::vector<double>& x,
                    const std::vector<double>& y) {
        EXPECT_TRUE(net.addElement(Element::CURVE, Curve::VOLUME, name));
        Curve* curve = net.findCurve(name);
        curve->x = x;
        curve->y = y;
        return curve;
    }
    // Every factor 1 (internal units throughout) unless a test says otherwise.
    void useInternalUnits() {
        for (double& factor : net.units.factors) factor = 1.0;
    }

    Network net;
};
