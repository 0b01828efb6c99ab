/*
 * Reads and edits an engine curve's points in place. The points lie in two parallel lists, x and
 * y, that must stay equally long, so a new point goes into both at once. Reading outside a list
 * raises, while writing outside is ignored; interpolation is left to the engine curve.
 */
#include "AqCurve.h"

#include <stdexcept>
#include <string>

#include "Curve.h"
#include "InputFields.h"

namespace AqNetwork {

AqCurve::AqCurve(::Curve* curve) : AqElement(curve) {}

::Curve* AqCurve::engineCurve() const { return engineAs<::Curve>(); }

AqCurve::CurveType AqCurve::type() const {
    const int code = engineCurve()->type;
    return code >= PUMP && code <= HEADLOSS ? static_cast<CurveType>(code) : UNKNOWN;
}

void AqCurve::setType(CurveType type) {
    ::Curve* curve = engineCurve();
    // An enum made from an integer can hold a value with no enumerator, such as 9, so the range is
    // tested before the engine record changes.
    if (type < UNKNOWN || type > HEADLOSS)
        throw std::invalid_argument("curve type " + std::to_string(static_cast<int>(type)) +
                                    " is not one of PUMP, EFFICIENCY, VOLUME, HEADLOSS, UNKNOWN");
    curve->type = type;
}

void AqCurve::addData(double x, double y) {
    ::Curve* curve = engineCurve();
    // Both values are checked before either is stored; a y refused after its x was stored would
    // leave the lists unequal.
    checked(x, TextUtilities::Range::ANY, "curve x");
    checked(y, TextUtilities::Range::ANY, "curve y");
    curve->x.push_back(x);
    curve->y.push_back(y);
}

int AqCurve::size() const { return engineCurve()->size(); }

double AqCurve::x(int index) const {
    const ::Curve* curve = engineCurve();
    if (index < 0 || static_cast<std::size_t>(index) >= curve->x.size())
        throw std::out_of_range("invalid vector<T> subscript");
    return curve->x[index];
}

double AqCurve::y(int index) const {
    const ::Curve* curve = engineCurve();
    if (index < 0 || static_cast<std::size_t>(index) >= curve->y.size())
        throw std::out_of_range("invalid vector<T> subscript");
    return curve->y[index];
}

// Both setters check against the x list, which addData keeps as long as the y list.
void AqCurve::setX(int index, double value) {
    ::Curve* curve = engineCurve();
    // The index is tested before the value, so an unusable value at an ignored index raises
    // nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= curve->x.size()) return;
    curve->x[index] = checked(value, TextUtilities::Range::ANY, "curve x");
}

void AqCurve::setY(int index, double value) {
    ::Curve* curve = engineCurve();
    // The y list is tested too, because it is the one written.
    if (index < 0 || static_cast<std::size_t>(index) >= curve->x.size() ||
        static_cast<std::size_t>(index) >= curve->y.size())
        return;
    curve->y[index] = checked(value, TextUtilities::Range::ANY, "curve y");
}

std::pair<double, double> AqCurve::findSegment(double x) const {
    double slope = 0.0;
    double intercept = 0.0;
    engineCurve()->findSegment(x, slope, intercept);
    return {slope, intercept};
}

double AqCurve::getYofX(double x) const { return engineCurve()->getYofX(x); }
double AqCurve::getXofY(double y) const { return engineCurve()->getXofY(y); }

// setName asks this override, so the extra refusal covers renaming as well.
bool AqCurve::acceptsName(const std::string& value) const {
    return !InputFields::isNone(value) && AqElement::acceptsName(value);
}

} // namespace AqNetwork
