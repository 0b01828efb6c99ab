// A point of a region's bound as Python sees it: a plain pair of coordinates in the plane of the
// node coordinates, which are never converted.
#pragma once

namespace AqNetwork {

struct AqPoint {
    AqPoint() = default;
    AqPoint(double x, double y) : x(x), y(y) {}

    double x = 0.0;
    double y = 0.0;
};

} // namespace AqNetwork
