// A point in the plane of the node coordinates; two points are the same within 1e-8.
#pragma once

#include <cmath>

struct Point {
    double x = 0.0;
    double y = 0.0;

    bool operator==(const Point& other) const {
        return std::fabs(x - other.x) < 1e-8 && std::fabs(y - other.y) < 1e-8;
    }
    bool operator!=(const Point& other) const { return !(*this == other); }
};
