// Reads the node lines of the property pass: junctions, reservoirs and tanks, and the sections
// that add to a node (demands, emitters, initial quality, sources, tank mixing and reactions,
// map coordinates). Values are stored as the file gives them, in the file's units.
#pragma once

#include <string>
#include <vector>

class Network;
class Node;

class NodeParser {
public:
    using Fields = std::vector<std::string>;

    // Reads by the node's own kind, not by the section the line stands in.
    void parseNodeData(Network* network, Node* node, const Fields& fields) const;
    void parseDemand(Network* network, Node* node, const Fields& fields) const;
    void parseEmitter(Network* network, Node* node, const Fields& fields) const;
    void parseQuality(Network* network, Node* node, const Fields& fields) const;
    void parseSource(Network* network, Node* node, const Fields& fields) const;
    void parseMixing(Network* network, Node* node, const Fields& fields) const;
    void parseCoordinates(Network* network, Node* node, const Fields& fields) const;
    void parseTankReaction(Network* network, Node* node, const Fields& fields) const;

    // Source type and tank mixing model keywords in code order, ended by a null entry; matched
    // without regard to case.
    static const char* const sourceTypeWords[];
    static const char* const mixingModelWords[];

private:
    void parseJunctionData(Network* network, Node* node, const Fields& fields) const;
    void parseReservoirData(Network* network, Node* node, const Fields& fields) const;
    void parseTankData(Network* network, Node* node, const Fields& fields) const;
};
