/*
 * Reads and writes one engine node in the user's units. Elevation and initial quality are stored
 * in internal units: a getter multiplies by the factor of its quantity, and a setter stores what
 * toInternal returns for the value, the allowed range and the name. Coordinates have no factor,
 * and results are returned as the engine node gives them. setUnits and detach reach both the base
 * and the quality source's wrapper, so the two stay in step.
 */
#include "AqNode.h"

#include "AqQualSource.h"
#include "Node.h"

namespace AqNetwork {

AqNode::AqNode(::Node* node) : AqElement(node) {
    // The units are not known yet; setUnits passes them on when the network gives them.
    if (node->qualSource) source = std::make_unique<AqQualSource>(node->qualSource, this);
}

// Defined here because the header only forward-declares AqQualSource, and unique_ptr needs the
// complete type to delete it.
AqNode::~AqNode() = default;

void AqNode::setUnits(AqUnits* units) {
    AqElement::setUnits(units);
    if (source) source->setUnits(units);
}

void AqNode::detach() {
    if (source) source->detach();
    AqElement::detach();
}

::Node* AqNode::engineNode() const { return engineAs<::Node>(); }

bool AqNode::reportFlag() const { return engineNode()->report; }
void AqNode::setReportFlag(bool flag) { engineNode()->report = flag; }

double AqNode::elevation() const { return engineNode()->elevation * factor(AqUnits::LENGTH); }
void AqNode::setElevation(double value) {
    engineNode()->elevation =
        toInternal(value, AqUnits::LENGTH, TextUtilities::Range::ANY, "elevation");
}

double AqNode::x() const { return engineNode()->x; }
void AqNode::setX(double value) {
    engineNode()->x = checked(value, TextUtilities::Range::ANY, "x");
}
double AqNode::y() const { return engineNode()->y; }
void AqNode::setY(double value) {
    engineNode()->y = checked(value, TextUtilities::Range::ANY, "y");
}

double AqNode::initQuality() const {
    return engineNode()->initialQuality * factor(AqUnits::CONCEN);
}
void AqNode::setInitQuality(double value) {
    engineNode()->initialQuality =
        toInternal(value, AqUnits::CONCEN, TextUtilities::Range::NON_NEGATIVE, "initial quality");
}

bool AqNode::fixedGrade() const { return engineNode()->fixedGrade; }
void AqNode::setFixedGrade(bool flag) { engineNode()->fixedGrade = flag; }

double AqNode::head() const { return engineNode()->resultHead(); }
// The demand asked for is rebuilt from its two parts: 8 delivered with a deficit of 2 gives 10.
double AqNode::fullDemand() const {
    const ::Node* node = engineNode();
    return node->resultActualDemand() + node->resultDemandDeficit();
}
double AqNode::actualDemand() const { return engineNode()->resultActualDemand(); }
double AqNode::outflow() const { return engineNode()->resultOutflow(); }
double AqNode::quality() const { return engineNode()->resultQuality(); }

std::vector<AqLink*> AqNode::adjacentLinks() const {
    // A copy of the set, in its own order: the lookups below must not see it change.
    const auto engineLinks = engineNode()->adjacentLinks();
    std::vector<AqLink*> found;
    // Until setLinkMap has been called the answer is an empty list, not an error.
    if (!linkMap) return found;
    found.reserve(engineLinks.size());
    for (::Link* link : engineLinks) {
        auto it = linkMap->find(link);
        if (it != linkMap->end()) found.push_back(it->second);
    }
    return found;
}

} // namespace AqNetwork
