#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "../NetworkBuilder.h"
#include "Network.h"
#include "Node.h"
#include "RegionGeometry.h"

using namespace RegionGeometry;

namespace {

using Polygon = std::vector<Point>;

TEST(PointTest, EqualWithinOneHundredMillionth) {
    EXPECT_EQ(Point(0, 0), Point(0, 5e-9));
    EXPECT_NE(Point(0, 0), Point(0, 1e-8));
    EXPECT_DOUBLE_EQ(Point(0, 0).distance(Point(3, 4)), 5.0);
}

TEST(PointInPolygonTest, InsideAndOutsideByWinding) {
    const Polygon ccw = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Polygon cw = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    // A bow-tie crosses itself; its halves wind in opposite directions, both non-zero.
    const Polygon bowTie = {{0, 0}, {2, 2}, {2, 0}, {0, 2}};
    struct Case {
        Polygon polygon;
        Point p;
        bool inside;
    };
    const Case cases[] = {
        {ccw, {0.5, 0.5}, true},    {ccw, {1.5, 0.5}, false},
        {ccw, {0.5, -0.1}, false},  {ccw, {-0.5, 0.5}, false},
        {ccw, {0.5, 1.5}, false},   {cw, {0.5, 0.5}, true},
        {cw, {1.5, 0.5}, false},    {cw, {0.5, -0.1}, false},
        {bowTie, {0.3, 1.0}, true}, {bowTie, {1.0, 0.3}, false},
        {bowTie, {1.7, 1.0}, true}, {{}, {0, 0}, false},
        {{{0, 0}}, {0, 0}, false},  {{{0, 0}, {1, 1}}, {0.5, 0.5}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pointInPolygon(c.p, c.polygon), c.inside)
            << c.p.x << "," << c.p.y << " in " << c.polygon.size() << " points";
}

TEST(BoundingBoxTest, SmallestAndLargestCoordinates) {
    const BoundingBox box = boundingBox({{3, -1}, {-2, 4}});
    EXPECT_EQ(box.minX, -2);
    EXPECT_EQ(box.minY, -1);
    EXPECT_EQ(box.maxX, 3);
    EXPECT_EQ(box.maxY, 4);
    const BoundingBox none = boundingBox({});
    EXPECT_EQ(none.minX, 0);
    EXPECT_EQ(none.maxY, 0);
}

TEST(ConvexHullTest, CounterClockwiseFromTheLowestPoint) {
    struct Case {
        Polygon points;
        Polygon hull;
    };
    const Case cases[] = {
        {{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 1}}, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
        {{{1, 1}, {2, 2}, {0, 2}, {2, 0}, {0, 0}}, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
        // A point on the first edge is one of the scan's starting three.
        {{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 1}, {1, 0}},
         {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}},
        {{{0, 0}, {1, 1}, {2, 2}}, {{0, 0}, {1, 1}, {2, 2}}},
        // Repeated points count once; fewer than three distinct points come back as given.
        {{{0, 0}, {0, 0}, {0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
        {{{5, 5}, {1, 1}, {5, 5}}, {{5, 5}, {1, 1}}},
        {{{3, 4}}, {{3, 4}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        const Polygon hull = convexHull(c.points);
        ASSERT_EQ(hull.size(), c.hull.size()) << c.points.size() << " points";
        for (std::size_t i = 0; i < hull.size(); ++i) EXPECT_EQ(hull[i], c.hull[i]) << i;
    }
}

// Many nearly collinear points stress the angular order: sorting must stay within the list and
// the hull must hold the extreme points.
TEST(ConvexHullTest, NearlyCollinearPointsSortSafely) {
    Polygon points;
    for (int i = 0; i < 2000; ++i) points.push_back({i * 0.1, i * 0.1 + (i % 3) * 1e-17});
    points.push_back({0, 1});
    const Polygon hull = convexHull(points);
    ASSERT_GE(hull.size(), 3u);
    EXPECT_EQ(hull.front(), Point(0, 0));
    EXPECT_NE(std::find(hull.begin(), hull.end(), Point(199.9, 199.9)), hull.end());
    EXPECT_NE(std::find(hull.begin(), hull.end(), Point(0, 1)), hull.end());
}

// Clouds of random points, on a coarse lattice so that many are collinear or repeated: the hull
// turns left at every vertex but the first, its vertices are input points, and no input point
// lies outside it.
TEST(ConvexHullTest, RandomCloudsLieWithinTheirHull) {
    std::mt19937 random(7);
    for (int cloud = 0; cloud < 50; ++cloud) {
        std::uniform_int_distribution<int> coordinate(0, 5 + cloud);
        Polygon points;
        for (int i = 0; i < 20 + 20 * cloud; ++i)
            points.push_back({coordinate(random) * 0.5, coordinate(random) * 0.25});
        const Polygon hull = convexHull(points);
        ASSERT_GE(hull.size(), 3u) << cloud;
        auto cross = [](const Point& a, const Point& b, const Point& c) {
            return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        };
        for (std::size_t i = 0; i < hull.size(); ++i) {
            const Point& a = hull[i];
            const Point& b = hull[(i + 1) % hull.size()];
            const Point& c = hull[(i + 2) % hull.size()];
            // The scan keeps its first three points as they come, so the first sorted point may
            // lie on the edge from the pivot to the second.
            if (i == 0) {
                EXPECT_GE(cross(a, b, c), 0.0) << "cloud " << cloud;
            } else {
                EXPECT_GT(cross(a, b, c), 0.0) << "cloud " << cloud << " vertex " << i;
            }
            EXPECT_NE(std::find(points.begin(), points.end(), a), points.end());
            for (const Point& p : points) EXPECT_GE(cross(a, b, p), 0.0) << "cloud " << cloud;
        }
    }
}

TEST(SeedNodeTest, NodeInTheBoxNearestItsCentre) {
    Network net;
    Node* far = testnet::addNode(net, Node::JUNCTION, "FAR");
    Node* near = testnet::addNode(net, Node::JUNCTION, "NEAR");
    Node* outside = testnet::addNode(net, Node::JUNCTION, "OUT");
    far->x = 5, far->y = 9;
    near->x = 5, near->y = 4;
    outside->x = 20, outside->y = 5;
    const Polygon square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_EQ(seedNode(square, net), near);
    EXPECT_EQ(seedNode({{30, 30}, {40, 30}, {40, 40}}, net), nullptr);
}

} // namespace
