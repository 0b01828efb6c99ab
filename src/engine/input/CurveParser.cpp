#include "CurveParser.h"

#include "Curve.h"
#include "Errors.h"
#include "InputFields.h"
#include "TextUtilities.h"

using namespace InputFields;

const char* const CurveParser::typeWords[] = {"UNKNOWN", "PUMP",     "EFFICIENCY",
                                              "VOLUME",  "HEADLOSS", nullptr};

// id type | id x y [x y ...]. UNKNOWN is no kind that a line can give, so it is read as a
// point and refused as a number. Points before a faulty one stay appended.
void CurveParser::parseCurveData(Network*, Curve* curve, const Fields& fields) const {
    requireFields(fields, 2);
    const int type = TextUtilities::findKeywordNoCase(fields[1], typeWords);
    if (type > 0) {
        curve->type = type;
        return;
    }
    for (std::size_t i = 1; i < fields.size(); i += 2) {
        const double x = number(fields[i]);
        if (i + 1 >= fields.size()) throw InputError(InputError::TOO_FEW_ITEMS, "");
        const double y = number(fields[i + 1]);
        curve->x.push_back(x);
        curve->y.push_back(y);
    }
}
