// A reservoir is a source of unlimited water at a fixed head (a lake, a treatment plant's clear
// well, a connection to another system), optionally varied over time by a head pattern.
#pragma once

#include <string>

#include "Node.h"

class Pattern;

class Reservoir final : public Node {
public:
    explicit Reservoir(const std::string& name);

    // True for its head pattern and its quality source's pattern.
    bool refersTo(Element* other) override;
    int type() const override { return RESERVOIR; }
    void convertUnits(Network* network) override;
    void setFixedGrade() override;

    Pattern* headPattern = nullptr; // scales the elevation over time; null when none
};
