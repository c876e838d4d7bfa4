#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "EvalFixtures.h"
#include "OperatingPoints.h"
#include "Roc.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// NaN stands for a measure over no tests and matches only NaN.
void expectSame(double actual, double expected, const char* what) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << what << " is " << actual << ", not NaN";
    } else {
        EXPECT_DOUBLE_EQ(actual, expected) << what;
    }
}

// The README's worked example; its ROC, point by point (threshold: FAR, FRR):
// -inf: 0, 1 | 0.25: 1/4, 1 | 0.5: 1/4, 3/4 | 1: 1/2, 1/4 | 3: 1/2, 0 | 4: 3/4, 0 | inf: 1, 0.
const std::vector<double> kGenuine{0.5, 1.0, 1.0, 3.0};
const std::vector<double> kImpostor{0.25, 1.0, 4.0, kInf};

struct TargetCase {
    const char* name;
    std::vector<double> genuine;
    std::vector<double> impostor;
    double target;
    double frrAtFar;
    double farAtFrr;
};

void PrintTo(const TargetCase& c, std::ostream* out) {
    *out << c.name;
}

class AtTarget : public testing::TestWithParam<TargetCase> {};

TEST_P(AtTarget, ReadsTheOtherRateAtTheExtremeThresholdWithinTheTarget) {
    const TargetCase& c = GetParam();
    const ScoreCounts genuine = countsOf(c.genuine);
    const ScoreCounts impostor = countsOf(c.impostor);
    expectSame(frrAtFar(genuine, impostor, c.target), c.frrAtFar, "FRR at FAR");
    expectSame(farAtFrr(genuine, impostor, c.target), c.farAtFrr, "FAR at FRR");
}

// Worked by hand: for FRR at FAR, the largest threshold with FAR <= target; for FAR at FRR,
// the smallest threshold with FRR <= target.
const TargetCase kTargetCases[] = {
    // FAR 0 holds only at minus infinity (FRR 1); FRR 0 first at 3 (FAR 1/2).
    {"ExampleAtZero", kGenuine, kImpostor, 0.0, 1.0, 0.5},
    // Just below a quarter, no test more may be counted than at zero.
    {"ExampleBelowAQuarter", kGenuine, kImpostor, 0.24, 1.0, 0.5},
    // FAR 1/4 holds up to 0.5 (FRR 3/4); FRR 1/4 first at 1 (FAR 1/2).
    {"ExampleAtAQuarter", kGenuine, kImpostor, 0.25, 0.75, 0.5},
    {"ExampleAboveAQuarter", kGenuine, kImpostor, 0.26, 0.75, 0.5},
    // FAR 1/2 holds up to 3 (FRR 0); FRR 1/2 first at 1, where the genuine pair is accepted.
    {"ExampleAtAHalf", kGenuine, kImpostor, 0.5, 0.0, 0.5},
    // FRR 3/4 first at 0.5 (FAR 1/4).
    {"ExampleAtThreeQuarters", kGenuine, kImpostor, 0.75, 0.0, 0.25},
    // Every threshold qualifies: the highest (FRR 0), and minus infinity (FAR 0).
    {"ExampleAtOne", kGenuine, kImpostor, 1.0, 0.0, 0.0},
    // A genuine score tied with an impostor score goes with it: at FAR 0 the genuine 2 is
    // refused with the impostor 2 (FRR 2/3); FRR 0 needs 3, which accepts that impostor (1/2).
    {"GenuineTiedWithTheFirstImpostor", {1.0, 2.0, 3.0}, {2.0, 5.0}, 0.0, 2.0 / 3.0, 0.5},
    // All tied, so the only thresholds are minus infinity and 2: FAR 1/2 holds only at the
    // first (FRR 1), FRR 1/2 only at the second (FAR 1).
    {"AllTied", {2.0, 2.0, 2.0, 2.0}, {2.0, 2.0}, 0.5, 1.0, 1.0},
    // Infinite scores are thresholds like any other: FAR 0 holds up to 1 (the genuine
    // infinity refused), FRR 0 only at infinity (both impostors accepted).
    {"InfiniteScores", {1.0, kInf}, {2.0, kInf}, 0.0, 0.5, 1.0},
    // 29 of 100 is 0.29, though 0.29 x 100 is 28.999999999999996: FAR 0.29 holds up to 29.5.
    {"RateEqualToATargetThatRoundsDown",
     {29.5},
     [] {
         std::vector<double> scores;
         for (int i = 1; i <= 100; ++i) {
             scores.push_back(i);
         }
         return scores;
     }(),
     0.29,
     0.0,
     0.29},
    {"NoImpostorTests", {1.0}, {}, 0.5, kNaN, kNaN},
    {"NoGenuineTests", {}, {1.0}, 0.5, kNaN, kNaN},
    {"NoTestsAtAll", {}, {}, 0.5, kNaN, kNaN},
};

INSTANTIATE_TEST_SUITE_P(Scores, AtTarget, testing::ValuesIn(kTargetCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct PointsCase {
    const char* name;
    std::vector<double> genuine;
    std::vector<double> impostor;
    OperatingPoints points;
};

void PrintTo(const PointsCase& c, std::ostream* out) {
    *out << c.name;
}

class Points : public testing::TestWithParam<PointsCase> {};

TEST_P(Points, AreTheRatesAtTheFixedTargetsTheAreaAndTheEqualErrorRate) {
    const PointsCase& c = GetParam();
    const OperatingPoints p = operatingPointsOf(countsOf(c.genuine), countsOf(c.impostor));
    expectSame(p.eer, c.points.eer, "EER");
    expectSame(p.eerK, c.points.eerK, "eer_k");
    expectSame(p.frrAtFar1pct, c.points.frrAtFar1pct, "FRR at FAR 1 %");
    expectSame(p.frrAtFar01pct, c.points.frrAtFar01pct, "FRR at FAR 0.1 %");
    expectSame(p.farAtFrr5pct, c.points.farAtFrr5pct, "FAR at FRR 5 %");
    expectSame(p.farAtFrr10pct, c.points.farAtFrr10pct, "FAR at FRR 10 %");
    expectSame(p.zeroFar, c.points.zeroFar, "zero-FAR");
    expectSame(p.zeroFrr, c.points.zeroFrr, "zero-FRR");
    expectSame(p.auc, c.points.auc, "AUC");
}

// Impostor scores 1, 2, ..., 200, and 20 genuine scores among them.
std::vector<double> oneToTwoHundred() {
    std::vector<double> scores;
    for (int i = 1; i <= 200; ++i) {
        scores.push_back(i);
    }
    return scores;
}
const std::vector<double> kTwentyGenuine{0.5,  0.5,  0.5,   0.5,   0.5,   0.5,  0.5,
                                         0.5,  0.5,  0.5,   1.5,   2.5,   2.5,  3.0,
                                         10.0, 10.0, 100.0, 150.0, 250.0, 300.0};

const PointsCase kPointsCases[] = {
    // AUC: 0.5 is below 3 impostors, each 1 below 2 and tied with 1, 3 below 2: 10 of 16.
    {"WorkedExample",
     kGenuine,
     kImpostor,
     {5.0 / 12.0, 1.0, 1.0, 1.0, 0.5, 0.5, 1.0, 0.5, 10.0 / 16.0}},
    // FAR 1 % allows 2 impostors: up to just below 3, where 7 genuine scores (3 included)
    // are refused. FAR 0.1 % allows none: the 10 scores of 1 and above are refused. FRR 5 %
    // allows 1 refusal, so 250 must be accepted (FAR 1); FRR 10 % allows 2, so 150 (FAR 3/4).
    // EER: from 10 to 100 FRR stays 4/20 while FAR climbs by 1/200; equal at 40, next 41.
    // AUC: (10 x 200 + 199 + 2 x 198 + 197.5 + 2 x 190.5 + 100.5 + 50.5) / 4000.
    {"TwoHundredImpostors",
     kTwentyGenuine,
     oneToTwoHundred(),
     {0.2, 41.0, 0.35, 0.5, 1.0, 0.75, 0.5, 1.0, 3324.5 / 4000.0}},
    {"Separable",
     {136.8, 136.8},
     {884.7, 607.5, 700.0},
     {0.0, 607.5, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0}},
    {"EveryImpostorCloser", {5.0, 6.0}, {1.0, 2.0}, {1.0, 5.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.0}},
    {"AllTied", {2.0, 2.0, 2.0, 2.0}, {2.0, 2.0}, {0.5, 2.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.5}},
    {"NoImpostorTests", {1.0}, {}, {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN}},
    {"NoGenuineTests", {}, {1.0}, {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN}},
};

INSTANTIATE_TEST_SUITE_P(Scores, Points, testing::ValuesIn(kPointsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The rules read literally off every point of the ROC, against the binary searches, on
// random scores with many ties and infinities.
TEST(OperatingPointsOnRandomScores, AgreeWithAWalkOverEveryRocPoint) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> value(0, 12);
    std::uniform_int_distribution<int> size(1, 30);
    for (int round = 0; round < 200; ++round) {
        std::vector<double> genuineScores(static_cast<std::size_t>(size(random)));
        std::vector<double> impostorScores(static_cast<std::size_t>(size(random)));
        for (auto* list : {&genuineScores, &impostorScores}) {
            for (double& s : *list) {
                const int v = value(random);
                s = v == 12 ? kInf : v / 2.0;
            }
        }
        const ScoreCounts genuine = countsOf(genuineScores);
        const ScoreCounts impostor = countsOf(impostorScores);
        const std::vector<RocPoint> roc = rocOf(genuine, impostor);
        for (const double target : {0.0, 0.01, 0.1, 0.25, 1.0 / 3.0, 0.5, 0.9, 1.0}) {
            double frr = kNaN;  // at the last point within the target
            for (const RocPoint& p : roc) {
                if (p.far <= target) {
                    frr = p.frr;
                }
            }
            double far = kNaN;  // at the first point within the target
            for (auto p = roc.rbegin(); p != roc.rend(); ++p) {
                if (p->frr <= target) {
                    far = p->far;
                }
            }
            EXPECT_EQ(frrAtFar(genuine, impostor, target), frr) << "round " << round;
            EXPECT_EQ(farAtFrr(genuine, impostor, target), far) << "round " << round;
        }
        // The trapezoids under 1 - FRR against FAR.
        double area = 0.0;
        for (std::size_t i = 1; i < roc.size(); ++i) {
            area += (roc[i].far - roc[i - 1].far) * (2.0 - roc[i].frr - roc[i - 1].frr) / 2.0;
        }
        EXPECT_NEAR(areaUnderCurve(genuine, impostor), area, 1e-12) << "round " << round;
    }
}

}  // namespace
