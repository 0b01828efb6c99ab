// A reservoir wrapper views an engine reservoir: a source of water at a fixed head, optionally
// varied over time by a head pattern.
#pragma once

#include "AqNode.h"

class Reservoir;

namespace AqNetwork {

class AqPattern;

class AqReservoir : public AqNode {
public:
    explicit AqReservoir(::Reservoir* reservoir);

    NodeType type() const override { return RESERVOIR; }

    ::Reservoir* engineReservoir() const;

    AqPattern* headPattern() const;
    // Holds the given wrapper (null for none) and points the engine reservoir at its pattern.
    void setHeadPattern(AqPattern* pattern);

private:
    AqPattern* pattern = nullptr;
};

} // namespace AqNetwork
