// Small networks built element by element for the hydraulic tests, in US units (GPM, feet,
// inches, psi) as a user would enter them; `finish` converts them to internal units.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "../NetworkBuilder.h"
#include "Junction.h"
#include "Network.h"
#include "Pipe.h"
#include "Pump.h"
#include "Reservoir.h"
#include "Tank.h"
#include "Valve.h"

struct TinyNetwork {
    Network net;

    Junction* junction(const std::string& name, double elevation, double demandGpm = 0.0) {
        EXPECT_TRUE(net.addElement(Element::NODE, Node::JUNCTION, name));
        auto* j = static_cast<Junction*>(net.findNode(name));
        j->elevation = elevation;
        j->primaryDemand.baseDemand = demandGpm;
        return j;
    }
    Reservoir* reservoir(const std::string& name, double head) {
        EXPECT_TRUE(net.addElement(Element::NODE, Node::RESERVOIR, name));
        auto* r = static_cast<Reservoir*>(net.findNode(name));
        r->elevation = head;
        return r;
    }
    // A cylindrical tank; levels in feet above its bottom at `elevation`, diameter in feet.
    Tank* tank(const std::string& name, double elevation, double level, double minLevel,
               double maxLevel, double diameter) {
        EXPECT_TRUE(net.addElement(Element::NODE, Node::TANK, name));
        auto* t = static_cast<Tank*>(net.findNode(name));
        t->elevation = elevation;
        t->initialHead = elevation + level;
        t->minimumHead = elevation + minLevel;
        t->maximumHead = elevation + maxLevel;
        t->diameter = diameter;
        return t;
    }
    // Length in feet, diameter in inches, roughness as the head-loss model reads it.
    Pipe* pipe(const std::string& name, Node* from, Node* to, double length, double diameter,
               double roughness) {
        EXPECT_TRUE(net.addElement(Element::LINK, Link::PIPE, name));
        auto* p = static_cast<Pipe*>(net.findLink(name));
        connect(p, from, to);
        p->length = length;
        p->diameter = diameter;
        p->roughness = roughness;
        return p;
    }
    // A constant-power pump of the given horsepower.
    Pump* pump(const std::string& name, Node* from, Node* to, double horsePower) {
        EXPECT_TRUE(net.addElement(Element::LINK, Link::PUMP, name));
        auto* p = static_cast<Pump*>(net.findLink(name));
        connect(p, from, to);
        p->pumpCurve.horsePower = horsePower;
        return p;
    }
    // A valve of the given type and diameter (inches); the setting in user units (psi, gpm).
    Valve* valve(const std::string& name, Node* from, Node* to, int type, double diameter,
                 double setting) {
        EXPECT_TRUE(net.addElement(Element::LINK, Link::VALVE, name));
        auto* v = static_cast<Valve*>(net.findLink(name));
        connect(v, from, to);
        v->valveType = type;
        v->diameter = diameter;
        v->setInitSetting(setting);
        return v;
    }
    void connect(Link* link, Node* from, Node* to) { testnet::connect(link, from, to); }
    void finish() {
        net.convertUnits();
        net.options.adjustOptions();
    }

    Options& options() { return net.options; }
    std::string log() const { return net.msgLog.str(); }
};

// Flow of 1 cfs in the user flow units of these networks.
constexpr double GPM_PER_CFS = 448.831;
