/*
 * Checks how a Curve is made and read: the line through the segment at a given x, the interpolated
 * y, and the search back from y to x. Curves are built in a MemPool owned by the fixture and
 * listed in made, so that TearDown can run their destructors while the pool still exists. Tables
 * of cases pair short point lists with results worked out by hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Curve.h"
#include "MemPool.h"

namespace {

class CurveTest : public ::testing::Test {
protected:
    // A test that calls Curve::create itself must add the result to made, as this helper does, or
    // the curve's point lists are not released.
    Curve* curve(const std::vector<double>& x, const std::vector<double>& y) {
        Curve* c = Curve::create(Curve::VOLUME, "C1", &pool);
        c->x = x;
        c->y = y;
        made.push_back(c);
        return c;
    }
    // Pool pieces are never freed, so the curves' own storage is released here, as the network
    // does when it is cleared.
    void TearDown() override {
        for (Curve* c : made) c->~Curve();
    }

    MemPool pool;
    std::vector<Curve*> made;
};

TEST_F(CurveTest, FactoryStoresTheTypeCodeAsGiven) {
    Curve* c = Curve::create(Curve::PUMP, "C1", &pool);
    ASSERT_NE(c, nullptr);
    made.push_back(c);
    EXPECT_EQ(c->type, Curve::PUMP);
    EXPECT_EQ(c->name, "C1");
    EXPECT_TRUE(c->x.empty());
    EXPECT_FALSE(c->refersTo(c));
    // The type is not checked against the known codes: 7 comes back unchanged.
    Curve* odd = Curve::create(7, "C2", &pool);
    ASSERT_NE(odd, nullptr);
    made.push_back(odd);
    EXPECT_EQ(odd->type, 7);
    EXPECT_EQ(Curve::create(Curve::PUMP, "C3", nullptr), nullptr);
}

struct SegmentCase {
    const char* what;
    std::vector<double> x, y;
    double at;
    double slope, intercept;
};

TEST_F(CurveTest, FindSegment) {
    // The expected line is y = slope x + intercept. At x = 15 the segment from (10, 5) to (20, 20)
    // gives 15 / 10 = 1.5 and 5 - 1.5 x 10 = -10. A segment of zero width has no finite slope, so
    // a neighbour is used instead.
    const SegmentCase cases[] = {
        {"one point: line through the origin", {100}, {50}, 30, 0.5, 0.0},
        {"one point at x 0: flat", {0}, {50}, 30, 0.0, 0.0},
        {"inside the last segment", {0, 10, 20}, {0, 5, 20}, 15, 1.5, -10.0},
        {"beyond the end: last segment extended", {0, 10, 20}, {0, 5, 20}, 25, 1.5, -10.0},
        {"before the start: first segment extended", {0, 10, 20}, {0, 5, 20}, -5, 0.5, 0.0},
        {"on an inner point: the segment it ends", {0, 10, 20}, {0, 5, 20}, 10, 0.5, 0.0},
        {"repeated x at the start: next segment", {0, 0, 10}, {5, 10, 20}, -1, 1.0, 10.0},
        {"repeated x at the end: previous segment", {0, 10, 10}, {0, 10, 30}, 15, 1.0, 0.0},
        {"every x the same: flat through the point", {5, 5}, {1, 2}, 7, 0.0, 2.0},
        {"no points", {}, {}, 3, 0.0, 0.0},
    };
    for (const SegmentCase& c : cases) {
        // Starting from -1 shows that the zeros expected for a curve without points are really
        // written.
        double slope = -1, intercept = -1;
        curve(c.x, c.y)->findSegment(c.at, slope, intercept);
        EXPECT_DOUBLE_EQ(slope, c.slope) << c.what;
        EXPECT_DOUBLE_EQ(intercept, c.intercept) << c.what;
    }
}

struct LookupCase {
    const char* what;
    std::vector<double> x, y;
    double at;
    double yOfX; // getYofX(at)
};

TEST_F(CurveTest, GetYofXInterpolatesAndHoldsTheEnds) {
    const std::vector<double> x = {0, 10, 20}, y = {0, 5, 20};
    // Outside the points getYofX holds the end value, where findSegment extends the line. After
    // the repeated x, 15 lies between (10, 8) and (20, 20): 8 + 5 x 1.2 = 14.
    const LookupCase cases[] = {
        {"below the first point", x, y, -5, 0.0},
        {"first segment", x, y, 5, 2.5},
        {"inner point", x, y, 10, 5.0},
        {"second segment", x, y, 15, 12.5},
        {"beyond the last point", x, y, 30, 20.0},
        {"repeated x gives the earlier y", {0, 10, 10, 20}, {0, 5, 8, 20}, 10, 5.0},
        {"after a repeated x", {0, 10, 10, 20}, {0, 5, 8, 20}, 15, 14.0},
        {"one point", {4}, {9}, 100, 9.0},
        {"no points", {}, {}, 1, 0.0},
    };
    for (const LookupCase& c : cases)
        EXPECT_DOUBLE_EQ(curve(c.x, c.y)->getYofX(c.at), c.yOfX) << c.what;
}

TEST_F(CurveTest, GetXofYSearchesTheOrdinates) {
    Curve* c = curve({0, 10, 20}, {0, 5, 20});
    EXPECT_DOUBLE_EQ(c->getXofY(-1), 0.0);
    EXPECT_DOUBLE_EQ(c->getXofY(2.5), 5.0);
    EXPECT_DOUBLE_EQ(c->getXofY(12.5), 15.0); // 10 + 7.5 / 15 x 10
    EXPECT_DOUBLE_EQ(c->getXofY(30), 20.0);
    // A flat stretch of the ordinates gives its first abscissa.
    EXPECT_DOUBLE_EQ(curve({0, 10, 20}, {0, 5, 5})->getXofY(5), 10.0);
}

TEST_F(CurveTest, UnequalListsUseTheCommonPoints) {
    // The third x has no y, so only (0, 0) and (10, 10) count: findSegment extends their slope of
    // 1, getYofX stops at 10.
    Curve* c = curve({0, 10, 20}, {0, 10});
    double slope = 0, intercept = 0;
    c->findSegment(30, slope, intercept);
    EXPECT_DOUBLE_EQ(slope, 1.0);
    EXPECT_DOUBLE_EQ(c->getYofX(30), 10.0);
}

} // namespace
