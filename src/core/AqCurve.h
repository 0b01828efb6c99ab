// A curve wrapper views an engine data curve: x-y points read by linear interpolation (a pump's
// head or efficiency against flow, a tank's volume against depth, a valve's loss against flow).
// The points stay in the units of the input.
#pragma once

#include <utility>

#include "AqElement.h"

class Curve;

namespace AqNetwork {

class AqCurve : public AqElement {
public:
    // The values equal the engine's curve type codes.
    enum CurveType : int { UNKNOWN, PUMP, EFFICIENCY, VOLUME, HEADLOSS };

    explicit AqCurve(::Curve* curve);

    ::Curve* engineCurve() const;
    // "*" is refused as well: the input file writes it for "no curve".
    bool acceptsName(const std::string& name) const override;

    // Codes 1-4 as stored; any other reads as UNKNOWN.
    CurveType type() const;
    // A code outside the enumeration raises std::invalid_argument and changes nothing.
    void setType(CurveType type);

    void addData(double x, double y);
    int size() const;
    // Raise std::out_of_range "invalid vector<T> subscript" outside their list.
    double x(int index) const;
    double y(int index) const;
    // An index outside the x list is ignored.
    void setX(int index, double value);
    void setY(int index, double value);
    // Slope and intercept of the segment that holds x.
    std::pair<double, double> findSegment(double x) const;
    double getYofX(double x) const;
    double getXofY(double y) const;
};

} // namespace AqNetwork
