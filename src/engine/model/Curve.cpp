#include "Curve.h"

#include <algorithm>

#include "MemPool.h"

namespace {

// Reads `to` against `from` by linear interpolation over the first n points.
double interpolate(const std::vector<double>& from, const std::vector<double>& to, size_t n,
                   double value) {
    if (n == 0) return 0.0;
    if (value <= from[0]) return to[0];
    for (size_t i = 1; i < n; ++i) {
        if (value <= from[i]) {
            const double width = from[i] - from[i - 1];
            if (width == 0.0) return to[i - 1];
            return to[i - 1] + (value - from[i - 1]) / width * (to[i] - to[i - 1]);
        }
    }
    return to[n - 1];
}

} // namespace

Curve::Curve(const std::string& name, int type) : Element(name), type(type) {}

Curve::~Curve() = default;

Curve* Curve::create(int type, const std::string& name, MemPool* pool) {
    return createInPool<Curve>(pool, name, type);
}

void Curve::findSegment(double xValue, double& slope, double& intercept) const {
    const size_t n = std::min(x.size(), y.size());
    slope = 0.0;
    intercept = 0.0;
    if (n == 0) return;
    if (n == 1) {
        if (x[0] != 0.0) slope = y[0] / x[0];
        return;
    }

    size_t segment = n - 1;
    for (size_t i = 1; i < n; ++i) {
        if (xValue <= x[i]) {
            segment = i;
            break;
        }
    }

    // A repeated x has no slope of its own: take the line of the nearest segment that has a
    // width, looking forward first (a repeat at the start) and then back (one at the end).
    auto hasWidth = [this](size_t i) { return x[i] != x[i - 1]; };
    if (!hasWidth(segment)) {
        size_t found = 0;
        for (size_t i = segment + 1; i < n && found == 0; ++i)
            if (hasWidth(i)) found = i;
        for (size_t i = segment - 1; i >= 1 && found == 0; --i)
            if (hasWidth(i)) found = i;
        if (found == 0) {
            // Every x is the same: the best line is a flat one through the selected point.
            intercept = y[segment];
            return;
        }
        segment = found;
    }
    slope = (y[segment] - y[segment - 1]) / (x[segment] - x[segment - 1]);
    intercept = y[segment] - slope * x[segment];
}

double Curve::getYofX(double xValue) const {
    return interpolate(x, y, std::min(x.size(), y.size()), xValue);
}

double Curve::getXofY(double yValue) const {
    return interpolate(y, x, std::min(x.size(), y.size()), yValue);
}
