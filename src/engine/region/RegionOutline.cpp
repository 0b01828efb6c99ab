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

// From the node to the link's other end, of unit length unless it is (nearly) zero.
Direction directionOf(const Node* from, const Node* to) {
    Direction d{to->x - from->x, to->y - from->y};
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

// The links around one node in counter-clockwise order, parallel and overlapping links merged.
struct Ring {
    std::vector<Link*> kept;                         // counter-clockwise
    std::unordered_map<Link*, std::size_t> position; // every link -> its kept link's position
};

// Links to nodes without coordinates, and links from a node to itself, have no place in an
// outline and are left out.
bool traceable(const Node* node, const Link* link) {
    const Node* other = node->otherEndOf(const_cast<Link*>(link));
    return other && other != node && hasCoordinates(other);
}

Ring buildRing(const IRegionNetwork& view, Node* node) {
    struct Kept {
        Link* link;
        Direction direction;
        AngleKey key;
        Node* other;
    };
    std::vector<Kept> kept;
    std::unordered_map<Link*, Link*> representative;
    for (Link* link : view.adjacentLinkList(node)) {
        if (!traceable(node, link)) continue;
        Node* other = node->otherEndOf(link);
        const Direction d = directionOf(node, other);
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

} // namespace

namespace RegionOutline {

std::vector<Point> traceRegionOutline(const IRegionNetwork& view) {
    // Start: the linked node of largest x, the first in list order among equals.
    Node* start = nullptr;
    std::size_t linkEnds = 0;
    for (Node* node : view.nodes()) {
        if (!hasCoordinates(node)) continue;
        bool linked = false;
        for (Link* link : view.adjacentLinkList(node)) {
            if (!traceable(node, link)) continue;
            linked = true;
            ++linkEnds;
        }
        if (linked && (!start || node->x > start->x)) start = node;
    }
    if (!start) return {};

    std::unordered_map<Node*, Ring> rings;
    auto ringOf = [&](Node* node) -> const Ring& {
        auto found = rings.find(node);
        if (found == rings.end()) found = rings.emplace(node, buildRing(view, node)).first;
        return found->second;
    };
    auto successor = [&](Node* node, Link* link) {
        const Ring& ring = ringOf(node);
        return ring.kept[(ring.position.at(link) + 1) % ring.kept.size()];
    };

    Link* first = ringOf(start).kept.front();
    Node* m = start->otherEndOf(first);
    std::vector<Point> outline = {pointOf(start)};

    // Two links leaving a node in one direction are merged, so a walk may circle without ever
    // repeating its first step; it is bounded by twice the link ends it could pass, plus two.
    const std::size_t maxSteps = 2 * linkEnds + 2;
    Link* t = first;
    Node* o = m;
    for (std::size_t step = 0; step < maxSteps; ++step) {
        outline.push_back(pointOf(o));
        t = successor(o, t);
        Node* c = o->otherEndOf(t);
        if (t == first && c == m) return outline;
        o = c;
    }
    return RegionGeometry::convexHull(view.nodes());
}

} // namespace RegionOutline
