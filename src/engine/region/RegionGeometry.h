// The plane geometry of regions: whether a point lies inside a bound, the bounding box, the seed
// node from which a bound's nodes are found, and the convex hull around a region's points.
// Coordinates are the node coordinates of the input file, in its own unit.
#pragma once

#include <unordered_set>
#include <vector>

#include "Point.h"

class Network;
class Node;

struct BoundingBox {
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
};

namespace RegionGeometry {

// A node read without coordinates keeps the marker -1e20; such nodes have no place in a hull or
// an outline.
bool hasCoordinates(const Node* node);
Point pointOf(const Node* node);

// Non-zero winding rule; points on an edge may fall either way.
bool pointInPolygon(const Point& p, const std::vector<Point>& polygon);
BoundingBox boundingBox(const std::vector<Point>& points);
// The node of the network nearest the centre of the polygon's box among the nodes inside the
// box; the first in node order wins ties; null when the box holds no node.
Node* seedNode(const std::vector<Point>& polygon, const Network& network);
// Counter-clockwise from the lowest (then leftmost) point; fewer than three distinct points
// come back as they are.
std::vector<Point> convexHull(std::vector<Point> points);
// The hull of the nodes' points, those without coordinates left out. From three distinct points
// on the hull does not depend on the order of the points; fewer come back in the nodes' order.
std::vector<Point> convexHull(const std::vector<Node*>& nodes);

} // namespace RegionGeometry
