/*
 * Keeps a node's head fixed at its elevation times the head pattern's current factor, with no
 * demand of its own.
 */
#include "Reservoir.h"

#include "Network.h"
#include "Pattern.h"

Reservoir::Reservoir(const std::string& name) : Node(name) {
    fullDemand = 0.0;
    fixedGrade = true;
}

bool Reservoir::refersTo(Element* other) {
    if (other == nullptr || other == this) return false;
    if (Node::refersTo(other)) return true;
    return headPattern && other == headPattern;
}

void Reservoir::convertUnits(Network* network) {
    elevation /= network->ucf(Units::LENGTH);
    initialQuality /= network->ucf(Units::CONCEN);
}

void Reservoir::setFixedGrade() {
    double factor = headPattern ? headPattern->currentFactor() : 1.0;
    fixedGrade = true;
    // The elevation stays unscaled, so repeated calls do not compound the factor.
    head = factor * elevation;
}
