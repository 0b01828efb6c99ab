// A quality source is a point where a constituent enters the water at a node: a fixed
// concentration, a mass injection, a flow-paced booster or a set-point booster.
#pragma once

#include <cstdint>

class Node;
class Pattern;

class QualSource {
public:
    enum SourceType { CONCEN, MASS, FLOWPACED, SETPOINT };
    static const char* const SourceTypeWords[]; // "CONCEN", "MASS", "FLOWPACED", "SETPOINT"

    // Gives the node a source when it has none and sets it up; false only when the source
    // could not be made.
    static bool addSource(Node* node, int type, double baseStrength, Pattern* pattern);

    // The strength for the coming quality step in internal units, also kept in the record.
    double setStrength(Node* node);
    // Quality of the water leaving the node with this source's contribution; also kept.
    double getQuality(Node* node);

    int32_t type = CONCEN;
    // As the user gave it: mg/L for a concentration, mass per minute for MASS.
    double baseStrength = 0.0;
    Pattern* pattern = nullptr; // may be null
    // Internal units: mass/ft^3 for a concentration, mass/s for MASS.
    double strength = 0.0;
    double outflow = 0.0; // cfs leaving the node through its links, set by the quality simulator
    double quality = 0.0; // internal concentration of the water leaving the node
};
