#include "AqLink.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "AqNode.h"
#include "Link.h"
#include "Network.h"
#include "Node.h"
#include "Pipe.h"
#include "Valve.h"

namespace AqNetwork {

namespace {

// The engine looks status words up by the code when it reports a change.
void requireStatus(AqLink::LinkStatus status) {
    if (status < AqLink::LINK_CLOSED || status > AqLink::TEMP_CLOSED)
        throw std::invalid_argument("link status " + std::to_string(static_cast<int>(status)) +
                                    " is not one of LINK_CLOSED, LINK_OPEN, VALVE_ACTIVE, "
                                    "TEMP_CLOSED");
}

// A pipe's or valve's minor-loss factor, which a load works out from the coefficient and the
// bore; a pump has none.
double* lossFactorOf(::Link* link) {
    if (link->type() == ::Link::PIPE) return &static_cast<::Pipe*>(link)->lossFactor;
    if (link->type() == ::Link::VALVE) return &static_cast<::Valve*>(link)->lossFactor;
    return nullptr;
}

// The factor as a load gives it: a valve loses something even when given no coefficient.
double loadedLossFactor(const ::Link* link, double coefficient, double diameter) {
    if (link->type() == ::Link::VALVE) coefficient = std::max(0.1, coefficient);
    return ::Link::minorLossFactor(coefficient, diameter);
}

} // namespace

AqLink::AqLink(::Link* link) : AqElement(link) {}

::Link* AqLink::engineLink() const { return engineAs<::Link>(); }

void AqLink::setFromNode(AqNode* node) { moveEnd(End::FROM, node); }
void AqLink::setToNode(AqNode* node) { moveEnd(End::TO, node); }

void AqLink::moveEnd(End end, AqNode* node) {
    ::Link* link = engineLink();
    if (!node) return;
    AqNode*& held = end == End::FROM ? from : to;
    if (node == held) return;
    requireSameNetwork(*node);
    ::Node* target = node->engineNode();
    held = node;

    ::Node*& engineEnd = end == End::FROM ? link->fromNode : link->toNode;
    if (engineEnd == target) return;
    ::Node* before = engineEnd;
    ::Node* other = end == End::FROM ? link->toNode : link->fromNode;
    engineEnd = target;
    // A link whose two ends were on one node stays in that node's set through its other end.
    if (before && before != other) before->removeLink(link);
    target->addLink(link);
    // The solver's arrays were sized for the old connections.
    if (::Network* network = ownerNetwork()) network->structureChanged();
}

bool AqLink::reportFlag() const { return engineLink()->report; }
void AqLink::setReportFlag(bool flag) { engineLink()->report = flag; }

AqLink::LinkStatus AqLink::initStatus() const {
    return static_cast<LinkStatus>(engineLink()->initialStatus);
}

void AqLink::setInitStatus(LinkStatus status) {
    ::Link* link = engineLink();
    requireStatus(status);
    // As the input's status section does it: a valve made active again follows its setting.
    if (link->type() == ::Link::VALVE && status == VALVE_ACTIVE)
        link->setInitSetting(link->initialSetting);
    else
        link->setInitStatus(status);
}

double AqLink::diameter() const { return engineLink()->diameter * factor(AqUnits::DIAMETER); }
void AqLink::setDiameter(double value) {
    ::Link* link = engineLink();
    const double diameter =
        toInternal(value, AqUnits::DIAMETER, TextUtilities::Range::POSITIVE, "diameter");
    setMinorLoss(link->lossCoeff, diameter, value, "diameter");
    link->diameter = diameter;
}

double AqLink::lossCoefficient() const { return engineLink()->lossCoeff; }
void AqLink::setLossCoefficient(double value) {
    ::Link* link = engineLink();
    const double coefficient =
        checked(value, TextUtilities::Range::NON_NEGATIVE, "minor loss coefficient");
    setMinorLoss(coefficient, link->diameter, value, "minor loss coefficient");
    link->lossCoeff = coefficient;
}

void AqLink::setMinorLoss(double coefficient, double diameter, double value, const char* what) {
    ::Link* link = engineLink();
    double* factor = lossFactorOf(link);
    if (!factor) return;
    // The run then loses what a save and load of the network would make it lose; a factor that
    // overflows would not load again.
    const double loaded = loadedLossFactor(link, coefficient, diameter);
    if (!std::isfinite(loaded))
        throw std::invalid_argument(std::string(what) + " of '" + link->name + "' cannot be " +
                                    TextUtilities::numberText(value) +
                                    ": its minor loss is out of range in internal units");
    *factor = loaded;
}

AqLink::LinkStatus AqLink::status() const {
    return static_cast<LinkStatus>(engineLink()->resultStatus());
}

void AqLink::setStatus(LinkStatus status) {
    ::Link* link = engineLink();
    requireStatus(status);
    link->status = status;
}

double AqLink::flow() const { return engineLink()->resultFlow(); }
double AqLink::leakage() const { return engineLink()->resultLeakage(); }
double AqLink::headLoss() const { return engineLink()->resultHeadLoss(); }
double AqLink::quality() const { return engineLink()->resultQuality(); }

double AqLink::lossFactorScale() const { return 1.0 / std::pow(factor(AqUnits::DIAMETER), 4); }

} // namespace AqNetwork
