// A curve is a table of x-y points read by linear interpolation: a pump's head or efficiency
// against flow, a tank's volume against level, or a valve's head loss against flow. Its points
// stay in the units of the input; each user converts them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Element.h"

class MemPool;

class Curve : public Element {
public:
    enum CurveType { UNKNOWN, PUMP, EFFICIENCY, VOLUME, HEADLOSS };

    Curve(const std::string& name, int type);
    ~Curve() override;

    // A curve of the given type code (stored as given) built in the pool; null when the pool
    // cannot serve it.
    static Curve* create(int type, const std::string& name, MemPool* pool);

    // The straight line through the segment that holds x, extended beyond both ends.
    void findSegment(double x, double& slope, double& intercept) const;
    // Interpolated values, held at the end points beyond the data.
    double getYofX(double x) const;
    double getXofY(double y) const;

    int size() const { return static_cast<int>(x.size()); }

    int32_t type;          // CurveType
    std::vector<double> x; // abscissas, in the order given
    std::vector<double> y; // one ordinate per abscissa
};
