#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "EvalFixtures.h"
#include "Roc.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct RocCase {
    const char* name;
    std::vector<double> genuine;
    std::vector<double> impostor;
    std::vector<RocPoint> roc;
    std::optional<EqualError> eer;
};

void PrintTo(const RocCase& c, std::ostream* out) {
    *out << c.name;
}

// NaN stands for a rate over no tests and matches only NaN.
bool sameRate(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

class Roc : public testing::TestWithParam<RocCase> {};

TEST_P(Roc, HasAPointAtEveryThresholdAndTheBenchmarksEqualErrorRate) {
    const RocCase& c = GetParam();
    // Given in any order; the interface takes them counted.
    const ScoreCounts genuine = countsOf(c.genuine);
    const ScoreCounts impostor = countsOf(c.impostor);

    const std::vector<RocPoint> roc = rocOf(genuine, impostor);
    ASSERT_EQ(roc.size(), c.roc.size());
    for (std::size_t i = 0; i < roc.size(); ++i) {
        EXPECT_EQ(roc[i].threshold, c.roc[i].threshold) << "point " << i;
        EXPECT_TRUE(sameRate(roc[i].far, c.roc[i].far))
            << "point " << i << ": FAR " << roc[i].far << ", not " << c.roc[i].far;
        EXPECT_TRUE(sameRate(roc[i].frr, c.roc[i].frr))
            << "point " << i << ": FRR " << roc[i].frr << ", not " << c.roc[i].frr;
    }

    const std::optional<EqualError> eer = equalErrorRate(genuine, impostor);
    ASSERT_EQ(eer.has_value(), c.eer.has_value());
    if (eer) {
        EXPECT_DOUBLE_EQ(eer->rate, c.eer->rate);
        EXPECT_EQ(eer->k, c.eer->k);
    }
}

// Each worked by hand from the rule: the last point where FRR - FAR >= 0, the next point,
// and where the segment between them meets FAR = FRR.
const RocCase kRocCases[] = {
    // The README's example. At 0.5 FRR - FAR is 0.5, at 1 (a genuine and an impostor score
    // tied) -0.25: two thirds of the way along, FAR 0.25 + (2/3) 0.25 = 5/12.
    {"WorkedExample",
     {3.0, 1.0, 0.5, 1.0},
     {kInf, 0.25, 4.0, 1.0},
     {{-kInf, 0.0, 1.0},
      {0.25, 0.25, 1.0},
      {0.5, 0.25, 0.75},
      {1.0, 0.5, 0.25},
      {3.0, 0.5, 0.0},
      {4.0, 0.75, 0.0},
      {kInf, 1.0, 0.0}},
     EqualError{5.0 / 12.0, 1.0}},
    // Only FAR moves between 1.2 and 2: a third of the way along a level segment at 1/3.
    {"CrossingInsideALevelSegment",
     {0.5, 1.2, 3.0},
     {0.9, 2.0, 4.0, kInf},
     {{-kInf, 0.0, 1.0},
      {0.5, 0.0, 2.0 / 3.0},
      {0.9, 0.25, 2.0 / 3.0},
      {1.2, 0.25, 1.0 / 3.0},
      {2.0, 0.5, 1.0 / 3.0},
      {3.0, 0.5, 0.0},
      {4.0, 0.75, 0.0},
      {kInf, 1.0, 0.0}},
     EqualError{1.0 / 3.0, 2.0}},
    // FAR = FRR exactly at 1.2: that point is the last with FRR - FAR >= 0, so the rate is
    // its own and k is the next threshold.
    {"CrossingOnAPoint",
     {0.5, 0.8, 1.2, 3.0},
     {0.9, 2.0, 4.0, kInf},
     {{-kInf, 0.0, 1.0},
      {0.5, 0.0, 0.75},
      {0.8, 0.0, 0.5},
      {0.9, 0.25, 0.5},
      {1.2, 0.25, 0.25},
      {2.0, 0.5, 0.25},
      {3.0, 0.5, 0.0},
      {4.0, 0.75, 0.0},
      {kInf, 1.0, 0.0}},
     EqualError{0.25, 2.0}},
    // Tied scores make one point; a genuine and an impostor score tied move both rates at once.
    {"TiesMakeOnePoint",
     {2.0, 2.0, 2.0, 2.0},
     {2.0, 2.0},
     {{-kInf, 0.0, 1.0}, {2.0, 1.0, 0.0}},
     EqualError{0.5, 2.0}},
    // The separable case of two subjects: every genuine score below every impostor score.
    {"Separable",
     {136.8, 136.8},
     {884.7, 607.5, 700.0},
     {{-kInf, 0.0, 1.0},
      {136.8, 0.0, 0.0},
      {607.5, 1.0 / 3.0, 0.0},
      {700.0, 2.0 / 3.0, 0.0},
      {884.7, 1.0, 0.0}},
     EqualError{0.0, 607.5}},
    // Impostors that a level of 0 never admits: the last threshold is infinity itself.
    {"InfiniteImpostorScores",
     {1.0, 2.0},
     {kInf, kInf},
     {{-kInf, 0.0, 1.0}, {1.0, 0.0, 0.5}, {2.0, 0.0, 0.0}, {kInf, 1.0, 0.0}},
     EqualError{0.0, kInf}},
    {"EveryScoreInfinite",
     {kInf},
     {kInf, kInf},
     {{-kInf, 0.0, 1.0}, {kInf, 1.0, 0.0}},
     EqualError{0.5, kInf}},
    // Impostors closer than the subject itself: no threshold is any good.
    {"EveryImpostorCloser",
     {5.0, 6.0},
     {1.0, 2.0},
     {{-kInf, 0.0, 1.0}, {1.0, 0.5, 1.0}, {2.0, 1.0, 1.0}, {5.0, 1.0, 0.5}, {6.0, 1.0, 0.0}},
     EqualError{1.0, 5.0}},
    {"NoImpostorTests",
     {1.0, 3.0},
     {},
     {{-kInf, kNaN, 1.0}, {1.0, kNaN, 0.5}, {3.0, kNaN, 0.0}},
     std::nullopt},
    {"NoGenuineTests", {}, {2.0}, {{-kInf, 0.0, kNaN}, {2.0, 1.0, kNaN}}, std::nullopt},
    {"NoTestsAtAll", {}, {}, {{-kInf, kNaN, kNaN}}, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Scores, Roc, testing::ValuesIn(kRocCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
