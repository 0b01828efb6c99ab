#include "LinkChecks.h"

#include "Errors.h"
#include "Link.h"
#include "LinkParser.h"
#include "TextUtilities.h"
#include "Valve.h"

using TextUtilities::matchNoCase;

namespace {

bool isStatusWord(const std::string& word) {
    return matchNoCase(word, "OPEN") || matchNoCase(word, "CLOSED");
}

} // namespace

// id start-node end-node ...; the start node is looked at first, and the rest by the kind the
// name was first declared as.
bool LinkChecks::checkLink(const Words& words) const {
    if (!known(registry.links, words[0])) return false;
    if (words.size() < 4) return tooFewItems();
    if (!known(registry.nodes, words[1]) || !known(registry.nodes, words[2])) return false;
    switch (registry.links.codeOf(words[0])) {
    case Link::PIPE: return checkPipe(words);
    case Link::PUMP: return checkPump(words);
    case Link::VALVE: return checkValve(words);
    default: return true;
    }
}

// ... length diameter roughness [minor-loss [status]]
bool LinkChecks::checkPipe(const Words& words) const {
    const std::size_t n = words.size();
    if (n < 6) return tooFewItems();
    for (std::size_t i = 3; i <= 5; ++i)
        if (!positiveNumber(words[i])) return false;
    if (n >= 7 && !nonNegativeNumber(words[6])) return false;
    if (n >= 8) {
        const std::string& status = words[7];
        if (status != "*" && !isStatusWord(status) && !matchNoCase(status, "CV"))
            return fault(InputError::INVALID_KEYWORD, status);
    }
    return true;
}

// ... keyword value [keyword value ...]; the keywords are tried in the order POWER, HEAD,
// SPEED, PATTERN, so that an abbreviation selects the first it begins.
bool LinkChecks::checkPump(const Words& words) const {
    for (std::size_t i = 3; i < words.size(); i += 2) {
        if (i + 1 >= words.size()) return tooFewItems();
        const std::string& keyword = words[i];
        const std::string& value = words[i + 1];
        bool sound;
        if (matchNoCase(keyword, "POWER"))
            sound = positiveNumber(value);
        else if (matchNoCase(keyword, "HEAD"))
            sound = known(registry.curves, value);
        else if (matchNoCase(keyword, "SPEED"))
            sound = nonNegativeNumber(value);
        else if (matchNoCase(keyword, "PATTERN"))
            sound = known(registry.patterns, value);
        else
            sound = fault(InputError::INVALID_KEYWORD, keyword);
        if (!sound) return false;
    }
    return true;
}

// ... diameter type setting [minor-loss]; a general-purpose valve's setting names its
// head-loss curve.
bool LinkChecks::checkValve(const Words& words) const {
    const std::size_t n = words.size();
    if (n < 6) return tooFewItems();
    if (!positiveNumber(words[3])) return false;
    const int type = TextUtilities::findKeywordNoCase(words[4], LinkParser::valveTypeWords);
    if (type < 0) return fault(InputError::INVALID_KEYWORD, words[4]);
    if (type == Valve::GPV ? !known(registry.curves, words[5]) : !number(words[5])) return false;
    if (n >= 7 && !nonNegativeNumber(words[6])) return false;
    return true;
}

// id OPEN | CLOSED | setting
bool LinkChecks::checkStatus(const Words& words) const {
    if (words.size() < 2) return true;
    if (isStatusWord(words[1]) || isNumber(words[1])) return true;
    return fault(InputError::INVALID_KEYWORD, words[1]);
}

// id coefficient-1 coefficient-2; only pipes leak.
bool LinkChecks::checkLeakage(const Words& words) const {
    if (registry.links.codeOf(words[0]) != Link::PIPE) return true;
    if (words.size() < 3) return tooFewItems();
    return number(words[1]) && number(words[2]);
}

// PUMP id PRICE value | PATTERN name | EFFIC curve; the line is about a pump only.
bool LinkChecks::checkPumpEnergy(const Words& words) const {
    if (words.size() < 2) return tooFewItems();
    if (!known(registry.links, words[1])) return false;
    if (registry.links.codeOf(words[1]) != Link::PUMP) return true;
    if (words.size() < 4) return tooFewItems();
    const std::string& keyword = words[2];
    if (matchNoCase(keyword, "PRICE")) return number(words[3]);
    if (matchNoCase(keyword, "PATTERN")) return known(registry.patterns, words[3]);
    if (matchNoCase(keyword, "EFFIC")) return known(registry.curves, words[3]);
    return fault(InputError::INVALID_KEYWORD, keyword);
}

// BULK id coefficient | WALL id coefficient; the line is about a pipe only.
bool LinkChecks::checkPipeReaction(const Words& words) const {
    if (words.size() < 3) return tooFewItems();
    if (!known(registry.links, words[1])) return false;
    if (registry.links.codeOf(words[1]) != Link::PIPE) return true;
    return number(words[2]);
}
