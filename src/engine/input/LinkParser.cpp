#include "LinkParser.h"

#include "Curve.h"
#include "Errors.h"
#include "InputFields.h"
#include "Network.h"
#include "Node.h"
#include "Pipe.h"
#include "Pump.h"
#include "PumpCurve.h"
#include "TextUtilities.h"
#include "Valve.h"

using namespace InputFields;
using TextUtilities::matchNoCase;

const char* const LinkParser::valveTypeWords[] = {"PRV", "PSV", "FCV",  "TCV",
                                                  "PBV", "GPV", nullptr};

namespace {

// Takes the link off both of its end nodes.
void detachEnds(Link* link) {
    if (link->fromNode) link->fromNode->removeLink(link);
    if (link->toNode) link->toNode->removeLink(link);
    link->fromNode = nullptr;
    link->toNode = nullptr;
}

} // namespace

void LinkParser::parseLinkData(Network* network, Link* link, const Fields& fields) const {
    requireFields(fields, 4);
    parseEndNodes(network, link, fields);
    switch (link->type()) {
    case Link::PIPE: parsePipeData(network, link, fields); break;
    case Link::PUMP: parsePumpData(network, link, fields); break;
    case Link::VALVE: parseValveData(network, link, fields); break;
    default: break;
    }
}

// Both end nodes are found before either is attached: a line that names a missing node leaves
// the link with no end at all rather than hanging from one node.
void LinkParser::parseEndNodes(Network* network, Link* link, const Fields& fields) const {
    Node* start = network->findNode(fields[1]);
    Node* end = start ? network->findNode(fields[2]) : nullptr;
    const bool hadEnds = link->fromNode || link->toNode;
    if (!start || !end) {
        if (hadEnds) {
            detachEnds(link);
            network->structureChanged();
        }
        throw InputError(InputError::UNDEFINED_OBJECT, start ? fields[2] : fields[1]);
    }
    detachEnds(link);
    link->fromNode = start;
    link->toNode = end;
    start->addLink(link);
    end->addLink(link);
    network->structureChanged();
}

// id start end length diameter roughness [minor-loss [status]]
void LinkParser::parsePipeData(Network*, Link* link, const Fields& fields) const {
    auto* pipe = static_cast<Pipe*>(link);
    requireFields(fields, 6);
    const double length = positiveNumber(fields[3]);
    const double diameter = positiveNumber(fields[4]);
    const double roughness = positiveNumber(fields[5]);
    pipe->length = length;
    pipe->diameter = diameter;
    pipe->roughness = roughness;
    if (fields.size() > 6) pipe->lossCoeff = nonNegativeNumber(fields[6]);
    if (fields.size() > 7 && !isNone(fields[7])) {
        const std::string& status = fields[7];
        if (matchNoCase(status, "OPEN"))
            pipe->setInitStatus(Link::LINK_OPEN);
        else if (matchNoCase(status, "CLOSED"))
            pipe->setInitStatus(Link::LINK_CLOSED);
        else if (matchNoCase(status, "CV"))
            pipe->hasCheckValve = true;
        else
            throw InputError(InputError::INVALID_KEYWORD, status);
    }
}

// id start end keyword value [keyword value ...]; a later pair overrides an earlier one.
void LinkParser::parsePumpData(Network* network, Link* link, const Fields& fields) const {
    auto* pump = static_cast<Pump*>(link);
    for (std::size_t i = 3; i < fields.size(); i += 2) {
        if (i + 1 >= fields.size()) throw InputError(InputError::TOO_FEW_ITEMS, "");
        const std::string& keyword = fields[i];
        const std::string& value = fields[i + 1];
        if (matchNoCase(keyword, "POWER")) {
            // A pump of no power has no curve at all; its line would be saved without one.
            pump->pumpCurve.horsePower = positiveNumber(value);
        } else if (matchNoCase(keyword, "HEAD")) {
            // The curve's final form is decided when the pump is validated.
            Curve* headCurve = curve(*network, value);
            headCurve->type = Curve::PUMP;
            pump->pumpCurve.curve = headCurve;
            pump->pumpCurve.type = PumpCurve::CUSTOM;
        } else if (matchNoCase(keyword, "SPEED")) {
            pump->setLineSpeed(nonNegativeNumber(value));
        } else if (matchNoCase(keyword, "PATTERN")) {
            pump->speedPattern = pattern(*network, value);
        } else {
            throw InputError(InputError::INVALID_KEYWORD, keyword);
        }
    }
}

// id start end diameter type setting [minor-loss]; a general-purpose valve's setting is the
// position of its head-loss curve in the curve list.
void LinkParser::parseValveData(Network* network, Link* link, const Fields& fields) const {
    auto* valve = static_cast<Valve*>(link);
    requireFields(fields, 6);
    valve->diameter = positiveNumber(fields[3]);
    const int type = TextUtilities::findKeywordNoCase(fields[4], valveTypeWords);
    if (type < 0) throw InputError(InputError::INVALID_KEYWORD, fields[4]);
    valve->valveType = type;
    if (type == Valve::GPV) {
        const int curveIndex = network->indexOf(Element::CURVE, fields[5]);
        if (curveIndex < 0) throw InputError(InputError::UNDEFINED_OBJECT, fields[5]);
        valve->initialSetting = curveIndex;
    } else {
        valve->initialSetting = number(fields[5]);
    }
    if (fields.size() > 6) valve->lossCoeff = nonNegativeNumber(fields[6]);
}

// id OPEN | CLOSED | setting; each kind of link decides what a status or setting means to it.
void LinkParser::parseStatus(Network*, Link* link, const Fields& fields) const {
    if (fields.size() < 2) return;
    const std::string& value = fields[1];
    double setting = 0.0;
    if (matchNoCase(value, "OPEN"))
        link->setInitStatus(Link::LINK_OPEN);
    else if (matchNoCase(value, "CLOSED"))
        link->setInitStatus(Link::LINK_CLOSED);
    else if (TextUtilities::parseNumber(value, setting))
        link->setInitSetting(setting);
    else
        throw InputError(InputError::INVALID_KEYWORD, value);
}

// id coefficient-1 coefficient-2; only pipes leak.
void LinkParser::parseLeakage(Network*, Link* link, const Fields& fields) const {
    if (link->type() != Link::PIPE) return;
    auto* pipe = static_cast<Pipe*>(link);
    requireFields(fields, 3);
    pipe->leakCoeff1 = number(fields[1]);
    pipe->leakCoeff2 = number(fields[2]);
}

// PUMP id PRICE value | PATTERN name | EFFIC curve
void LinkParser::parsePumpEnergy(Network* network, Link* link, const Fields& fields) const {
    if (link->type() != Link::PUMP) return;
    auto* pump = static_cast<Pump*>(link);
    requireFields(fields, 4);
    const std::string& keyword = fields[2];
    if (matchNoCase(keyword, "PRICE"))
        pump->costPerKwh = number(fields[3]);
    else if (matchNoCase(keyword, "PATTERN"))
        pump->costPattern = pattern(*network, fields[3]);
    else if (matchNoCase(keyword, "EFFIC"))
        pump->efficCurve = curve(*network, fields[3]);
    else
        throw InputError(InputError::INVALID_KEYWORD, keyword);
}

// BULK id coefficient | WALL id coefficient: per day, as given; the quality model converts it.
void LinkParser::parsePipeReaction(Network*, Link* link, const Fields& fields,
                                   ReactionKind kind) const {
    if (link->type() != Link::PIPE) return;
    auto* pipe = static_cast<Pipe*>(link);
    requireFields(fields, 3);
    const double coefficient = number(fields[2]);
    if (kind == BULK)
        pipe->bulkCoeff = coefficient;
    else
        pipe->wallCoeff = coefficient;
}
