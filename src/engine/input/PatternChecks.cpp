#include "PatternChecks.h"

#include "Errors.h"
#include "Pattern.h"
#include "TextUtilities.h"

bool PatternChecks::checkPattern(const Words& words) const {
    if (!known(registry.patterns, words[0])) return false;
    if (registry.patterns.codeOf(words[0]) == Pattern::VARIABLE) return checkVariable(words);
    return checkFixed(words);
}

// id FIXED [interval] | id factor [factor ...]; an interval must be a time of more than 0 s.
bool PatternChecks::checkFixed(const Words& words) const {
    if (words.size() < 2) return tooFewItems();
    if (TextUtilities::matchNoCase(words[1], "FIXED")) {
        if (words.size() == 2) return true;
        if (TextUtilities::timeTextToSeconds(words[2], "") > 0) return true;
        return fault(InputError::INVALID_TIME, words[2]);
    }
    for (std::size_t i = 1; i < words.size(); ++i)
        if (!number(words[i])) return false;
    return true;
}

// id VARIABLE | id time factor [time factor ...]
bool PatternChecks::checkVariable(const Words& words) const {
    if (words.size() < 2) return tooFewItems();
    if (TextUtilities::matchNoCase(words[1], "VARIABLE")) return true;
    for (std::size_t i = 1; i < words.size(); i += 2) {
        // A time without a units word, hence the blank that ends the token.
        if (TextUtilities::timeTextToSeconds(words[i], "") < 0)
            return fault(InputError::INVALID_TIME, words[i] + " ");
        if (i + 1 >= words.size()) return tooFewItems();
        if (!number(words[i + 1])) return false;
    }
    return true;
}
