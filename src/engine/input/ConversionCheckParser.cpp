#include "ConversionCheckParser.h"

#include <cmath>
#include <cstddef>
#include <sstream>

#include "Control.h"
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

// Refuses the value with the field that gave it; a value the line left out (one that came from
// an option) is refused with the element's name.
void require(bool ok, const Fields& fields, std::size_t field) {
    if (ok) return;
    throw InputError(InputError::INVALID_NUMBER, fields[field < fields.size() ? field : 0]);
}

bool isFinite(double value) { return std::isfinite(value); }

} // namespace

ConversionCheckParser::ConversionCheckParser(Network* network) : InputParser(network) {}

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
    case InpSection::TANK:
        if (const Node* node = network->findNode(fields[0])) checkNode(node, fields);
        break;
    case InpSection::PIPE:
    case InpSection::PUMP:
    case InpSection::VALVE: checkLink(fields); break;
    case InpSection::DEMAND: checkDemand(fields, 1); break;
    case InpSection::EMITTER: checkEmitter(fields); break;
    case InpSection::QUALITY: checkQuality(fields); break;
    default: break;
    }
}

// The fields of a node line: id elevation, then those of the node's own form.
void ConversionCheckParser::checkNode(const Node* node, const Fields& fields) const {
    require(isFinite(node->elevation), fields, 1);
    if (node->type() == Node::JUNCTION) {
        const auto* junction = static_cast<const Junction*>(node);
        // id elevation [demand [pattern [minimum-pressure [full-pressure]]]]
        if (fields.size() > 2 && !InputFields::isNone(fields[2])) checkDemand(fields, 2);
        require(isFinite(junction->minimumPressure), fields, 4);
        require(isFinite(junction->fullPressure), fields, 5);
    } else if (node->type() == Node::TANK) {
        const auto* tank = static_cast<const Tank*>(node);
        // id elevation initial-level minimum-level maximum-level diameter minimum-volume
        require(isFinite(tank->initialHead), fields, 2);
        require(isFinite(tank->minimumHead), fields, 3);
        require(isFinite(tank->maximumHead), fields, 4);
        require(isFinite(tank->diameter) && isFinite(tank->area), fields, 5);
        require(isFinite(tank->minimumVolume), fields, 6);
    }
}

void ConversionCheckParser::checkLink(const Fields& fields) const {
    const Link* link = network->findLink(fields[0]);
    if (!link) return;
    switch (link->type()) {
    case Link::PIPE: {
        // id start end length diameter roughness [minor-loss [status]]
        const auto* pipe = static_cast<const Pipe*>(link);
        require(isFinite(pipe->length), fields, 3);
        require(isFinite(pipe->diameter), fields, 4);
        require(isFinite(pipe->roughness), fields, 5);
        require(isFinite(pipe->lossFactor), fields, fields.size() > 6 ? 6 : 4);
        break;
    }
    case Link::PUMP: {
        // id start end keyword value ...: the power is the value after POWER.
        const auto* pump = static_cast<const Pump*>(link);
        if (isFinite(pump->pumpCurve.horsePower)) break;
        for (std::size_t i = 3; i + 1 < fields.size(); i += 2)
            if (TextUtilities::matchNoCase(fields[i], "POWER")) require(false, fields, i + 1);
        require(false, fields, 0);
        break;
    }
    case Link::VALVE: {
        // id start end diameter type setting [minor-loss]
        const auto* valve = static_cast<const Valve*>(link);
        require(isFinite(valve->diameter), fields, 3);
        require(isFinite(valve->initialSetting), fields, 5);
        require(isFinite(valve->lossFactor), fields, fields.size() > 6 ? 6 : 3);
        break;
    }
    default: break;
    }
}

// A demand is divided by the flow factor, as the junction converts each of its demands.
void ConversionCheckParser::checkDemand(const Fields& fields, int demandField) const {
    const auto field = static_cast<std::size_t>(demandField);
    if (fields.size() <= field) return;
    double value = 0.0;
    if (!TextUtilities::parseNumber(fields[field], value)) return;
    require(isFinite(value / network->ucf(Units::FLOW)), fields, field);
}

// id coefficient [exponent [pattern]]: the coefficient is scaled by the pressure factor raised
// to the exponent, and the writer divides by that power again; both must stay numbers.
void ConversionCheckParser::checkEmitter(const Fields& fields) const {
    const Node* node = network->findNode(fields[0]);
    if (!node || node->type() != Node::JUNCTION) return;
    const Emitter* emitter = static_cast<const Junction*>(node)->emitter;
    if (!emitter) return;
    const double scale = std::pow(network->ucf(Units::PRESSURE), emitter->exponent);
    require(isFinite(scale) && scale > 0.0, fields, fields.size() > 2 ? 2 : 1);
    require(isFinite(emitter->flowCoeff), fields, 1);
}

// id initial-quality
void ConversionCheckParser::checkQuality(const Fields& fields) const {
    const Node* node = network->findNode(fields[0]);
    if (node) require(isFinite(node->initialQuality), fields, 1);
}

// LINK link action IF NODE node ABOVE|BELOW level, or LINK link action AT TIME|CLOCKTIME time.
void ConversionCheckParser::checkControl(const std::string& line) {
    const int index = controlLines++;
    // Each control line made one control, in file order, unless a line was refused.
    if (network->count(Element::CONTROL) <= index) return;
    const Control* control = network->control(index);
    std::istringstream in(line);
    Fields words;
    for (std::string word; in >> word;) words.push_back(word);
    if (words.size() < 3) return;
    require(isFinite(control->setting), words, 2);
    require(isFinite(control->level) && isFinite(control->volume), words, 7);
}
