// Each detector's score on small training sets worked out by hand, and the documented scores
// where a denominator is zero.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "DetectorData.h"
#include "DetectorRegistry.h"
#include "ManhattanDetectors.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct ScoreCase {
    const char* situation;  // the training set and the test, in one word
    const char* detector;
    const Rows* training;
    std::vector<double> test;
    double expected;
};

void PrintTo(const ScoreCase& c, std::ostream* out) {
    *out << c.situation << " " << c.detector;
}

std::string caseName(const testing::TestParamInfo<ScoreCase>& info) {
    std::string name = std::string(info.param.situation) + "_" + info.param.detector;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

// 0 and infinity are asked for exactly; other scores to 12 significant digits.
void expectScore(const ScoreCase& c) {
    const double score = trainDetector(c.detector, entriesOf(*c.training))->score(vectorOf(c.test));
    if (c.expected == 0.0 || std::isinf(c.expected)) {
        EXPECT_EQ(score, c.expected);
    } else {
        EXPECT_NEAR(score, c.expected, 1e-12 * std::abs(c.expected));
    }
}

class WorkedScore : public testing::TestWithParam<ScoreCase> {};

TEST_P(WorkedScore, IsTheHandValue) {
    expectScore(GetParam());
}

// m = (2, 4); s = (1, sqrt 12); a = (2/3, 8/3); S = diag(1, 12). Tested at (4, 5).
const Rows kSpread{{1, 2}, {3, 2}, {2, 8}};
// m = (2, 1); S = 4/3 [[2, 1], [1, 1]], so S^-1 = 3/4 [[1, -1], [-1, 2]].
const Rows kCorrelated{{0, 0}, {2, 2}, {2, 0}, {4, 2}};
// Feature 1: ten 0s and an 11, m = 1, s = sqrt 11, and 11 lies 10 > 3 s from m, so m'_1 = 0;
// a_1 = 20/11. Feature 2: 1 to 11, m = 6, s = sqrt 11, all kept; a_2 = 30/11.
const Rows kOneOutlier{{0, 1}, {0, 2}, {0, 3}, {0, 4},  {0, 5},  {0, 6},
                       {0, 7}, {0, 8}, {0, 9}, {0, 10}, {11, 11}};
// m = (1, 1), s = (sqrt 2, sqrt 2) with n - 1 (it would be 1 with n).
const Rows kTwoEntries{{0, 0}, {2, 2}};
// The third feature is the sum of the other two: S = 4/3 [[1, 0, 1], [0, 1, 1], [1, 1, 2]] is
// singular, S+ = 1/12 [[5, -4, 1], [-4, 5, 1], [1, 1, 2]], and m = (1, 1, 2).
const Rows kSumFeature{{0, 0, 0}, {2, 0, 2}, {0, 2, 2}, {2, 2, 4}};

INSTANTIATE_TEST_SUITE_P(
    Detectors, WorkedScore,
    testing::Values(
        ScoreCase{"Spread", "euclidean", &kSpread, {4, 5}, 5.0},
        ScoreCase{"OneOutlier", "euclidean", &kOneOutlier, {2, 8}, 5.0},
        ScoreCase{"Spread", "euclidean-normed", &kSpread, {4, 5}, 5.0 / std::sqrt(41.0 * 20.0)},
        ScoreCase{"Spread", "manhattan", &kSpread, {4, 5}, 3.0},
        ScoreCase{"OneOutlier", "manhattan", &kOneOutlier, {2, 8}, 3.0},
        ScoreCase{"Spread", "manhattan-filtered", &kSpread, {4, 5}, 3.0},
        ScoreCase{"OneOutlier", "manhattan-filtered", &kOneOutlier, {2, 8}, 2.0 + 2.0},
        ScoreCase{
            "Spread", "manhattan-scaled", &kSpread, {4, 5}, 2.0 / (2.0 / 3) + 1.0 / (8.0 / 3)},
        ScoreCase{"OneOutlier", "manhattan-scaled", &kOneOutlier, {2, 8}, 11.0 / 20 + 22.0 / 30},
        ScoreCase{"Spread", "mahalanobis", &kSpread, {4, 5}, 4.0 + 1.0 / 12},
        ScoreCase{"CorrelatedAlongBoth", "mahalanobis", &kCorrelated, {3, 2}, 0.75},
        ScoreCase{"CorrelatedBetweenTwo", "mahalanobis", &kCorrelated, {2.5, 1}, 0.1875},
        ScoreCase{"SumOnItsPlane", "mahalanobis", &kSumFeature, {2, 1, 3}, 0.75},
        ScoreCase{"SumOffItsPlane", "mahalanobis", &kSumFeature, {1, 1, 3}, 2.0 / 12},
        ScoreCase{"Spread", "nn-mahalanobis", &kSpread, {4, 5}, 1.0 + 9.0 / 12},
        // Nearest to (2, 0) along S, though (2, 2) is as near in plain distance.
        ScoreCase{"CorrelatedBetweenTwo", "nn-mahalanobis", &kCorrelated, {2.5, 1}, 0.9375},
        ScoreCase{"SumOnItsPlane", "nn-mahalanobis", &kSumFeature, {2, 0.5, 2.5}, 0.1875},
        // (4 + 1/12) / (|y| |m|) = (4 + 1/12) / sqrt(41 x 20).
        ScoreCase{"Spread",
                  "mahalanobis-normed",
                  &kSpread,
                  {4, 5},
                  (4.0 + 1.0 / 12) / std::sqrt(41.0 * 20.0)},
        // W = diag(1, 1 / sqrt 12): |4 - 3| + |5 - 2| / sqrt 12 from (3, 2), the nearest.
        ScoreCase{"Spread", "manhattan-nn-whitened", &kSpread, {4, 5}, 1.0 + 3.0 / std::sqrt(12.0)},
        // a = (2/3, 8/3): from (3, 2), 1 / (2/3) + 3 / (8/3) = 2.625; (2, 8) is 3 + 1.125 off
        // and (1, 2) 4.5 + 1.125.
        ScoreCase{"Spread", "manhattan-nn-scaled", &kSpread, {4, 5}, 2.625},
        // z = (2, 1 / sqrt 12): one outlier.
        ScoreCase{"Spread", "outlier-count", &kSpread, {4, 5}, 1.0},
        // z = (2.8 / sqrt 2, 2 / sqrt 2) = (1.98, 1.41).
        ScoreCase{"TwoEntries", "outlier-count", &kTwoEntries, {3.8, 3}, 1.0}),
    caseName);

class ZeroDenominator : public testing::TestWithParam<ScoreCase> {};

TEST_P(ZeroDenominator, GivesTheDocumentedScore) {
    expectScore(GetParam());
}

// Three equal entries: a plain mean of three 0.1s is not 0.1, and would leave spreads of
// about 1e-17 to divide by.
const Rows kEqualEntries{{0.1, 0.3, 0.7}, {0.1, 0.3, 0.7}, {0.1, 0.3, 0.7}};
const Rows kTwoEqualEntries{{1, 2}, {1, 2}};
// The second feature never varies: m = (2, 5), s = (sqrt 2, 0), a = (1, 0), S = diag(2, 0).
const Rows kConstantFeature{{1, 5}, {3, 5}};
const Rows kZeroEntries{{0, 0}, {0, 0}};
const Rows kOnAnAxis{{1, 0}, {3, 0}};

// The detectors that learn by search, which rarely lands exactly on a training entry.
bool learns(std::string_view name) {
    return name == "svm" || name == "nn-standard" || name == "nn-autoassoc";
}

// At the equal entries themselves, every detector of distances scores exactly 0.
TEST(EqualEntries, EveryDistanceScoresZeroAtThem) {
    for (const std::string_view name : knownDetectorNames()) {
        if (name != kKeypadDetector && !learns(name)) {
            EXPECT_EQ(
                trainDetector(name, entriesOf(kEqualEntries))->score(vectorOf({0.1, 0.3, 0.7})),
                0.0)
                << name;
        }
    }
}

const double kEqualEntriesNorms = std::sqrt((0.04 + 0.09 + 0.81) * (0.01 + 0.09 + 0.49));

INSTANTIATE_TEST_SUITE_P(
    Detectors, ZeroDenominator,
    testing::Values(
        // Away from them, the distances to the mean are as usual; every feature is left out of
        // the scaled sum and the count, and S+ = 0.
        ScoreCase{"EqualEntriesAway", "euclidean", &kEqualEntries, {0.2, 0.3, 0.9}, 0.05},
        ScoreCase{"EqualEntriesAway",
                  "euclidean-normed",
                  &kEqualEntries,
                  {0.2, 0.3, 0.9},
                  0.05 / kEqualEntriesNorms},
        ScoreCase{"EqualEntriesAway", "manhattan", &kEqualEntries, {0.2, 0.3, 0.9}, 0.3},
        ScoreCase{"EqualEntriesAway", "manhattan-filtered", &kEqualEntries, {0.2, 0.3, 0.9}, 0.3},
        ScoreCase{"EqualEntriesAway", "manhattan-scaled", &kEqualEntries, {0.2, 0.3, 0.9}, 0.0},
        ScoreCase{"EqualEntriesAway", "mahalanobis", &kEqualEntries, {0.2, 0.3, 0.9}, 0.0},
        ScoreCase{"EqualEntriesAway", "nn-mahalanobis", &kEqualEntries, {0.2, 0.3, 0.9}, 0.0},
        ScoreCase{"EqualEntriesAway", "outlier-count", &kEqualEntries, {0.2, 0.3, 0.9}, 0.0},
        ScoreCase{"TwoEqualEntries", "manhattan-filtered", &kTwoEqualEntries, {2, 2}, 1.0},
        ScoreCase{"TwoEqualEntries", "manhattan-scaled", &kTwoEqualEntries, {2, 2}, 0.0},
        ScoreCase{"TwoEqualEntries", "outlier-count", &kTwoEqualEntries, {2, 2}, 0.0},
        ScoreCase{"TwoEqualEntries", "mahalanobis", &kTwoEqualEntries, {2, 2}, 0.0},
        ScoreCase{"TwoEqualEntries", "nn-mahalanobis", &kTwoEqualEntries, {2, 2}, 0.0},
        // Only the feature that varies counts.
        ScoreCase{"ConstantFeature", "manhattan-filtered", &kConstantFeature, {5, 6}, 3.0 + 1.0},
        ScoreCase{"ConstantFeature", "manhattan-scaled", &kConstantFeature, {5, 6}, 3.0},
        ScoreCase{"ConstantFeature", "outlier-count", &kConstantFeature, {5, 6}, 1.0},
        ScoreCase{"ConstantFeature", "mahalanobis", &kConstantFeature, {5, 6}, 9.0 / 2},
        ScoreCase{"ConstantFeature", "nn-mahalanobis", &kConstantFeature, {5, 6}, 4.0 / 2},
        // W = (1 / sqrt 2, 0): |5 - 3| / sqrt 2 from (3, 5).
        ScoreCase{
            "ConstantFeature", "manhattan-nn-whitened", &kConstantFeature, {5, 6}, std::sqrt(2.0)},
        // a = (1, 0): |5 - 3| / 1 from (3, 5), the constant feature left out.
        ScoreCase{"ConstantFeature", "manhattan-nn-scaled", &kConstantFeature, {5, 6}, 2.0},
        ScoreCase{"ZeroTest", "mahalanobis-normed", &kOnAnAxis, {0, 0}, kInfinity},
        // |y| |m| = 0: 0 at the mean, the farthest score elsewhere.
        ScoreCase{"ZeroMeanAtIt", "euclidean-normed", &kZeroEntries, {0, 0}, 0.0},
        ScoreCase{"ZeroMeanAway", "euclidean-normed", &kZeroEntries, {1, 0}, kInfinity},
        ScoreCase{"ZeroTest", "euclidean-normed", &kOnAnAxis, {0, 0}, kInfinity}),
    caseName);

// The verifier's scaled Manhattan: the mean over features, each spread drawn toward c m_j.
struct PriorCase {
    const char* situation;
    const Rows* training;
    SpreadPrior prior;
    std::vector<double> test;
    double expected;
};

void PrintTo(const PriorCase& c, std::ostream* out) {
    *out << c.situation;
}

class ScaledMeanScore : public testing::TestWithParam<PriorCase> {};

TEST_P(ScaledMeanScore, IsTheHandValue) {
    const PriorCase& c = GetParam();
    const double score =
        trainManhattanScaledMean(entriesOf(*c.training), c.prior)->score(vectorOf(c.test));
    EXPECT_NEAR(score, c.expected, 1e-12);
}

// A feature at one value below 0: its prior spread is negative, so it adds nothing.
const Rows kNegativeEqual{{-1, 1}, {-1, 3}};

INSTANTIATE_TEST_SUITE_P(
    HandWorked, ScaledMeanScore,
    testing::Values(
        // n = 3, k = 5, c = 0.15: a = ((2 + 1.5) / 8, (8 + 3) / 8) = (7/16, 11/8); at (4, 5):
        // (2 / (7/16) + 1 / (11/8)) / 2 = (32/7 + 8/11) / 2 = 204/77.
        PriorCase{"drawnToThePrior", &kSpread, {5.0, 0.15}, {4, 5}, 204.0 / 77.0},
        // k = 0 leaves the spread as scaled Manhattan's, (3 + 3/8) / 2.
        PriorCase{"noPrior", &kSpread, {0.0, 0.15}, {4, 5}, 27.0 / 16.0},
        // Feature 2: m = 2, a = (2 * 1 + 5 * 0.15 * 2) / 7 = 0.5; at 3, 1 / 0.5 over 2 features.
        PriorCase{"negativeMeanLeftOut", &kNegativeEqual, {5.0, 0.15}, {-4, 3}, 1.0}),
    [](const testing::TestParamInfo<PriorCase>& info) { return info.param.situation; });

// Scaled by a power of two c, every feature and the test: each score is the unscaled one times
// c^p, p being its unit's power (2 for a squared distance, 1 for a sum of distances, 0 for a
// ratio or a count). c = 2^-1000 puts the values near 1e-300 beside the 0s, where plain squares
// underflow to 0; c = 2^490 near the largest features a detector takes (kLargestFeature).
struct ScaledCase {
    const char* detector;
    int power;
};

void PrintTo(const ScaledCase& c, std::ostream* out) {
    *out << c.detector;
}

class ScaledValues : public testing::TestWithParam<ScaledCase> {};

TEST_P(ScaledValues, ScaleTheScoreByTheirUnit) {
    const ScaledCase& c = GetParam();
    const std::vector<std::pair<const Rows*, std::vector<double>>> sets{
        {&kSpread, {4, 5}}, {&kOneOutlier, {2, 8}}, {&kSumFeature, {1, 1, 3}}};
    for (const auto& [training, test] : sets) {
        const TrainingEntries entries = entriesOf(*training);
        const Eigen::VectorXd y = vectorOf(test);
        const double unscaled = trainDetector(c.detector, entries)->score(y);
        for (const int exponent : {-1000, 490}) {
            const double scale = std::ldexp(1.0, exponent);
            const double score = trainDetector(c.detector, entries * scale)->score(y * scale);
            const double expected = std::ldexp(unscaled, c.power * exponent);
            EXPECT_NEAR(score, expected, 1e-9 * expected)
                << "2^" << exponent << ", " << training->size() << " entries";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Detectors, ScaledValues,
    testing::Values(ScaledCase{"euclidean", 2}, ScaledCase{"euclidean-normed", 0},
                    ScaledCase{"manhattan", 1}, ScaledCase{"manhattan-filtered", 1},
                    ScaledCase{"manhattan-scaled", 0}, ScaledCase{"mahalanobis", 0},
                    ScaledCase{"nn-mahalanobis", 0}, ScaledCase{"outlier-count", 0},
                    ScaledCase{"manhattan-nn-whitened", 0}, ScaledCase{"manhattan-nn-scaled", 0}),
    [](const testing::TestParamInfo<ScaledCase>& info) {
        std::string name = info.param.detector;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

// Values of 1e-310, below the smallest normal double, beside 0s: no detector's score is NaN,
// and the farthest test scores no less than the nearest, but for nn-standard, which scores
// slower typing as more genuine (test_learned_detectors.cpp).
TEST(SubnormalValues, GiveNoNaN) {
    const Rows training{{0, 1e-310}, {1e-310, 0}, {0, 0}, {3e-310, 1e-300}};
    for (const std::string_view name : knownDetectorNames()) {
        if (name == kKeypadDetector) {
            continue;
        }
        const auto model = trainDetector(name, entriesOf(training));
        const double near = model->score(vectorOf({1e-310, 1e-310}));
        const double far = model->score(vectorOf({1, 1}));
        EXPECT_FALSE(std::isnan(near)) << name;
        if (name != "nn-standard") {
            EXPECT_GE(far, near) << name;
        }
    }
}

}  // namespace
