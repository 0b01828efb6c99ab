// Reads the link lines of the property pass: pipes, pumps and valves with their end nodes, the
// initial status or setting of [STATUS], pipe leakage, pump energy data and pipe reactions.
// Values are stored as the file gives them, in the file's units.
#pragma once

#include <string>
#include <vector>

class Link;
class Network;

class LinkParser {
public:
    using Fields = std::vector<std::string>;
    enum ReactionKind { BULK, WALL };

    // Reads the end nodes, then the rest by the link's own kind.
    void parseLinkData(Network* network, Link* link, const Fields& fields) const;
    void parseStatus(Network* network, Link* link, const Fields& fields) const;
    void parseLeakage(Network* network, Link* link, const Fields& fields) const;
    void parsePumpEnergy(Network* network, Link* link, const Fields& fields) const;
    void parsePipeReaction(Network* network, Link* link, const Fields& fields,
                           ReactionKind kind) const;

    // Valve type keywords in type-code order, ended by a null entry; matched without regard to
    // case.
    static const char* const valveTypeWords[];

private:
    void parseEndNodes(Network* network, Link* link, const Fields& fields) const;
    void parsePipeData(Network* network, Link* link, const Fields& fields) const;
    void parsePumpData(Network* network, Link* link, const Fields& fields) const;
    void parseValveData(Network* network, Link* link, const Fields& fields) const;
};
