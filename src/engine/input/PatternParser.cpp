#include "PatternParser.h"

#include "Errors.h"
#include "InputFields.h"
#include "Pattern.h"
#include "TextUtilities.h"
#include "VariablePattern.h"

using namespace InputFields;

void PatternParser::parsePatternData(Network*, Pattern* pattern, const Fields& fields) const {
    if (pattern->type == Pattern::VARIABLE)
        parseVariablePattern(pattern, fields);
    else
        parseFixedPattern(pattern, fields);
}

// id FIXED [interval] | id factor [factor ...]; factors before a faulty one stay appended.
void PatternParser::parseFixedPattern(Pattern* pattern, const Fields& fields) const {
    requireFields(fields, 2);
    if (TextUtilities::matchNoCase(fields[1], "FIXED")) {
        if (fields.size() < 3) return;
        const int seconds = TextUtilities::timeTextToSeconds(fields[2], "");
        if (seconds <= 0) throw InputError(InputError::INVALID_TIME, fields[2]);
        pattern->interval = seconds;
        return;
    }
    for (std::size_t i = 1; i < fields.size(); ++i) pattern->factors.push_back(number(fields[i]));
}

// id VARIABLE | id time factor [time factor ...]; the times are put in order when the pattern
// is checked, not here.
void PatternParser::parseVariablePattern(Pattern* pattern, const Fields& fields) const {
    auto* variable = static_cast<VariablePattern*>(pattern);
    requireFields(fields, 2);
    if (TextUtilities::matchNoCase(fields[1], "VARIABLE")) return;
    for (std::size_t i = 1; i < fields.size(); i += 2) {
        const int seconds = TextUtilities::timeTextToSeconds(fields[i], "");
        if (seconds < 0) throw InputError(InputError::INVALID_TIME, fields[i] + " ");
        if (i + 1 >= fields.size()) throw InputError(InputError::TOO_FEW_ITEMS, "");
        const double factor = number(fields[i + 1]);
        variable->addTime(seconds);
        variable->factors.push_back(factor);
    }
}
