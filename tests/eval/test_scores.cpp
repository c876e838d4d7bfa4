#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <stdexcept>
#include <vector>

#include "EvalFixtures.h"
#include "Measures.h"
#include "ScoreCounts.h"
#include "ScoreSort.h"
#include "Scores.h"
#include "Suggestion.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct ScoreCase {
    Levels test;
    Levels stored;
    double strict;
    double loose;
};

// A strict score of at most 1 is the keypad's "within", on the boundary too: 10 against 9
// reduces to exactly 9, and 9320685 against 8388616 reduces to 8388617, just outside. A loose
// score of at most 1 is anything but "outwith all": the smaller factor.
TEST(Scores, AScoreOfAtMostOneIsTheVerdictWithin) {
    const ScoreCase cases[] = {
        {{0, 0}, {5, 4}, 0.0, 0.0},
        {{10, 0}, {9, 4}, 1.0, 0.0},
        {{0, 10}, {9, 9}, 1.0, 0.0},
        {{10, 10}, {9, 9}, 1.0, 1.0},
        {{11, 0}, {9, 4}, 9.9f / 9.0, 0.0},
        {{11, 11}, {9, 10}, 9.9f / 9.0, 9.9f / 10.0},
        {{11, 12}, {9, 9}, 10.8f / 9.0, 9.9f / 9.0},
        {{9320685, 0}, {8388617, 1}, 1.0, 0.0},
        {{9320685, 0}, {8388616, 1}, 8388617.0 / 8388616.0, 0.0},
        {{4, 9}, {5, 4}, 8.1f / 4.0, 3.6f / 5.0},
        {{1, 0}, {0, 4}, kInfinity, 0.0},
        {{1, 1}, {0, 0}, kInfinity, kInfinity},
        {{0, 0}, {0, 0}, 0.0, 0.0},
        {{2147483647, 2147483647}, {1, 1}, 1932735232.0, 1932735232.0},  // 0.9 x 2^31, a float
    };
    for (const ScoreCase& c : cases) {
        const TestScores s = scoresOf(c.test, c.stored);
        EXPECT_EQ(s.strict, c.strict) << c.test.style << "," << c.test.numeric;
        EXPECT_EQ(s.loose, c.loose) << c.test.style << "," << c.test.numeric;
        const Verdict verdict = verdictOf(c.test, c.stored);
        EXPECT_EQ(s.strict <= 1.0, verdict == Verdict::within)
            << c.test.style << "," << c.test.numeric;
        EXPECT_EQ(s.loose <= 1.0, verdict != Verdict::outwithAll)
            << c.test.style << "," << c.test.numeric;
    }
}

TEST(Measures, SpreadLeavesOutSubjectsWithoutTests) {
    const Spread spread = spreadOf({0.5, std::nan(""), 0.25, 0.0});
    EXPECT_DOUBLE_EQ(spread.mean, 0.25);
    EXPECT_DOUBLE_EQ(spread.sd, 0.25);
    EXPECT_DOUBLE_EQ(spread.min, 0.0);
    EXPECT_DOUBLE_EQ(spread.max, 0.5);
    EXPECT_EQ(spreadOf({0.125}).sd, 0.0);
    EXPECT_TRUE(std::isnan(spreadOf({std::nan("")}).mean));
}

// Stored S 10, N 4. The four genuine tests need the whole levels (9, 0), (9, 5), (18, 2)
// and (0, 9): factors 0.9, 1.25, 1.8 and 2.25.
TEST(Suggestion, PicksTheSmallestFactorThatAcceptsEnoughAndRoundsTheLevelsUp) {
    const std::vector<Levels> genuine = {{10, 0}, {10, 5}, {20, 2}, {0, 10}};
    const struct {
        double frr;
        double factor;
        Levels levels;
    } cases[] = {
        {0.0, 2.25, {23, 9}},  // ceil(22.5), 9
        {0.25, 1.8, {18, 8}},  // 18, ceil(7.2)
        {0.7, 1.25, {13, 5}},  // ceil(12.5), 5; 2.8 tests may be turned away, so 2
        {0.75, 0.9, {9, 4}},   // 9, ceil(3.6)
    };
    for (const auto& c : cases) {
        const auto suggestion = suggestLevels(genuine, {10, 4}, c.frr);
        ASSERT_TRUE(suggestion);
        EXPECT_DOUBLE_EQ(suggestion->factor, c.factor) << c.frr;
        EXPECT_EQ(suggestion->levels.style, c.levels.style) << c.frr;
        EXPECT_EQ(suggestion->levels.numeric, c.levels.numeric) << c.frr;
        std::size_t accepted = 0;
        for (const Levels& test : genuine) {
            accepted += verdictOf(test, suggestion->levels) == Verdict::within ? 1 : 0;
        }
        EXPECT_GE(static_cast<double>(accepted), (1.0 - c.frr) * 4.0 - 1e-9) << c.frr;
    }
}

// No factor moves a stored level of 0, and no genuine test says which factor fits: each is
// told as such, never as levels of 0.
TEST(Suggestion, IsNoneWithoutAPositiveLevelOrAGenuineTest) {
    EXPECT_FALSE(suggestLevels({{10, 0}}, {0, 4}, 0.1));
    EXPECT_STREQ(noSuggestionReason({0, 4}), "a stored level is not positive");
    EXPECT_FALSE(suggestLevels({}, {10, 4}, 0.1));
    EXPECT_STREQ(noSuggestionReason({10, 4}), "no genuine tests to fit them on");
}

// Against std::sort on scores of every kind: ties, 0 and -0, infinity, and values a byte
// apart in every position of their bits; mostly distinct (the radix sort), or few distinct
// values in long runs of ties, so many that the table of counts must grow, and just too many
// for it (one distinct value in eight).
TEST(ScoreSort, OrdersAsAComparisonSortDoes) {
    const struct {
        const char* name;
        std::size_t values;
        std::size_t distinct;  // 0: every value drawn afresh
    } cases[] = {
        {"mostly distinct", 15000, 0},
        {"few distinct", 20000, 121},
        {"table grows", 8000, 900},
        {"one in eight distinct", 8000, 1001},
        {"none", 0, 0},
    };
    for (const auto& c : cases) {
        std::mt19937_64 random(7);
        std::uniform_real_distribution<double> any(0.0, 1000.0);
        std::vector<double> pool = {kInfinity, 0.0, 1.0, 0.225, 136.8, -0.0};
        while (pool.size() < c.distinct) {
            pool.push_back(any(random));
            pool.push_back(std::nextafter(pool.back(), kInfinity));
            pool.push_back(std::floor(pool.back()) / 8.0);
        }
        std::vector<double> scores;
        std::uniform_int_distribution<std::size_t> pick(0,
                                                        std::max<std::size_t>(c.distinct, 1) - 1);
        while (scores.size() < c.values) {
            scores.push_back(c.distinct == 0 ? any(random) : pool[pick(random)]);
        }
        if (c.distinct == 0 && c.values > 0) {
            scores.insert(scores.end(), pool.begin(), pool.end());
        }
        std::vector<double> expected = scores;
        std::sort(expected.begin(), expected.end());
        sortScores(scores);
        EXPECT_EQ(scores, expected) << c.name;
    }
}

// A NaN, which has no place in any order of scores, is refused wherever it stands, in a list
// that the table of counts sorts and in one that the radix sort does.
TEST(ScoreSort, RefusesANaN) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> ties(100, 1.0);
    ties.back() = nan;
    std::vector<double> distinct(100);
    std::iota(distinct.begin(), distinct.end(), 0.0);
    distinct.front() = -nan;
    for (std::vector<double> scores : {std::vector<double>{nan}, ties, distinct}) {
        EXPECT_THROW(sortScores(scores), std::invalid_argument) << scores.size();
    }
}

// Against a sort of all the lists put together: runs of ties within and across lists, empty
// lists, one list alone, infinity.
TEST(ScoreCounts, MergeAsASortOfAllTheListsWould) {
    std::mt19937_64 random(11);
    std::uniform_int_distribution<int> tick(0, 40);
    std::vector<std::vector<double>> lists(7);
    for (std::size_t i = 0; i < lists.size(); ++i) {
        for (std::size_t n = 0; n < 300 * (i % 3); ++n) {
            lists[i].push_back(tick(random) / 8.0);
        }
    }
    lists[4].push_back(kInfinity);
    lists[5].push_back(kInfinity);
    std::vector<ScoreCounts> counted;
    std::vector<double> expected;
    for (const auto& list : lists) {
        counted.push_back(countsOf(list));
        expected.insert(expected.end(), list.begin(), list.end());
    }
    std::sort(expected.begin(), expected.end());
    std::vector<const ScoreCounts*> all;
    for (const ScoreCounts& c : counted) {
        all.push_back(&c);
    }
    const ScoreCounts merged = mergeCounts(all);
    EXPECT_EQ(listOf(merged), expected);
    EXPECT_EQ(merged.distinct(), 42U);  // 0 to 5 by eighths, and infinity
    EXPECT_EQ(mergeCounts(std::span(all).subspan(1, 1)), counted[1]);
    EXPECT_TRUE(mergeCounts({}).empty());
}

// Worked by hand on -inf, -0, 0, 1, 1, 1, 2.5, inf: -0 and 0 are one score, and each count
// is of the scores at or below, or below, a threshold on a score, between two, or beyond all.
TEST(ScoreCounts, CountTheScoresAtOrBelowAThresholdAndFindEachByItsPlace) {
    const ScoreCounts counts = countsOf({1.0, kInfinity, 0.0, 2.5, -kInfinity, 1.0, -0.0, 1.0});
    EXPECT_EQ(counts.size(), 8U);
    EXPECT_EQ(std::vector<double>(counts.values().begin(), counts.values().end()),
              (std::vector<double>{-kInfinity, 0.0, 1.0, 2.5, kInfinity}));
    EXPECT_EQ(counts.countAt(1), 2U);
    const struct {
        double threshold;
        std::uint64_t atOrBelow;
        std::uint64_t below;
    } thresholds[] = {
        {-kInfinity, 1, 0}, {-1.0, 1, 1}, {0.0, 3, 1},       {0.5, 3, 3},
        {1.0, 6, 3},        {2.5, 7, 6},  {kInfinity, 8, 7},
    };
    for (const auto& t : thresholds) {
        EXPECT_EQ(counts.atOrBelow(t.threshold), t.atOrBelow) << t.threshold;
        EXPECT_EQ(counts.below(t.threshold), t.below) << t.threshold;
    }
    const std::vector<double> inOrder = listOf(counts);
    for (std::uint64_t n = 0; n < counts.size(); ++n) {
        EXPECT_EQ(counts.nth(n), inOrder[n]) << n;
    }
    EXPECT_EQ(inOrder[2], 0.0);
    EXPECT_FALSE(std::signbit(counts.values()[1]));
}

// A NaN has no place among scores, and a score below the last one held would break the order
// that every count relies on: both are refused, and nothing is added.
TEST(ScoreCounts, RefuseANaNAndAScoreOutOfOrder) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ScoreCounts counts = countsOf({1.0, 2.0});
    EXPECT_THROW(counts.append(nan, 1), std::invalid_argument);
    EXPECT_THROW(counts.append(1.5, 1), std::invalid_argument);
    EXPECT_THROW((void)ScoreCounts::ofSorted(std::vector<double>{0.5, nan}), std::invalid_argument);
    EXPECT_EQ(counts, countsOf({1.0, 2.0}));
    counts.append(2.0, 3);
    counts.append(kInfinity, 0);
    EXPECT_EQ(listOf(counts), (std::vector<double>{1.0, 2.0, 2.0, 2.0, 2.0}));
}

}  // namespace
