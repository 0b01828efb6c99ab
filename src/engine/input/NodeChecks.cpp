#include "NodeChecks.h"

#include "Errors.h"
#include "Node.h"
#include "NodeParser.h"
#include "TextUtilities.h"

namespace {

constexpr int TWO_COMPARTMENT = 1; // position of "2COMP" among the mixing model words

} // namespace

bool NodeChecks::isJunction(const std::string& name) const {
    return registry.nodes.codeOf(name) == Node::JUNCTION;
}

bool NodeChecks::isTank(const std::string& name) const {
    return registry.nodes.codeOf(name) == Node::TANK;
}

// A name declared twice is checked by its first declaration, as the reader reads it.
bool NodeChecks::checkNode(const Words& words) const {
    if (!known(registry.nodes, words[0])) return false;
    switch (registry.nodes.codeOf(words[0])) {
    case Node::JUNCTION: return checkJunction(words);
    case Node::RESERVOIR: return checkReservoir(words);
    case Node::TANK: return checkTank(words);
    default: return true;
    }
}

// id elevation [base-demand|* [pattern|* [minimum-pressure [full-pressure]]]]: the writer puts
// "*" in place of the demand and pattern when it writes the pressure range.
bool NodeChecks::checkJunction(const Words& words) const {
    const std::size_t n = words.size();
    if (n < 2) return tooFewItems();
    if (!number(words[1])) return false;
    if (n >= 3 && words[2] != "*" && !number(words[2])) return false;
    if (n >= 4 && !knownOrNone(registry.patterns, words[3])) return false;
    if (n >= 5 && !number(words[4])) return false;
    if (n >= 6 && !number(words[5])) return false;
    return true;
}

// id head [head-pattern]
bool NodeChecks::checkReservoir(const Words& words) const {
    const std::size_t n = words.size();
    if (n < 2) return tooFewItems();
    if (!number(words[1])) return false;
    if (n >= 3 && !knownOrNone(registry.patterns, words[2])) return false;
    return true;
}

// id elevation initial-level minimum-level maximum-level diameter minimum-volume [curve]. The
// levels' ranges are the network checks' business, once a network is built.
bool NodeChecks::checkTank(const Words& words) const {
    const std::size_t n = words.size();
    if (n < 7) return tooFewItems();
    for (std::size_t i = 1; i <= 6; ++i)
        if (!number(words[i])) return false;
    if (n >= 8 && !knownOrNone(registry.curves, words[7])) return false;
    return true;
}

// id coefficient [exponent [pattern]]; only junctions have emitters.
bool NodeChecks::checkEmitter(const Words& words) const {
    const std::size_t n = words.size();
    if (n < 2 || !isJunction(words[0])) return true;
    if (!number(words[1])) return false;
    if (n >= 3 && !number(words[2])) return false;
    if (n >= 4 && !knownOrNone(registry.patterns, words[3])) return false;
    return true;
}

// id base-demand [pattern]; only junctions have demands.
bool NodeChecks::checkDemand(const Words& words) const {
    const std::size_t n = words.size();
    if (n < 2 || !isJunction(words[0])) return true;
    if (!number(words[1])) return false;
    if (n >= 3 && !knownOrNone(registry.patterns, words[2])) return false;
    return true;
}

// id initial-quality
bool NodeChecks::checkQuality(const Words& words) const {
    if (words.size() < 2) return tooFewItems();
    return nonNegativeNumber(words[1]);
}

// id type strength [pattern]
bool NodeChecks::checkSource(const Words& words) const {
    const std::size_t n = words.size();
    if (n < 3) return tooFewItems();
    if (TextUtilities::findKeywordNoCase(words[1], NodeParser::sourceTypeWords) < 0)
        return fault(InputError::INVALID_KEYWORD, words[1]);
    if (!number(words[2])) return false;
    if (n >= 4 && !knownOrNone(registry.patterns, words[3])) return false;
    return true;
}

// id model [fraction]; only tanks mix, and only the two-compartment model has a fraction.
bool NodeChecks::checkMixing(const Words& words) const {
    const std::size_t n = words.size();
    if (n < 2 || !isTank(words[0])) return true;
    const int model = TextUtilities::findKeywordNoCase(words[1], NodeParser::mixingModelWords);
    if (model < 0) return fault(InputError::INVALID_KEYWORD, words[1]);
    if (model != TWO_COMPARTMENT) return true;
    if (n < 3) return tooFewItems();
    double fraction = 0.0;
    return number(words[2], fraction, TextUtilities::Range::FRACTION);
}

// id x y
bool NodeChecks::checkCoordinates(const Words& words) const {
    if (words.size() < 3) return tooFewItems();
    return number(words[1]) && number(words[2]);
}

// TANK id coefficient; the line is about a tank only.
bool NodeChecks::checkTankReaction(const Words& words) const {
    if (words.size() < 3) return tooFewItems();
    if (!known(registry.nodes, words[1])) return false;
    if (!isTank(words[1])) return true;
    return number(words[2]);
}
