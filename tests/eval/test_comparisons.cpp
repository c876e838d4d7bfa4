// The paired comparisons of detectors: the signed-rank test against cases worked by hand and
// published tables, Bonferroni's correction, the groups, and the paired bootstrap.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ComparisonReport.h"
#include "DetectorComparisons.h"
#include "EvalFixtures.h"
#include "PairedBootstrap.h"
#include "RuleOfThree.h"
#include "SignedRank.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct SignedRankCase {
    const char* name;
    std::vector<double> a;
    std::vector<double> b;
    double statistic;
    std::size_t pairs;
    bool exact;
    double p;
};

void PrintTo(const SignedRankCase& c, std::ostream* out) {
    *out << c.name;
}

class SignedRank : public testing::TestWithParam<SignedRankCase> {};

TEST_P(SignedRank, GivesTheStatisticAndItsTwoSidedP) {
    const SignedRankCase& c = GetParam();
    const SignedRankTest test = signedRankTest(c.a, c.b);
    EXPECT_EQ(test.statistic, c.statistic);
    EXPECT_EQ(test.pairs, c.pairs);
    EXPECT_EQ(test.exact, c.exact);
    EXPECT_NEAR(test.p, c.p, 1e-10);
}

const std::vector<double> kZeros(10, 0.0);

// The differences are a - b. Exact p: the tables of the signed-rank statistic give
// P(V <= 8) = 25/1024 for n = 10 (its two-sided 5 % critical value is 8) and P(V = 0) = 1/64
// for n = 6; doubled for two sides. Normal p, worked by hand:
// - d = 1, 2, 2, -3, 4, 0: the 0 is dropped; ranks 1, 2.5, 2.5, 4, 5; V = 11; sigma^2 =
//   5 6 11 / 24 - (2^3 - 2) / 48 = 13.625; z = (11 - 7.5 - 0.5) / sqrt(13.625) = 0.812743,
//   p = 2 (1 - Phi(z)) = 0.416366 (R's wilcox.test gives V = 11, p = 0.4164).
// - d = -1, -1, -2, 3, -4, -4: ranks 1.5, 1.5, 3, 4, 5.5, 5.5; V = 4; sigma^2 = 6 7 13 / 24 -
//   12 / 48 = 22.5; z = (4 - 10.5 + 0.5) / sqrt(22.5) = -1.264911, p = 0.205903.
// - d = 1 to 5 and a 0: no tie, yet the zero forces the normal: V = 15, sigma^2 = 13.75,
//   z = 7 / sqrt(13.75), p = 0.059058.
// - d = +-1 to +-51, even ones positive: V = 2 + 4 + ... + 50 = 650, mean 663, sigma^2 =
//   51 52 103 / 24 = 11381.5, z = -12.5 / sqrt(11381.5), p = 0.906727.
std::vector<double> alternating51() {
    std::vector<double> d;
    for (int i = 1; i <= 51; ++i) {
        d.push_back(i % 2 == 0 ? i : -i);
    }
    return d;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SignedRank,
    testing::Values(
        SignedRankCase{"TenPairsAtTheTablesCriticalValue",
                       {1, -2, 3, 4, -5, -6, -7, -8, -9, -10},
                       kZeros,
                       8,
                       10,
                       true,
                       50.0 / 1024},
        SignedRankCase{
            "SixPairsAllNegative", {-1, -2, -3, -4, -5, -6}, kZeros, 0, 6, true, 2.0 / 64},
        SignedRankCase{"EightPairsAllPositiveTakeTheUpperTail",
                       {1, 2, 3, 4, 5, 6, 7, 8},
                       kZeros,
                       36,
                       8,
                       true,
                       2.0 / 256},
        SignedRankCase{"OnePairCannotDiffer", {0.3}, {0.1}, 1, 1, true, 1.0},
        SignedRankCase{"TiesAndAZeroAboveTheMean",
                       {1, 2, 2, -3, 4, 0},
                       kZeros,
                       11,
                       5,
                       false,
                       0.4163656779081655},
        SignedRankCase{
            "TiesBelowTheMean", {-1, -1, -2, 3, -4, -4}, kZeros, 4, 6, false, 0.20590321073206833},
        SignedRankCase{"AZeroAloneTakesTheNormal",
                       {1, 2, 3, 4, 5, 0},
                       kZeros,
                       15,
                       5,
                       false,
                       0.05905822909053682},
        SignedRankCase{"BeyondFiftyPairsTheNormal", alternating51(), std::vector<double>(51, 0.0),
                       650, 51, false, 0.9067266583852887},
        SignedRankCase{"ASubjectWithoutTheRateIsLeftOut",
                       {0.2, 0.3, kNaN, 0.4, 0.5, 0.6, 0.7},
                       {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1},
                       21,
                       6,
                       true,
                       2.0 / 64},
        SignedRankCase{"NoDifferenceLeft", {0.1, 0.2}, {0.1, 0.2}, 0, 0, false, 1.0}));

// Figures that carry only what the comparisons read.
DetectorFigures figures(const std::string& name, const std::vector<double>& eers,
                        const std::vector<double>& zeroMiss) {
    DetectorFigures d{};
    d.name = name;
    d.subjectEers = eers;
    d.subjectZeroMissFars = zeroMiss;
    d.eer = spreadOf(eers);
    d.zeroMissFar = spreadOf(zeroMiss);
    return d;
}

// Three detectors over ten subjects: b is worse than a on every subject (V = 0, p = 2/1024),
// c against a is the tables' case above (p = 50/1024); their zero-miss rates are all alike.
TEST(DetectorComparisons, AreCorrectedForEveryPairAndEachRateApart) {
    std::vector<double> a(10, 0.1), b, c;
    const double toC[] = {1, -2, 3, 4, -5, -6, -7, -8, -9, -10};
    for (int i = 0; i < 10; ++i) {
        b.push_back(0.1 + 0.01 * (i + 1));
        c.push_back(0.1 - 0.001 * toC[i]);
    }
    const std::vector<double> same(10, 0.5);
    const std::vector<DetectorFigures> detectors = {figures("a", a, same), figures("b", b, same),
                                                    figures("c", c, same)};
    const std::vector<Comparison> comparisons = compareDetectors(detectors, {0, 1, 1, 0.95});
    ASSERT_EQ(comparisons.size(), 6u);
    const Comparison& ab = comparisons[0];
    EXPECT_EQ(ab.rate, ComparedRate::eer);
    EXPECT_EQ(ab.a, 0u);
    EXPECT_EQ(ab.b, 1u);
    EXPECT_DOUBLE_EQ(ab.test.p, 2.0 / 1024);
    EXPECT_DOUBLE_EQ(ab.pAdjusted, 3 * 2.0 / 1024);
    EXPECT_TRUE(ab.differ);
    EXPECT_NEAR(ab.difference.mean, -0.055, 1e-12);
    EXPECT_TRUE(std::isnan(ab.difference.interval.lo));  // no resamples asked for
    const Comparison& ac = comparisons[1];
    EXPECT_EQ(ac.b, 2u);
    EXPECT_DOUBLE_EQ(ac.test.p, 50.0 / 1024);
    EXPECT_DOUBLE_EQ(ac.pAdjusted, 150.0 / 1024);
    EXPECT_FALSE(ac.differ);  // below 0.05 alone, not after the correction
    for (std::size_t i = 3; i < 6; ++i) {
        EXPECT_EQ(comparisons[i].rate, ComparedRate::zeroMissFar);
        EXPECT_EQ(comparisons[i].test.p, 1.0);
        EXPECT_FALSE(comparisons[i].differ);
    }

    // The table marks a and b, and groups by rising mean: a 0.1000, c 0.1039, b 0.1550, b
    // worse than c on every subject too (c - b = -0.011, -0.018, ...).
    const std::string table = comparisonsTable(detectors, comparisons);
    for (const char* line :
         {"\nPaired comparisons: Wilcoxon signed-rank tests, Bonferroni over 3 pairs\n",
          "\na                   b                         0  10   0.0020   0.0059*  -0.0550\n",
          "\na                   c                         8  10   0.0488   0.1465   -0.0039\n",
          "\nEER        a 0.1000, c 0.1039\n", "\nEER        b 0.1550\n",
          "\nzero-miss  a 0.5000, b 0.5000, c 0.5000\n"}) {
        EXPECT_NE(table.find(line), std::string::npos) << line << table;
    }
    const Json json = comparisonsJson(detectors, comparisons);
    EXPECT_EQ(json.at("comparisons").at(0), (Json{{"a", "a"},
                                                  {"b", "b"},
                                                  {"rate", "eer"},
                                                  {"statistic", 0.0},
                                                  {"pairs", 10},
                                                  {"exact", true},
                                                  {"p", 2.0 / 1024},
                                                  {"p_adjusted", 6.0 / 1024},
                                                  {"differ", true},
                                                  {"mean_difference", ab.difference.mean},
                                                  {"ci", Json{nullptr, nullptr}}}));
    EXPECT_EQ(json.at("comparison_groups"),
              (Json{{"alpha", 0.05},
                    {"eer", Json::array({Json::array({"a", "c"}), Json::array({"b"})})},
                    {"zero_miss_far", Json::array({Json::array({"a", "b", "c"})})}}));
}

struct GroupsCase {
    const char* name;
    std::vector<std::pair<std::size_t, std::size_t>> differing;
    std::vector<std::vector<std::string>> groups;
};

void PrintTo(const GroupsCase& c, std::ostream* out) {
    *out << c.name;
}

class Groups : public testing::TestWithParam<GroupsCase> {};

// d, a, c, b, e in the list, whose EER means rise as a, b, c, d; e has none.
TEST_P(Groups, AreTheLongestRunsOfDetectorsOfWhichNoTwoDiffer) {
    const GroupsCase& c = GetParam();
    const std::vector<DetectorFigures> detectors = {
        figures("d", {0.4}, {0.4}), figures("a", {0.1}, {0.1}), figures("c", {0.3}, {0.3}),
        figures("b", {0.2}, {0.2}), figures("e", {kNaN}, {kNaN})};
    std::vector<Comparison> comparisons;
    for (const auto& [x, y] : c.differing) {
        comparisons.push_back({x, y, ComparedRate::eer, {}, 0.0, true, {}});
        // The other rate's differences are not this one's.
        comparisons.push_back({x, y, ComparedRate::zeroMissFar, {}, 1.0, false, {}});
    }
    std::vector<std::vector<std::string>> named;
    for (const auto& group : groupsOf(detectors, comparisons, ComparedRate::eer)) {
        named.emplace_back();
        for (const std::size_t i : group) {
            named.back().push_back(detectors[i].name);
        }
    }
    EXPECT_EQ(named, c.groups);
}

INSTANTIATE_TEST_SUITE_P(Cases, Groups,
                         testing::Values(GroupsCase{"NoneDiffer", {}, {{"a", "b", "c", "d"}}},
                                         GroupsCase{"OverlappingRuns",
                                                    {{1, 2}, {1, 0}, {3, 0}},  // a-c, a-d, b-d
                                                    {{"a", "b"}, {"b", "c"}, {"c", "d"}}},
                                         GroupsCase{
                                             "AllDiffer",
                                             {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}},
                                             {{"a"}, {"b"}, {"c"}, {"d"}}},
                                         GroupsCase{"ARunInsideAnotherIsNotCounted",
                                                    {{1, 0}},  // a-d only
                                                    {{"a", "b", "c"}, {"b", "c", "d"}}}));

// Both detectors are resampled together: a constant gap has no spread however the subjects
// vary, and against a detector of zeros the interval is the other's own bootstrap interval.
TEST(PairedBootstrap, ResamplesBothDetectorsTogether) {
    const BootstrapOptions options{500, 7, 1, 0.95};
    const std::vector<double> a = {0.05, 0.30, 0.10, 0.45, 0.20, kNaN};
    std::vector<double> b;
    for (const double v : a) {
        b.push_back(v + 0.05);
    }
    const MeanDifference gap = pairedMeanDifference(a, b, options);
    EXPECT_NEAR(gap.mean, -0.05, 1e-12);
    EXPECT_NEAR(gap.interval.lo, -0.05, 1e-12);
    EXPECT_NEAR(gap.interval.hi, -0.05, 1e-12);

    // Subject i: genuine scores 0 to 9, impostor scores from i + 2 up, for EERs that differ.
    DetectorRun run{"x", {}};
    for (int i = 0; i < 6; ++i) {
        std::vector<double> genuine;
        std::vector<double> impostor;
        for (int k = 0; k < 10; ++k) {
            genuine.push_back(k);
            impostor.push_back(i + 2 + k);
        }
        run.subjects.push_back({{}, countsOf(genuine), countsOf(impostor)});
    }
    const DetectorFigures x = detectorFigures(run, options);
    const MeanDifference own =
        pairedMeanDifference(x.subjectEers, std::vector<double>(6, 0.0), options);
    EXPECT_DOUBLE_EQ(own.mean, x.eer.mean);
    EXPECT_DOUBLE_EQ(own.interval.lo, x.intervals.eerMean.lo);
    EXPECT_DOUBLE_EQ(own.interval.hi, x.intervals.eerMean.hi);
    EXPECT_LT(own.interval.lo, own.interval.hi);

    const MeanDifference none = pairedMeanDifference({{kNaN, 0.1}}, {{0.1, kNaN}}, options);
    EXPECT_TRUE(std::isnan(none.mean));
    EXPECT_TRUE(std::isnan(none.interval.lo));
}

struct RuleOfThreeCase {
    const char* name;
    double rate;
    std::size_t tests;
    std::optional<double> bound;
};

void PrintTo(const RuleOfThreeCase& c, std::ostream* out) {
    *out << c.name;
}

class RuleOfThree : public testing::TestWithParam<RuleOfThreeCase> {};

TEST_P(RuleOfThree, BoundsOnlyARateWithNoError) {
    const RuleOfThreeCase& c = GetParam();
    EXPECT_EQ(ruleOfThreeBound(c.rate, c.tests), c.bound);
}

INSTANTIATE_TEST_SUITE_P(Cases, RuleOfThree,
                         testing::Values(RuleOfThreeCase{"NoErrorIn300", 0.0, 300, 0.01},
                                         RuleOfThreeCase{"AnError", 1.0 / 300, 300, std::nullopt},
                                         RuleOfThreeCase{"NoTest", kNaN, 0, std::nullopt},
                                         RuleOfThreeCase{"TwoTestsAtMostOne", 0.0, 2, 1.0}));

}  // namespace
