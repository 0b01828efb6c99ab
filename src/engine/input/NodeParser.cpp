#include "NodeParser.h"

#include "Constants.h"
#include "Demand.h"
#include "Emitter.h"
#include "Errors.h"
#include "InputFields.h"
#include "Junction.h"
#include "Network.h"
#include "QualSource.h"
#include "Reservoir.h"
#include "Tank.h"
#include "TankMixing.h"
#include "TextUtilities.h"

using namespace InputFields;

const char* const NodeParser::sourceTypeWords[] = {"CONCEN", "MASS", "FLOWPACED", "SETPOINT",
                                                   nullptr};
const char* const NodeParser::mixingModelWords[] = {"MIXED", "2COMP", "FIFO", "LIFO", nullptr};

void NodeParser::parseNodeData(Network* network, Node* node, const Fields& fields) const {
    switch (node->type()) {
    case Node::JUNCTION: parseJunctionData(network, node, fields); break;
    case Node::TANK: parseTankData(network, node, fields); break;
    case Node::RESERVOIR: parseReservoirData(network, node, fields); break;
    default: break;
    }
}

// id elevation [base-demand [pattern [minimum-pressure [full-pressure]]]]. The pressure range
// follows a "*" base demand and pattern when a file is written for a pressure-dependent demand
// model.
void NodeParser::parseJunctionData(Network* network, Node* node, const Fields& fields) const {
    auto* junction = static_cast<Junction*>(node);
    requireFields(fields, 2);
    junction->elevation = number(fields[1]);
    if (fields.size() > 2 && !isNone(fields[2]))
        junction->primaryDemand.baseDemand = number(fields[2]);
    if (fields.size() > 3 && !isNone(fields[3]))
        junction->primaryDemand.timePattern = pattern(*network, fields[3]);
    if (fields.size() > 4) junction->minimumPressure = number(fields[4]);
    if (fields.size() > 5) junction->fullPressure = number(fields[5]);
}

// id head [head-pattern]; a reservoir keeps its fixed head as its elevation.
void NodeParser::parseReservoirData(Network* network, Node* node, const Fields& fields) const {
    auto* reservoir = static_cast<Reservoir*>(node);
    requireFields(fields, 2);
    reservoir->elevation = number(fields[1]);
    if (fields.size() > 2 && !isNone(fields[2]))
        reservoir->headPattern = pattern(*network, fields[2]);
}

// id elevation initial-level minimum-level maximum-level diameter minimum-volume [volume-curve].
// The file gives depths above the bottom; the tank keeps heads. Nothing is stored unless all
// six numbers are good, so that a faulty line cannot leave the levels half-updated.
void NodeParser::parseTankData(Network* network, Node* node, const Fields& fields) const {
    auto* tank = static_cast<Tank*>(node);
    requireFields(fields, 7);
    double value[7];
    for (int i = 1; i <= 6; ++i) value[i] = number(fields[i]);
    const double elevation = value[1];
    tank->elevation = elevation;
    tank->initialHead = elevation + value[2];
    tank->minimumHead = elevation + value[3];
    tank->maximumHead = elevation + value[4];
    tank->diameter = value[5];
    tank->givenMinimumVolume = value[6];
    if (fields.size() > 7 && !isNone(fields[7])) tank->volumeCurve = curve(*network, fields[7]);
}

// id base-demand [pattern]: one more demand category of a junction, after the one given with
// the junction itself.
void NodeParser::parseDemand(Network* network, Node* node, const Fields& fields) const {
    if (fields.size() < 2 || node->type() != Node::JUNCTION) return;
    Demand demand;
    demand.baseDemand = number(fields[1]);
    if (fields.size() > 2 && !isNone(fields[2])) demand.timePattern = pattern(*network, fields[2]);
    static_cast<Junction*>(node)->demands.push_back(demand);
}

// id coefficient [exponent [pattern]]; without an exponent the emitter follows the option, which
// it takes when the network is converted: the options may stand anywhere in the file.
void NodeParser::parseEmitter(Network* network, Node* node, const Fields& fields) const {
    if (fields.size() < 2 || node->type() != Node::JUNCTION) return;
    const double coefficient = number(fields[1]);
    double exponent = UNSET_VALUE;
    if (fields.size() > 2) exponent = number(fields[2]);
    Pattern* timePattern = nullptr;
    if (fields.size() > 3 && !isNone(fields[3])) timePattern = pattern(*network, fields[3]);
    if (!Emitter::addEmitter(static_cast<Junction*>(node), coefficient, exponent, timePattern))
        throw InputError(InputError::CANNOT_CREATE_OBJECT, "Node Emitter");
}

// id initial-quality
void NodeParser::parseQuality(Network*, Node* node, const Fields& fields) const {
    requireFields(fields, 2);
    node->initialQuality = nonNegativeNumber(fields[1]);
}

// id type strength [pattern]
void NodeParser::parseSource(Network* network, Node* node, const Fields& fields) const {
    requireFields(fields, 3);
    const int type = TextUtilities::findKeywordNoCase(fields[1], sourceTypeWords);
    if (type < 0) throw InputError(InputError::INVALID_KEYWORD, fields[1]);
    const double strength = number(fields[2]);
    Pattern* timePattern = nullptr;
    if (fields.size() > 3 && !isNone(fields[3])) timePattern = pattern(*network, fields[3]);
    if (!QualSource::addSource(node, type, strength, timePattern))
        throw InputError(InputError::CANNOT_CREATE_OBJECT, "Node Source");
}

// id model [fraction]; only the two-compartment model has a mixing-zone fraction.
void NodeParser::parseMixing(Network*, Node* node, const Fields& fields) const {
    if (fields.size() < 2 || node->type() != Node::TANK) return;
    auto* tank = static_cast<Tank*>(node);
    const int model = TextUtilities::findKeywordNoCase(fields[1], mixingModelWords);
    if (model < 0) throw InputError(InputError::INVALID_KEYWORD, fields[1]);
    tank->mixing.model = model;
    if (model != TankMixing::MIX2) return;
    requireFields(fields, 3);
    tank->mixing.mixingFraction = number(fields[2], TextUtilities::Range::FRACTION);
}

// id x y
void NodeParser::parseCoordinates(Network*, Node* node, const Fields& fields) const {
    requireFields(fields, 3);
    node->x = number(fields[1]);
    node->y = number(fields[2]);
}

// TANK id coefficient: the bulk coefficient per day, as given.
void NodeParser::parseTankReaction(Network*, Node* node, const Fields& fields) const {
    requireFields(fields, 3);
    if (node->type() != Node::TANK) return;
    static_cast<Tank*>(node)->bulkCoeff = number(fields[2]);
}
