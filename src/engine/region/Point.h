// A point in the plane of the node coordinates, one vertex of a region's bound; two points are
// the same when both coordinates differ by less than 1e-8.
#pragma once

#include <cmath>

struct Point {
    Point() = default;
    Point(double x, double y) : x(x), y(y) {}

    double x = 0.0;
    double y = 0.0;

    bool operator==(const Point& other) const {
        return std::fabs(x - other.x) < 1e-8 && std::fabs(y - other.y) < 1e-8;
    }
    bool operator!=(const Point& other) const { return !(*this == other); }
    double distance(const Point& other) const {
        const double dy = y - other.y;
        const double dx = x - other.x;
        return std::sqrt(dy * dy + dx * dx);
    }
};
