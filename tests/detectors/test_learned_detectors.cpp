// The detectors with random parts and learnt models (svm, k-means, the two networks): cases
// worked by hand, training sets that leave nothing to learn, and the seed.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DetectorData.h"
#include "DetectorRegistry.h"

namespace {

double scoreOf(const char* detector, const Rows& training, const std::vector<double>& test,
               std::uint64_t seed = 1) {
    return trainDetector(detector, entriesOf(training), seed)->score(vectorOf(test));
}

// Twenty entries of one feature, 0 and 2 by turns: m = 1, s = sqrt(20/19), so the two values
// stand at z = -+1/s, 2/s apart, 4 x 19/20 = 3.8 squared. Every pair drawn that is not 0 apart
// is 3.8 apart, so sigma = (1/3.8 + 1/3.8) / 2 = 1/3.8 and k(A, B) = exp(-1). libsvm starts
// with the first nu n = 10 alphas at 1, 5 on each value: already optimal, each alpha at a bound,
// and rho = sum_j alpha_j k(x_i, x_j) = 5 + 5 exp(-1) for every i.
Rows alternating() {
    Rows rows;
    for (int i = 0; i < 20; ++i) {
        rows.push_back({i % 2 == 0 ? 0.0 : 2.0});
    }
    return rows;
}

// The score is rho - 5 k(A, y) - 5 k(B, y), k = exp(-(z_y - z_x)^2 / 3.8): y = 1 lies 1/s from
// both, (1/s)^2 / 3.8 = 0.25; y = 3 lies 3/s from A and 1/s from B, 2.25 and 0.25. libsvm's
// solution lies within its stopping tolerance of this one: 5e-8 here.
TEST(Svm, ScoresAsWorkedByHand) {
    const double rho = 5.0 + 5.0 * std::exp(-1.0);
    EXPECT_NEAR(scoreOf("svm", alternating(), {1}), rho - 10.0 * std::exp(-0.25)

                                                        ,
                1e-6);
    EXPECT_NEAR(scoreOf("svm", alternating(), {3}),
                rho - 5.0 * std::exp(-2.25) - 5.0 * std::exp(-0.25), 1e-6);
    EXPECT_NEAR(scoreOf("svm", alternating(), {0}), 0.0, 1e-6);
}

// Three clusters far apart, centres (0, 0.5), (10, 0.5) and (0, 20.5); the first is nearest
// to (3, 0.5), at 3.
const Rows kThreeClusters{{0, 0}, {10, 0}, {0, 20}, {0, 1}, {10, 1}, {0, 21}};

TEST(KMeans, ScoresTheDistanceToTheNearestCentre) {
    for (const std::uint64_t seed : {1U, 2U, 3U}) {
        EXPECT_NEAR(scoreOf("k-means", kThreeClusters, {3, 0.5}, seed), 3.0, 1e-12) << seed;
        EXPECT_NEAR(scoreOf("k-means", kThreeClusters, {10, 0.5}, seed), 0.0, 1e-12) << seed;
        EXPECT_NEAR(scoreOf("k-means", kThreeClusters, {3, 24.5}, seed), 5.0, 1e-12) << seed;
    }
    // Two entries are two centres; a third would stand on one of them.
    EXPECT_NEAR(scoreOf("k-means", {{0, 0}, {2, 2}}, {1, 1}), std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(scoreOf("k-means", {{0, 0}, {2, 2}}, {2, 3}), 1.0, 1e-12);
}

// Ten entries of three features, spread around (0.1, 0.2, 0.3) like typing times.
Rows typingTimes() {
    Rows rows;
    for (int i = 0; i < 10; ++i) {
        rows.push_back({0.1 + 0.01 * (i % 3), 0.2 + 0.02 * (i % 4), 0.3 - 0.01 * (i % 5)});
    }
    return rows;
}

// Its weights all start at 0.1 and stay positive: a slower test, every time doubled, scores as
// more genuine than the training entries' own rhythm, which is why it does worse than chance.
TEST(StandardNetwork, ScoresSlowerTypingAsMoreGenuine) {
    const double own = scoreOf("nn-standard", typingTimes(), {0.11, 0.23, 0.28});
    EXPECT_LT(scoreOf("nn-standard", typingTimes(), {0.22, 0.46, 0.56}), own);
    EXPECT_GT(scoreOf("nn-standard", typingTimes(), {0.05, 0.1, 0.14}), own);
}

// What it has learnt to reproduce, it reproduces better than what lies far off.
TEST(AutoAssociativeNetwork, ReproducesItsTrainingBetterThanAFarPoint) {
    EXPECT_LT(scoreOf("nn-autoassoc", typingTimes(), {0.11, 0.22, 0.29}),
              scoreOf("nn-autoassoc", typingTimes(), {0.5, 0.9, 0.1}));
}

// 500 epochs are no hand's work: these scores come from data/IIITBh/detector_figures.py
// --fixture, the same networks written apart in numpy from their formulas alone. On a data
// set's EER, the momentum and the logistic's derivative barely show: a score shows them.
TEST(Networks, ScoreAsTheirFormulasComputedApart) {
    EXPECT_NEAR(scoreOf("nn-standard", typingTimes(), {0.13, 0.2, 0.31}, 7), 0.36209858433678932,
                1e-12);
    EXPECT_NEAR(scoreOf("nn-autoassoc", typingTimes(), {0.13, 0.2, 0.31}, 7), 0.13012928613812663,
                1e-12);
}

const char* const kRandomDetectors[] = {"svm", "k-means", "nn-standard", "nn-autoassoc"};

TEST(Seed, GivesTheSameModelAgainAndAnotherSeedAnother) {
    for (const char* detector : kRandomDetectors) {
        const double first = scoreOf(detector, typingTimes(), {0.13, 0.2, 0.31}, 7);
        EXPECT_EQ(scoreOf(detector, typingTimes(), {0.13, 0.2, 0.31}, 7), first) << detector;
        bool differs = false;
        for (std::uint64_t seed = 8; seed < 12; ++seed) {
            differs = differs || scoreOf(detector, typingTimes(), {0.13, 0.2, 0.31}, seed) != first;
        }
        EXPECT_TRUE(differs) << detector;
    }
}

struct DegenerateCase {
    const char* situation;
    Rows training;
    std::vector<std::vector<double>> tests;
};

void PrintTo(const DegenerateCase& c, std::ostream* out) {
    *out << c.situation;
}

class DegenerateTraining : public testing::TestWithParam<DegenerateCase> {};

// Every detector trains and scores without a NaN (infinity is the normed detectors' farthest).
TEST_P(DegenerateTraining, GivesEveryDetectorScoresThatAreNumbers) {
    for (const std::string_view name : knownDetectorNames()) {
        if (name == kKeypadDetector) {
            continue;
        }
        const auto detector = trainDetector(name, entriesOf(GetParam().training));
        for (const std::vector<double>& test : GetParam().tests) {
            EXPECT_FALSE(std::isnan(detector->score(vectorOf(test)))) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Detectors, DegenerateTraining,
    testing::Values(
        DegenerateCase{"ConstantFeature",
                       {{1, 5, 2}, {3, 5, 1}, {2, 5, 4}},
                       {{2, 5, 2}, {2, 6, 2}, {0, 0, 0}}},
        DegenerateCase{"TwoEntries", {{0.1, 0.2}, {0.3, 0.1}}, {{0.2, 0.15}, {5, -5}}},
        DegenerateCase{"TwoEqualEntries", {{0.1, 0.2}, {0.1, 0.2}}, {{0.1, 0.2}, {1, 1}}},
        // The third feature is the sum of the others, as a DD time is H + UD.
        DegenerateCase{"CollinearFeatures",
                       {{0.1, 0.2, 0.3}, {0.2, 0.1, 0.3}, {0.1, 0.1, 0.2}, {0.3, 0.2, 0.5}},
                       {{0.2, 0.2, 0.4}, {0.2, 0.2, 0.9}}},
        DegenerateCase{"AllZero", {{0, 0}, {0, 0}, {0, 0}}, {{0, 0}, {1, 0}}}),
    [](const testing::TestParamInfo<DegenerateCase>& info) {
        return std::string(info.param.situation);
    });

}  // namespace
