/*
 * Forwards to the engine pattern and edits its list of factors in place. The factors are pure
 * numbers, so they pass a check but no unit conversion.
 */
#include "AqPattern.h"

#include <stdexcept>

#include "InputFields.h"
#include "Pattern.h"

namespace AqNetwork {

AqPattern::AqPattern(::Pattern* pattern) : AqElement(pattern) {}

::Pattern* AqPattern::enginePattern() const { return engineAs<::Pattern>(); }

int AqPattern::nextTime(int t) { return enginePattern()->nextTime(t); }
void AqPattern::advance(int t) { enginePattern()->advance(t); }

void AqPattern::addFactor(double value) {
    ::Pattern* pattern = enginePattern();
    // The check runs before push_back, so if it throws the list keeps its length.
    pattern->factors.push_back(checked(value, TextUtilities::Range::ANY, "pattern factor"));
}
int AqPattern::size() const { return enginePattern()->size(); }

double AqPattern::factor(int index) const {
    const ::Pattern* pattern = enginePattern();
    if (index < 0 || index >= pattern->size())
        throw std::out_of_range("invalid vector<T> subscript");
    return pattern->factors[index];
}

void AqPattern::setFactor(int index, double value) {
    ::Pattern* pattern = enginePattern();
    // The index is tested before the value, so a bad value at an index outside the list raises
    // nothing.
    if (index < 0 || index >= pattern->size()) return;
    pattern->factors[index] = checked(value, TextUtilities::Range::ANY, "pattern factor");
}

double AqPattern::currentFactor() const { return enginePattern()->currentFactor(); }

// Adds one refusal to the base class's rules, which still apply to every other name.
bool AqPattern::acceptsName(const std::string& value) const {
    return !InputFields::isNone(value) && AqElement::acceptsName(value);
}

} // namespace AqNetwork
