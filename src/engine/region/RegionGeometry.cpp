#include "RegionGeometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Network.h"
#include "Node.h"

namespace {

constexpr double UNSET_COORDINATE = -1e20;

// x + y = s + e exactly.
void twoSum(double x, double y, double& s, double& e) {
    s = x + y;
    const double yv = s - x;
    const double xv = s - yv;
    e = (x - xv) + (y - yv);
}

// The sign of a*d - b*c = p1 - p2 from its exact parts: the products are split into exact
// pairs (fma) and the four parts summed as an exact expansion, whose sign is that of its
// largest part.
int exactCrossSign(double a, double d, double b, double c, double p1, double p2) {
    const double parts[4] = {std::fma(a, d, -p1), -std::fma(b, c, -p2), p1, -p2};
    double expansion[4];
    int size = 0;
    for (double part : parts) {
        double q = part;
        for (int i = 0; i < size; ++i) {
            double s, e;
            twoSum(q, expansion[i], s, e);
            expansion[i] = e;
            q = s;
        }
        expansion[size++] = q;
    }
    for (int i = size - 1; i >= 0; --i)
        if (expansion[i] != 0.0) return expansion[i] > 0.0 ? 1 : -1;
    return 0;
}

// The sign of a*d - b*c, exact for every finite input: the rounded products decide whenever the
// rounding cannot flip the sign, which is nearly always, so that test stays inline in the hull's
// loops and only the rare close call takes the exact path.
inline int crossSign(double a, double d, double b, double c) {
    const double p1 = a * d;
    const double p2 = b * c;
    const double approx = p1 - p2;
    if (std::fabs(approx) > 4.0 * DBL_EPSILON * (std::fabs(p1) + std::fabs(p2)))
        return approx > 0.0 ? 1 : -1;
    return exactCrossSign(a, d, b, c, p1, p2);
}

} // namespace

namespace RegionGeometry {

bool hasCoordinates(const Node* node) {
    return node && node->x != UNSET_COORDINATE && node->y != UNSET_COORDINATE;
}

Point pointOf(const Node* node) { return {node->x, node->y}; }

bool pointInPolygon(const Point& p, const std::vector<Point>& polygon) {
    if (polygon.empty()) return false;
    int sum = 0;
    const Point* prev = &polygon.back();
    bool prevAbove = p.y <= prev->y;
    for (const Point& cur : polygon) {
        const bool curAbove = p.y <= cur.y;
        if (prevAbove != curAbove) {
            bool counts;
            if ((p.x <= prev->x) == (p.x <= cur.x)) {
                counts = p.x <= prev->x;
            } else {
                const double xc = cur.x - (prev->x - cur.x) * (cur.y - p.y) / (prev->y - cur.y);
                counts = p.x <= xc;
            }
            if (counts) sum += prevAbove ? -1 : 1;
        }
        prev = &cur;
        prevAbove = curAbove;
    }
    return sum != 0;
}

BoundingBox boundingBox(const std::vector<Point>& points) {
    BoundingBox box;
    if (points.empty()) return box;
    box.minX = box.maxX = points.front().x;
    box.minY = box.maxY = points.front().y;
    for (const Point& p : points) {
        box.minX = std::min(box.minX, p.x);
        box.maxX = std::max(box.maxX, p.x);
        box.minY = std::min(box.minY, p.y);
        box.maxY = std::max(box.maxY, p.y);
    }
    return box;
}

Node* seedNode(const std::vector<Point>& polygon, const Network& network) {
    const BoundingBox box = boundingBox(polygon);
    const Point centre((box.minX + box.maxX) / 2.0, (box.minY + box.maxY) / 2.0);
    Node* best = nullptr;
    double bestDistance = 0.0;
    for (Node* node : network.nodes()) {
        if (node->x < box.minX || node->x > box.maxX || node->y < box.minY || node->y > box.maxY)
            continue;
        const double distance = centre.distance(pointOf(node));
        if (!best || distance < bestDistance) {
            best = node;
            bestDistance = distance;
        }
    }
    return best;
}

// Points strictly inside the polygon of the extreme points in eight directions lie strictly
// inside the hull and can never be its vertices: dropping them first leaves the scan only the
// points near the hull, which for a district of a grid is a small fraction.
std::vector<Point> withoutInnerPoints(const std::vector<Point>& points) {
    if (points.size() < 16) return points;
    // Directions counter-clockwise from straight down; the extremes follow the hull in order.
    const double dirs[8][2] = {{0, -1}, {1, -1}, {1, 0},  {1, 1},
                               {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};
    Point extreme[8];
    double best[8];
    for (int k = 0; k < 8; ++k) {
        extreme[k] = points[0];
        best[k] = dirs[k][0] * points[0].x + dirs[k][1] * points[0].y;
    }
    for (const Point& p : points)
        for (int k = 0; k < 8; ++k) {
            const double v = dirs[k][0] * p.x + dirs[k][1] * p.y;
            if (v > best[k]) {
                best[k] = v;
                extreme[k] = p;
            }
        }
    std::vector<Point> inner; // the extremes without repeats
    for (const Point& p : extreme)
        if (inner.empty() || inner.back().x != p.x || inner.back().y != p.y) inner.push_back(p);
    while (inner.size() > 1 && inner.back().x == inner.front().x &&
           inner.back().y == inner.front().y)
        inner.pop_back();
    if (inner.size() < 3) return points;
    // Each edge as its start and direction, worked out once rather than for every point.
    struct Edge {
        double x, y, dx, dy;
    };
    Edge edges[8];
    const std::size_t edgeCount = inner.size();
    for (std::size_t i = 0; i < edgeCount; ++i) {
        const Point& a = inner[i];
        const Point& b = inner[i + 1 < edgeCount ? i + 1 : 0];
        edges[i] = {a.x, a.y, b.x - a.x, b.y - a.y};
    }
    auto strictlyInside = [&](const Point& p) {
        for (std::size_t i = 0; i < edgeCount; ++i) {
            const Edge& e = edges[i];
            if (crossSign(e.dx, p.y - e.y, e.dy, p.x - e.x) <= 0) return false;
        }
        return true;
    };
    std::vector<Point> kept;
    kept.reserve(points.size());
    for (const Point& p : points)
        if (!strictlyInside(p)) kept.push_back(p);
    return kept;
}

std::vector<Point> convexHull(std::vector<Point> points) {
    // Repeated points would enter the scan's starting three unchecked.
    std::vector<Point> distinct;
    distinct.reserve(points.size());
    {
        std::vector<Point> sorted = withoutInnerPoints(points);
        std::sort(sorted.begin(), sorted.end(), [](const Point& a, const Point& b) {
            return a.x < b.x || (a.x == b.x && a.y < b.y);
        });
        for (const Point& p : sorted)
            if (distinct.empty() || distinct.back().x != p.x || distinct.back().y != p.y)
                distinct.push_back(p);
    }
    if (distinct.size() < 3) {
        // The points as given, each once.
        std::vector<Point> result;
        for (const Point& p : points) {
            const bool seen = std::any_of(result.begin(), result.end(),
                                          [&](const Point& q) { return q.x == p.x && q.y == p.y; });
            if (!seen) result.push_back(p);
        }
        return result;
    }

    // Pivot: lowest y, then lowest x.
    auto pivotAt =
        std::min_element(distinct.begin(), distinct.end(), [](const Point& a, const Point& b) {
            return a.y < b.y || (a.y == b.y && a.x < b.x);
        });
    std::iter_swap(distinct.begin(), pivotAt);
    const Point pivot = distinct.front();

    // Every other point lies in the half-plane above the pivot (or level with it, to its
    // right), so the exact sign of the cross product orders them by angle, and the distance
    // orders points on one ray: a strict weak ordering.
    struct Ray {
        double dx, dy, norm2;
        Point p;
    };
    std::vector<Ray> rays;
    rays.reserve(distinct.size() - 1);
    for (std::size_t i = 1; i < distinct.size(); ++i) {
        const double dx = distinct[i].x - pivot.x;
        const double dy = distinct[i].y - pivot.y;
        rays.push_back({dx, dy, dx * dx + dy * dy, distinct[i]});
    }
    std::sort(rays.begin(), rays.end(), [](const Ray& a, const Ray& b) {
        const int sign = crossSign(a.dx, b.dy, a.dy, b.dx);
        if (sign != 0) return sign > 0;
        return a.norm2 < b.norm2;
    });

    std::vector<Point> hull = {pivot, rays[0].p, rays[1].p};
    for (std::size_t i = 2; i < rays.size(); ++i) {
        const Point& q = rays[i].p;
        while (hull.size() >= 2) {
            const Point& top = hull[hull.size() - 1];
            const Point& next = hull[hull.size() - 2];
            const int turn = crossSign(top.x - next.x, q.y - next.y, top.y - next.y, q.x - next.x);
            if (turn > 0) break;
            hull.pop_back();
        }
        hull.push_back(q);
    }
    return hull;
}

std::vector<Point> convexHull(const std::vector<Node*>& nodes) {
    std::vector<Point> points;
    points.reserve(nodes.size());
    for (const Node* node : nodes)
        if (hasCoordinates(node)) points.push_back(pointOf(node));
    return convexHull(std::move(points));
}

} // namespace RegionGeometry
