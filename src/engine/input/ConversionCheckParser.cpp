#include "ConversionCheckParser.h"

#include <cmath>
#include <cstddef>

#include "Control.h"
#include "ControlParser.h"
#include "Demand.h"
#include "Emitter.h"
#include "Errors.h"
#include "InpSection.h"
#include "InputFields.h"
#include "Junction.h"
#include "Network.h"
#include "Pipe.h"
#include "Pump.h"
#include "Tank.h"
#include "TextUtilities.h"
#include "Valve.h"

namespace {

using Fields = std::vector<std::string>;

bool isFinite(double value) { return std::isfinite(value); }

// Whether a link's converted diameter is too small for its fourth power to be anything but 0.
bool diameterVanishes(const Link* link) { return std::pow(link->diameter, 4) == 0.0; }

// Refuses the value with the field that gave it; a value the line left out (one that came from
// an option) is refused with the element's name.
[[noreturn]] void refuse(const Fields& fields, std::size_t field) {
    throw InputError(InputError::INVALID_NUMBER, fields[field < fields.size() ? field : 0]);
}

} // namespace

ConversionCheckParser::ConversionCheckParser(Network* network) : InputParser(network) {}

// ---------------------------------------------------------------------------------------------
// The converted values of each kind of element, and the field of the line that gave them

int ConversionCheckParser::faultyField(const Node* node) {
    if (!isFinite(node->elevation)) return 1;
    if (node->type() == Node::JUNCTION) {
        // id elevation [demand [pattern [minimum-pressure [full-pressure]]]]
        const auto* junction = static_cast<const Junction*>(node);
        if (!isFinite(junction->minimumPressure)) return 4;
        if (!isFinite(junction->fullPressure)) return 5;
    } else if (node->type() == Node::TANK) {
        // id elevation initial-level minimum-level maximum-level diameter minimum-volume
        const auto* tank = static_cast<const Tank*>(node);
        if (!isFinite(tank->initialHead)) return 2;
        if (!isFinite(tank->minimumHead)) return 3;
        if (!isFinite(tank->maximumHead)) return 4;
        if (!isFinite(tank->diameter) || !isFinite(tank->area)) return 5;
        if (!isFinite(tank->minimumVolume) || !isFinite(tank->givenMinimumVolume)) return 6;
    }
    return NO_FAULT;
}

int ConversionCheckParser::faultyField(const Link* link) {
    switch (link->type()) {
    case Link::PIPE: {
        // id start end length diameter roughness [minor-loss [status]]
        const auto* pipe = static_cast<const Pipe*>(link);
        if (!isFinite(pipe->length)) return 3;
        if (!isFinite(pipe->diameter)) return 4;
        if (!isFinite(pipe->roughness)) return 5;
        if (!isFinite(pipe->lossFactor)) return 6;
        return NO_FAULT;
    }
    case Link::PUMP:
        return isFinite(static_cast<const Pump*>(link)->pumpCurve.horsePower) ? NO_FAULT
                                                                              : POWER_VALUE;
    case Link::VALVE: {
        // id start end diameter type setting [minor-loss]
        const auto* valve = static_cast<const Valve*>(link);
        if (!isFinite(valve->diameter)) return 3;
        if (!isFinite(valve->initialSetting)) return 5;
        if (!isFinite(valve->lossFactor)) return 6;
        return NO_FAULT;
    }
    default: return NO_FAULT;
    }
}

// id coefficient [exponent [pattern]]: the coefficient is scaled by the pressure factor raised
// to the exponent, and the writer divides by that power again; both must stay numbers.
int ConversionCheckParser::faultyEmitterField(const Network& network, const Junction* junction) {
    const Emitter* emitter = junction->emitter;
    if (!emitter) return NO_FAULT;
    const double scale = std::pow(network.ucf(Units::PRESSURE), emitter->exponent);
    if (!isFinite(scale) || !(scale > 0.0)) return EXPONENT_VALUE;
    if (!isFinite(emitter->flowCoeff)) return 1;
    return NO_FAULT;
}

bool ConversionCheckParser::hasFaultyDemand(const Junction* junction) {
    for (const Demand& demand : junction->demands)
        if (!isFinite(demand.baseDemand)) return true;
    return false;
}

// LINK link action IF NODE node ABOVE|BELOW level, or LINK link action AT TIME|CLOCKTIME time.
int ConversionCheckParser::faultyField(const Control* control) {
    if (!isFinite(control->setting)) return 2;
    if (!isFinite(control->level) || !isFinite(control->volume)) return 7;
    return NO_FAULT;
}

bool ConversionCheckParser::hasNonFiniteValues(const Network& network) {
    for (const Node* node : network.nodes()) {
        if (faultyField(node) != NO_FAULT || !isFinite(node->initialQuality)) return true;
        if (node->type() != Node::JUNCTION) continue;
        const auto* junction = static_cast<const Junction*>(node);
        if (hasFaultyDemand(junction) || faultyEmitterField(network, junction) != NO_FAULT)
            return true;
    }
    for (const Link* link : network.links())
        if (faultyField(link) != NO_FAULT) return true;
    for (const Control* control : network.controls())
        if (faultyField(control) != NO_FAULT) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// The pass over the file

void ConversionCheckParser::parseLine(const std::string& line, int section) {
    if (!network) return;
    if (section == InpSection::CONTROL) {
        checkControl(line);
        return;
    }
    fields.clear();
    TextUtilities::splitTokens(line, fields);
    if (fields.empty()) return;
    switch (section) {
    case InpSection::JUNCTION:
    case InpSection::RESERVOIR:
    case InpSection::TANK: {
        const Node* node = network->findNode(fields[0]);
        if (!node) return;
        const int field = faultyField(node);
        if (field != NO_FAULT) refuse(fields, static_cast<std::size_t>(field));
        if (node->type() == Node::JUNCTION && fields.size() > 2 && !InputFields::isNone(fields[2]))
            checkDemand(fields, 2);
        return;
    }
    case InpSection::PIPE:
    case InpSection::PUMP:
    case InpSection::VALVE: {
        const Link* link = network->findLink(fields[0]);
        if (!link) return;
        const int field = faultyField(link);
        if (field == POWER_VALUE) {
            for (std::size_t i = 3; i + 1 < fields.size(); i += 2)
                if (TextUtilities::matchNoCase(fields[i], "POWER")) refuse(fields, i + 1);
            refuse(fields, 0);
        }
        // The minor-loss factor divides the coefficient by the diameter's fourth power: when
        // that power is zero (a diameter of 1e-320 in any unit) the diameter is the word at
        // fault, as it is when the line gives no coefficient at all.
        if (field == 6 && (fields.size() <= 6 || diameterVanishes(link)))
            refuse(fields, link->type() == Link::PIPE ? 4 : 3);
        if (field != NO_FAULT) refuse(fields, static_cast<std::size_t>(field));
        return;
    }
    case InpSection::DEMAND: checkDemand(fields, 1); return;
    case InpSection::EMITTER: {
        const Node* node = network->findNode(fields[0]);
        if (!node || node->type() != Node::JUNCTION) return;
        const int field = faultyEmitterField(*network, static_cast<const Junction*>(node));
        if (field == EXPONENT_VALUE) refuse(fields, fields.size() > 2 ? 2 : 1);
        if (field != NO_FAULT) refuse(fields, static_cast<std::size_t>(field));
        return;
    }
    case InpSection::QUALITY: {
        const Node* node = network->findNode(fields[0]);
        if (node && !isFinite(node->initialQuality)) refuse(fields, 1);
        return;
    }
    default: return;
    }
}

// A demand is divided by the flow factor, as the junction converts each of its demands.
void ConversionCheckParser::checkDemand(const Fields& fields, std::size_t field) const {
    if (fields.size() <= field) return;
    double value = 0.0;
    if (!TextUtilities::parseNumber(fields[field], value)) return;
    if (!isFinite(value / network->ucf(Units::FLOW))) refuse(fields, field);
}

void ConversionCheckParser::checkControl(const std::string& line) {
    const int index = controlLines++;
    // Each control line made one control, in file order, unless a line was refused.
    if (network->count(Element::CONTROL) <= index) return;
    Fields words;
    ControlParser::splitWords(line, words);
    if (words.size() < 3) return;
    const int field = faultyField(network->control(index));
    if (field != NO_FAULT) refuse(words, static_cast<std::size_t>(field));
}
