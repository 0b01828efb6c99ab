#include "QualSource.h"

#include <algorithm>
#include <new>

#include "Node.h"
#include "Pattern.h"

const char* const QualSource::SourceTypeWords[] = {"CONCEN", "MASS", "FLOWPACED", "SETPOINT"};

namespace {
// A concentration in mass per litre divided by this is mass per cubic foot, the engine's unit.
const double CUBIC_FEET_PER_LITRE = 0.0353145;
const double SECONDS_PER_MINUTE = 60.0;
} // namespace

bool QualSource::addSource(Node* node, int type, double baseStrength, Pattern* pattern) {
    if (node->qualSource == nullptr) {
        node->qualSource = new (std::nothrow) QualSource();
        if (node->qualSource == nullptr) return false;
    }
    QualSource* source = node->qualSource;
    source->type = type;
    source->baseStrength = baseStrength;
    source->pattern = pattern;
    source->outflow = 0.0;
    source->quality = 0.0;
    return true;
}

double QualSource::setStrength(Node*) {
    strength = baseStrength;
    if (pattern) strength *= pattern->currentFactor();
    // Concentrations go from mass per litre to mass per cubic foot. A mass injection is entered
    // per minute, and the simulator divides it by a flow per second.
    strength /= (type == MASS) ? SECONDS_PER_MINUTE : CUBIC_FEET_PER_LITRE;
    return strength;
}

double QualSource::getQuality(Node* node) {
    quality = node->quality;
    if (outflow == 0.0) return quality;

    switch (type) {
    case MASS: quality = strength / outflow + node->quality; break;
    case FLOWPACED: quality = node->quality + strength; break;
    case SETPOINT: quality = std::max(node->quality, strength); break;
    case CONCEN:
        switch (node->type()) {
        case Node::JUNCTION:
            // Water entering the network here carries the source concentration; blend it with
            // what arrives through the links.
            if (node->outflow < 0.0) {
                quality = node->quality - (node->outflow / outflow) * strength;
            }
            break;
        case Node::TANK: quality = std::max(strength, node->quality); break;
        case Node::RESERVOIR: quality = strength; break;
        default: break;
        }
        break;
    default: break;
    }
    return quality;
}
