#include "CurveChecks.h"

#include "CurveParser.h"
#include "Errors.h"
#include "TextUtilities.h"

// id type | id x y [x y ...]. UNKNOWN is no kind a line can give, so it is checked as a point
// and refused as a number.
bool CurveChecks::checkCurve(const Words& words) const {
    if (!known(registry.curves, words[0])) return false;
    if (words.size() < 2) return tooFewItems();
    if (TextUtilities::findKeywordNoCase(words[1], CurveParser::typeWords) > 0) return true;
    for (std::size_t i = 1; i < words.size(); i += 2) {
        if (!number(words[i])) return false;
        if (i + 1 >= words.size()) return tooFewItems();
        if (!number(words[i + 1])) return false;
    }
    return true;
}
