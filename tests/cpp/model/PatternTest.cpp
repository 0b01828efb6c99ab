/*
 * Checks how patterns pick the factor in force and say when it next changes, for patterns with a
 * regular interval and for patterns with their own list of times. The fixture builds both kinds
 * through the factory in one pool, and the tests then set and read their public fields directly.
 * The stepping tests are tables: each case calls init once and then runs its steps on the same
 * pattern, so a step starts from the state the one before it left.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "FixedPattern.h"
#include "MemPool.h"
#include "Pattern.h"
#include "VariablePattern.h"

namespace {

// What nextTime answers when no further change lies ahead. It is the largest int32_t, so no other
// time compares later.
constexpr int32_t NEVER = std::numeric_limits<int32_t>::max();

class PatternTest : public ::testing::Test {
protected:
    // The cast relies on the factory giving a FixedPattern for this type code. init is left to the
    // test, so the state before it can be checked too.
    FixedPattern* fixed(const std::vector<double>& factors, int interval) {
        auto* p = static_cast<FixedPattern*>(Pattern::create(Pattern::FIXED_PATTERN, "F", &pool));
        p->factors = factors;
        p->interval = interval;
        made.push_back(p);
        return p;
    }
    VariablePattern* variable(const std::vector<int32_t>& times,
                              const std::vector<double>& factors) {
        auto* p =
            static_cast<VariablePattern*>(Pattern::create(Pattern::VARIABLE_PATTERN, "V", &pool));
        // Times and factors are separate lists and may differ in length; one stepping case has two
        // times and one factor.
        for (int32_t t : times) p->addTime(t);
        p->factors = factors;
        made.push_back(p);
        return p;
    }
    // Pool pieces are never freed, so the patterns' own storage is released here, as the
    // network does when it is cleared.
    void TearDown() override {
        // The explicit call frees what the pattern's vectors hold on the heap, without trying to
        // free the object itself, which lies in the pool.
        for (Pattern* p : made) p->~Pattern();
    }

    MemPool pool;
    // Patterns for TearDown to destroy. One made without the helpers must be added by hand, and
    // only once, or its destructor would run twice.
    std::vector<Pattern*> made;
};

TEST_F(PatternTest, FactoryBuildsEachKindAndRefusesOthers) {
    // Plain numbers instead of the enum names pin the codes themselves: 0 is the fixed kind and 1
    // the variable one.
    Pattern* f = Pattern::create(0, "P1", &pool);
    Pattern* v = Pattern::create(1, "P2", &pool);
    // These checks end the test on failure, so a null pointer never gets into the list that
    // TearDown walks.
    ASSERT_NE(f, nullptr);
    ASSERT_NE(v, nullptr);
    made.push_back(f);
    made.push_back(v);
    EXPECT_EQ(f->type, Pattern::FIXED_PATTERN);
    EXPECT_EQ(v->type, Pattern::VARIABLE_PATTERN);
    EXPECT_EQ(f->name, "P1");
    EXPECT_EQ(f->index, -1);
    EXPECT_EQ(f->currentIndex, 0);
    EXPECT_EQ(f->interval, 0);
    EXPECT_FALSE(f->refersTo(f));
    EXPECT_EQ(Pattern::create(2, "P3", &pool), nullptr);
    EXPECT_EQ(Pattern::create(-1, "P3", &pool), nullptr);
    EXPECT_EQ(Pattern::create(0, "P3", nullptr), nullptr);
}

TEST_F(PatternTest, PatternWithoutFactorsIsOneAndGetsOneFactorAtInit) {
    Pattern* f = fixed({}, 3600);
    Pattern* v = variable({}, {});
    EXPECT_DOUBLE_EQ(f->currentFactor(), 1.0);
    EXPECT_DOUBLE_EQ(v->currentFactor(), 1.0);
    // Stepping before init must not divide by the empty factor count.
    f->advance(7200);
    v->advance(7200);
    EXPECT_EQ(f->nextTime(0), NEVER);
    EXPECT_EQ(v->nextTime(0), NEVER);

    f->init(3600, 0);
    v->init(3600, 0);
    // init gives an empty pattern one factor of 1.0, and the variable kind also the time 0, so
    // both then have exactly one period.
    EXPECT_EQ(f->factors, std::vector<double>{1.0});
    EXPECT_EQ(v->factors, std::vector<double>{1.0});
    EXPECT_EQ(static_cast<VariablePattern*>(v)->times, std::vector<int32_t>{0});
    EXPECT_DOUBLE_EQ(f->currentFactor(), 1.0);
}

TEST_F(PatternTest, IndexOutsideTheFactorsReadsOne) {
    // The index is public and factors may be appended or cleared after it was set.
    struct Case {
        int32_t index;
        double factor;
    };
    const Case cases[] = {
        {0, 0.5}, {2, 2.5}, {3, 1.0}, {-1, 1.0}, {std::numeric_limits<int32_t>::min(), 1.0},
    };
    // Three factors make 0 to 2 the valid indexes, so 3 is the first one past the end.
    FixedPattern* p = fixed({0.5, 1.5, 2.5}, 3600);
    for (const Case& c : cases) {
        p->currentIndex = c.index;
        EXPECT_EQ(p->currentFactor(), c.factor) << c.index;
    }
}

// One step of a stepping script: advance to t (unless t is negative: then only look), and the
// index and next change time expected afterwards.
struct Step {
    int advanceTo;
    // Also used to look up the expected factor in the case's own list, so it must be a valid index
    // there.
    int index;
    // May differ from advanceTo: a fixed pattern works from the time asked, not from its current
    // index. After advance(10800), nextTime(3600) is still 7200.
    int nextTimeAsked;
    int nextTime;
};

struct FixedCase {
    const char* what;
    std::vector<double> factors;
    int interval;
    // Counts only when the interval is zero or negative.
    int patternStep;
    int patternStart;
    int indexAfterInit;
    std::vector<Step> steps;
};

TEST_F(PatternTest, FixedPatternStepping) {
    // With start and interval 3600, the next change after this time would fall at 2147486400,
    // beyond int32_t, so NEVER is expected.
    const int big = NEVER - 10;
    // The period is (time + start) / interval, rounded down, and the index is that number modulo
    // the factor count. With start 1800, time 5400 gives 7200 / 3600 = 2. With start -1800, time 0
    // gives -0.5, rounded down to -1, which wraps to index 2 of three; the next boundary is then
    // at 1800.
    const FixedCase cases[] = {
        {"hourly, start 0",
         {1, 2, 3},
         3600,
         900,
         0,
         0,
         {{-1, 0, 0, 3600}, {-1, 0, 3599, 3600}, {7200, 2, 7200, 10800}, {10800, 0, 3600, 7200}}},
        {"start 1800: changes at 1800 on the simulation clock",
         {1, 2, 3},
         3600,
         3600,
         1800,
         0,
         {{-1, 0, 0, 1800}, {1799, 0, 1799, 1800}, {1800, 1, 1800, 5400}, {5400, 2, 5400, 9000}}},
        {"start beyond one period",
         {1, 2, 3},
         3600,
         3600,
         7200,
         2,
         {{-1, 2, 0, 3600}, {3600, 0, 3600, 7200}}},
        {"interval 0 takes the pattern step",
         {1, 2},
         0,
         1800,
         0,
         0,
         {{-1, 0, 0, 1800}, {1800, 1, 1800, 3600}}},
        {"negative interval is treated as none", {1, 2}, -60, 1800, 0, 0, {{1800, 1, 0, 1800}}},
        {"interval 0 and pattern step 0: one constant period",
         {1, 2, 3},
         0,
         0,
         0,
         0,
         {{-1, 0, 0, NEVER}, {7200, 0, 7200, NEVER}}},
        {"negative start counts back cyclically",
         {1, 2, 3},
         3600,
         3600,
         -1800,
         2,
         {{-1, 2, 0, 1800}, {1800, 0, 1800, 5400}}},
        {"late times do not wrap",
         {1, 2, 3},
         3600,
         3600,
         3600,
         1,
         // (2147483647 + 3600) / 3600 = 596524, which is 1 modulo 3.
         {{NEVER, 1, big, NEVER}}},
    };
    for (const FixedCase& c : cases) {
        SCOPED_TRACE(c.what);
        FixedPattern* p = fixed(c.factors, c.interval);
        p->init(c.patternStep, c.patternStart);
        EXPECT_EQ(p->startTime, c.patternStart);
        EXPECT_EQ(p->currentIndex, c.indexAfterInit);
        for (const Step& s : c.steps) {
            if (s.advanceTo >= 0) p->advance(s.advanceTo);
            EXPECT_EQ(p->currentIndex, s.index) << "after advance " << s.advanceTo;
            EXPECT_DOUBLE_EQ(p->currentFactor(), c.factors[s.index]);
            EXPECT_EQ(p->nextTime(s.nextTimeAsked), s.nextTime) << "at " << s.nextTimeAsked;
        }
    }
}

TEST_F(PatternTest, FixedPatternKeepsItsOwnInterval) {
    FixedPattern* p = fixed({1, 2}, 600);
    p->init(3600, 0);
    EXPECT_EQ(p->interval, 600);
    // At the run's step of 3600 the index would still be 0 here.
    p->advance(600);
    EXPECT_EQ(p->currentIndex, 1);
}

TEST_F(PatternTest, FixedPatternWithoutIntervalFollowsThePatternStepOfEachRun) {
    FixedPattern* p = fixed({1, 2}, 0);
    p->init(3600, 0);
    EXPECT_EQ(p->interval, 0) << "the pattern step is the run's, not the pattern's own";
    p->advance(3600);
    EXPECT_EQ(p->currentIndex, 1);
    p->init(7200, 0);
    EXPECT_EQ(p->interval, 0);
    // 3600 / 7200 is 0; had the first run's step been kept, the index would be 1.
    p->advance(3600);
    EXPECT_EQ(p->currentIndex, 0) << "a later pattern step counts";
    EXPECT_EQ(p->nextTime(3600), 7200);
}

struct VariableCase {
    const char* what;
    std::vector<int32_t> times;
    std::vector<double> factors;
    std::vector<Step> steps; // nextTime's argument is not used by a variable pattern
};

TEST_F(PatternTest, VariablePatternStepping) {
    // A variable pattern moves on from where it stands: once 5000 has taken it to index 2,
    // advance(100) leaves it there. A time without a factor is not a period, so with two times and
    // one factor it stays at index 0 and announces no change.
    const VariableCase cases[] = {
        {"moves forward only",
         {0, 600, 3600},
         {1.0, 1.5, 0.5},
         {{-1, 0, 0, 600},
          {599, 0, 0, 600},
          {600, 1, 0, 3600},
          {5000, 2, 0, NEVER},
          {100, 2, 0, NEVER}}},
        {"skips several periods at once",
         {0, 100, 200, 300},
         {1, 2, 3, 4},
         {{250, 2, 0, 300}, {300, 3, 0, NEVER}}},
        {"a period needs a time and a factor", {0, 600}, {2.0}, {{1000, 0, 0, NEVER}}},
    };
    for (const VariableCase& c : cases) {
        SCOPED_TRACE(c.what);
        VariablePattern* p = variable(c.times, c.factors);
        p->init(3600, 1800); // the global step and start do not apply
        EXPECT_EQ(p->currentIndex, 0);
        for (const Step& s : c.steps) {
            if (s.advanceTo >= 0) p->advance(s.advanceTo);
            EXPECT_EQ(p->currentIndex, s.index) << "after advance " << s.advanceTo;
            EXPECT_DOUBLE_EQ(p->currentFactor(), c.factors[s.index]);
            EXPECT_EQ(p->nextTime(s.nextTimeAsked), s.nextTime);
        }
    }
}

TEST_F(PatternTest, InitStartsVariablePatternAgain) {
    VariablePattern* p = variable({0, 600}, {1, 2});
    // Moves off index 0 first, since otherwise a reset by init could not be seen.
    p->advance(700);
    ASSERT_EQ(p->currentIndex, 1);
    p->init(3600, 0);
    EXPECT_EQ(p->currentIndex, 0);
    EXPECT_EQ(p->nextTime(0), 600);
}

} // namespace
