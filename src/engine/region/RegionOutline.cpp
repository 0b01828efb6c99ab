#include "RegionOutline.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "IRegionNetwork.h"
#include "Link.h"
#include "Node.h"
#include "RegionGeometry.h"

using RegionGeometry::hasCoordinates;
using RegionGeometry::pointOf;

namespace {

struct Direction {
    double dx = 0.0;
    double dy = 0.0;
    bool sameAs(const Direction& o) const {
        return std::fabs(dx - o.dx) < 1e-8 && std::fabs(dy - o.dy) < 1e-8;
    }
};

// From one point to another, of unit length unless it is (nearly) zero.
Direction directionOf(const Point& from, const Point& to) {
    Direction d{to.x - from.x, to.y - from.y};
    if (std::fabs(d.dx) >= 1e-8 || std::fabs(d.dy) >= 1e-8) {
        const double length = std::sqrt(d.dx * d.dx + d.dy * d.dy);
        d.dx /= length;
        d.dy /= length;
    }
    return d;
}

// Counter-clockwise from +x: the quadrant, then the projection on the quadrant's first axis.
struct AngleKey {
    int quadrant;
    double projection;
    bool operator<(const AngleKey& o) const {
        return quadrant != o.quadrant ? quadrant < o.quadrant : projection > o.projection;
    }
    bool operator==(const AngleKey& o) const {
        return quadrant == o.quadrant && projection == o.projection;
    }
};

AngleKey angleOf(const Direction& d) {
    if (d.dx >= 0 && d.dy >= 0) return {1, d.dx};
    if (d.dx < 0 && d.dy >= 0) return {2, d.dy};
    if (d.dx < 0) return {3, -d.dx};
    return {4, -d.dy};
}

// Nodes drawn at one point (a valve drawn as a cluster of nodes) are one point for the walk:
// nodes with the same coordinates, and nodes joined by a link too short to give a direction.
// Each such group is a place; links between places are the walk's edges.
struct Places {
    std::vector<std::size_t> placeOf;                // view node position -> place
    std::vector<std::vector<Node*>> members;         // place -> its nodes, in view order
    std::unordered_map<const Node*, std::size_t> at; // node -> its view position
    std::size_t of(const Node* node) const { return placeOf[at.at(node)]; }
    Point point(std::size_t place) const { return pointOf(members[place].front()); }
};

// Links to nodes without coordinates have no place in an outline and are left out.
bool traceable(const Node* node, const Link* link) {
    const Node* other = node->otherEndOf(const_cast<Link*>(link));
    return other && hasCoordinates(other);
}

bool tooShortForADirection(const Node* a, const Node* b) {
    return std::fabs(b->x - a->x) < 1e-8 && std::fabs(b->y - a->y) < 1e-8;
}

Places placesOf(const IRegionNetwork& view) {
    const std::vector<Node*>& nodes = view.nodes();
    const std::size_t none = nodes.size();
    std::vector<std::size_t> parent(nodes.size(), none);
    auto root = [&](std::size_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    // The root of a group is its first node in view order.
    auto join = [&](std::size_t a, std::size_t b) {
        a = root(a);
        b = root(b);
        if (a != b) parent[std::max(a, b)] = std::min(a, b);
    };
    Places places;
    std::unordered_map<double, std::unordered_map<double, std::size_t>> byPoint;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (!hasCoordinates(nodes[i])) continue;
        places.at.emplace(nodes[i], i);
        parent[i] = i;
        const auto first = byPoint[nodes[i]->x].emplace(nodes[i]->y, i).first->second;
        join(first, i);
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (parent[i] == none) continue;
        for (Link* link : view.adjacentLinkList(nodes[i])) {
            if (!traceable(nodes[i], link)) continue;
            const Node* other = nodes[i]->otherEndOf(link);
            const auto found = places.at.find(other);
            if (found != places.at.end() && tooShortForADirection(nodes[i], other))
                join(i, found->second);
        }
    }
    places.placeOf.assign(nodes.size(), none);
    std::vector<std::size_t> placeOfRoot(nodes.size(), none);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (parent[i] == none) continue;
        const std::size_t r = root(i);
        if (placeOfRoot[r] == none) {
            placeOfRoot[r] = places.members.size();
            places.members.emplace_back();
        }
        places.placeOf[i] = placeOfRoot[r];
        places.members[placeOfRoot[r]].push_back(nodes[i]);
    }
    return places;
}

// A link of the walk: one that joins the place to another place. A link from a node to itself,
// or between nodes drawn at one point, has no direction and no place in a ring.
bool joinsPlaces(const Places& places, std::size_t place, const Node* node, const Link* link) {
    return traceable(node, link) && places.of(node->otherEndOf(const_cast<Link*>(link))) != place;
}

// The links around one place in counter-clockwise order, parallel and overlapping links merged.
struct Ring {
    std::vector<Link*> kept;                         // counter-clockwise
    std::unordered_map<Link*, std::size_t> position; // every link -> its kept link's position
};

Ring buildRing(const IRegionNetwork& view, const Places& places, std::size_t place) {
    struct Kept {
        Link* link;
        Direction direction;
        AngleKey key;
        std::size_t other;
    };
    std::vector<Kept> kept;
    std::unordered_map<Link*, Link*> representative;
    const Point from = places.point(place);
    for (Node* node : places.members[place]) {
        for (Link* link : view.adjacentLinkList(node)) {
            if (!joinsPlaces(places, place, node, link)) continue;
            const std::size_t other = places.of(node->otherEndOf(link));
            const Direction d = directionOf(from, places.point(other));
            Link* into = nullptr;
            for (const Kept& k : kept) {
                if (k.other == other || k.direction.sameAs(d)) {
                    into = k.link;
                    break;
                }
            }
            if (into) {
                representative[link] = representative[into];
                continue;
            }
            kept.push_back({link, d, angleOf(d), other});
            representative[link] = link;
        }
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Kept& a, const Kept& b) { return a.key < b.key; });
    // Links that the order finds equal keep only the first.
    Ring ring;
    std::unordered_map<Link*, std::size_t> keptPosition;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0 && kept[i].key == kept[i - 1].key) {
            keptPosition[kept[i].link] = ring.kept.size() - 1;
            continue;
        }
        keptPosition[kept[i].link] = ring.kept.size();
        ring.kept.push_back(kept[i].link);
    }
    for (const auto& entry : representative)
        ring.position[entry.first] = keptPosition[entry.second];
    return ring;
}

// Within the tolerance of collinearity of the segment from a to b.
bool onSegment(const Point& p, const Point& a, const Point& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return p.distance(Point(a.x + t * dx, a.y + t * dy)) < 1e-6;
}

// Every node with coordinates lies inside the outline or on it; the nodes of the places the
// walk passed are on it.
bool holdsEveryNode(const IRegionNetwork& view, const Places& places,
                    const std::vector<bool>& passed, const std::vector<Point>& outline) {
    for (Node* node : view.nodes()) {
        if (!hasCoordinates(node) || passed[places.of(node)]) continue;
        const Point p = pointOf(node);
        if (RegionGeometry::pointInPolygon(p, outline)) continue;
        bool onEdge = false;
        for (std::size_t i = 0; i + 1 < outline.size() && !onEdge; ++i)
            onEdge = onSegment(p, outline[i], outline[i + 1]);
        if (!onEdge) return false;
    }
    return true;
}

} // namespace

namespace RegionOutline {

std::vector<Point> traceRegionOutline(const IRegionNetwork& view) {
    const Places places = placesOf(view);
    // Start: the linked place of largest x, the first in list order among equals.
    std::size_t start = places.members.size();
    std::size_t linkEnds = 0;
    for (std::size_t place = 0; place < places.members.size(); ++place) {
        bool linked = false;
        for (Node* node : places.members[place])
            for (Link* link : view.adjacentLinkList(node)) {
                if (!joinsPlaces(places, place, node, link)) continue;
                linked = true;
                ++linkEnds;
            }
        if (linked &&
            (start == places.members.size() || places.point(place).x > places.point(start).x))
            start = place;
    }
    if (start == places.members.size()) return {};

    std::unordered_map<std::size_t, Ring> rings;
    auto ringOf = [&](std::size_t place) -> const Ring& {
        auto found = rings.find(place);
        if (found == rings.end())
            found = rings.emplace(place, buildRing(view, places, place)).first;
        return found->second;
    };
    auto successor = [&](std::size_t place, Link* link) {
        const Ring& ring = ringOf(place);
        return ring.kept[(ring.position.at(link) + 1) % ring.kept.size()];
    };
    // The place at the other end of a link of the walk.
    auto across = [&](std::size_t place, const Link* link) {
        const std::size_t from = places.of(link->fromNode);
        return from == place ? places.of(link->toNode) : from;
    };

    Link* first = ringOf(start).kept.front();
    const std::size_t m = across(start, first);
    std::vector<Point> outline = {places.point(start)};
    std::vector<bool> passed(places.members.size(), false);
    passed[start] = true;

    // Two links leaving a place in one direction are merged, so a walk may circle without ever
    // repeating its first step; it is bounded by twice the link ends it could pass, plus two.
    const std::size_t maxSteps = 2 * linkEnds + 2;
    Link* t = first;
    std::size_t o = m;
    for (std::size_t step = 0; step < maxSteps; ++step) {
        outline.push_back(places.point(o));
        passed[o] = true;
        t = successor(o, t);
        const std::size_t c = across(o, t);
        if (t == first && c == m) {
            // Crossing links leave the walk's outer face undefined: a node left outside it
            // gets the hull instead, which holds every node.
            if (!holdsEveryNode(view, places, passed, outline))
                return RegionGeometry::convexHull(view.nodes());
            return outline;
        }
        o = c;
    }
    return RegionGeometry::convexHull(view.nodes());
}

} // namespace RegionOutline
