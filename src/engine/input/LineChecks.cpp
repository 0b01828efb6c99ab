/*
 * Tests single words of a line and reports a failure by writing one message to the shared stream
 * and returning false. Callers stop at the first false, which keeps a line to one message.
 */
#include "LineChecks.h"

#include "Errors.h"
#include "TextUtilities.h"

// The InputError is only built for its text and never thrown, so checking continues by return
// value.
bool LineChecks::fault(int errorNumber, const std::string& token) const {
    InputError(errorNumber, token).write(errors);
    return false;
}

bool LineChecks::tooFewItems() const { return fault(InputError::TOO_FEW_ITEMS, ""); }

// Writes no message, so a caller can try a word as a number and then accept something else.
bool LineChecks::isNumber(const std::string& word) {
    double value = 0.0;
    return TextUtilities::parseNumber(word, value);
}

bool LineChecks::number(const std::string& word) const {
    double value = 0.0;
    return number(word, value);
}

// Parsing comes first because the range test needs the parsed value.
bool LineChecks::number(const std::string& word, double& value, TextUtilities::Range range) const {
    if (TextUtilities::parseNumber(word, value) && TextUtilities::inRange(value, range))
        return true;
    return fault(InputError::INVALID_NUMBER, word);
}

bool LineChecks::positiveNumber(const std::string& word) const {
    double value = 0.0;
    return number(word, value, TextUtilities::Range::POSITIVE);
}

bool LineChecks::nonNegativeNumber(const std::string& word) const {
    double value = 0.0;
    return number(word, value, TextUtilities::Range::NON_NEGATIVE);
}

bool LineChecks::known(const InputNameRegistry::NameMap& names, const std::string& name) const {
    if (names.contains(name)) return true;
    return fault(InputError::UNDEFINED_OBJECT, name);
}

bool LineChecks::knownOrNone(const InputNameRegistry::NameMap& names,
                             const std::string& name) const {
    return name == "*" || known(names, name);
}
