// Every detector on the shipped IIITBh data set under the CMU keystroke benchmark's protocol,
// the whole way the program goes: the reader keeping all 31 features, the benchmark's plan,
// the replay's tests and the per-subject equal-error rates by Roc.h's rule.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "CsvReader.h"
#include "DetectorEvaluation.h"
#include "DetectorMeasures.h"
#include "DetectorRegistry.h"
#include "EvalFixtures.h"

namespace {

struct Iiitbh {
    DataSet data;
    Plan plan;
    Evaluation keypad;
};

const Iiitbh& iiitbh() {
    static const Iiitbh run = [] {
        Iiitbh result;
        const auto error =
            readEntryFile(sourcePath("data/IIITBh/IIITBh-Big.csv"), result.data, {true});
        EXPECT_FALSE(error) << error->message();
        Protocol protocol;
        protocol.name = ProtocolName::benchmark;
        result.plan = planSubjects(result.data, protocol);
        result.keypad = evaluate(result.data, result.plan, protocol, 2);
        return result;
    }();
    return run;
}

// Only the detectors a test needs: each test runs in a process of its own, and the networks'
// training takes minutes under the sanitizers.
std::vector<DetectorRun> runsOf(const std::vector<std::string>& names, std::uint64_t seed = 1,
                                unsigned threads = 2) {
    return evaluateDetectors(iiitbh().data, iiitbh().plan, iiitbh().keypad,
                             {names, FeatureSet::all, {}, seed}, threads);
}

// 12 subjects x 6 sessions of 25: 100 training entries, 50 genuine and 55 impostor tests each.
TEST(DetectorsOnIiitbh, ProtocolSplitsEachSubjectsEntries) {
    ASSERT_EQ(iiitbh().plan.kept.size(), 12u);
    EXPECT_EQ(iiitbh().data.featureNames.size(), 31u);
    for (const SubjectPlan& subject : iiitbh().plan.kept) {
        ASSERT_EQ(subject.enrolments.size(), 1u);
        EXPECT_EQ(subject.enrolments[0].training.size(), 100u);
        EXPECT_EQ(subject.enrolments[0].tests.size(), 50u);
    }
    const std::vector<DetectorRun> runs = runsOf({"manhattan"});
    for (const DetectorScores& subject : runs[0].subjects) {
        EXPECT_EQ(subject.genuine.size(), 50u);
        EXPECT_EQ(subject.impostor.size(), 55u);
    }
}

struct IiitbhCase {
    const char* detector;
    double mean;
    double sd;
};

void PrintTo(const IiitbhCase& c, std::ostream* out) {
    *out << c.detector;
}

class DetectorsOnIiitbh : public testing::TestWithParam<IiitbhCase> {};

// The figures of the README, to 4 decimals, at seed 1. In the order of the CMU benchmark's
// table they rank as its published figures do, but for outlier-count ahead of nn-mahalanobis;
// the keypad's rule, enrolled from the last two training entries, comes last but one. Those of
// the detectors from mahalanobis-normed on were first computed apart, from their formulas, by
// data/IIITBh/detector_figures.py.
TEST_P(DetectorsOnIiitbh, PerSubjectEqualErrorRateIsTheReadmes) {
    const bool keypad = GetParam().detector == kKeypadDetector;
    const Spread eer = keypad
                           ? keypadFigures(summarise(iiitbh().keypad)).eer
                           : detectorFigures(runsOf({GetParam().detector})[0], {0, 1, 1, 0.95}).eer;
    std::printf("%-20s EER %.4f (%.4f)\n", GetParam().detector, eer.mean, eer.sd);
    EXPECT_NEAR(eer.mean, GetParam().mean, 0.00005);
    EXPECT_NEAR(eer.sd, GetParam().sd, 0.00005);
}

INSTANTIATE_TEST_SUITE_P(
    Detectors, DetectorsOnIiitbh,
    testing::Values(
        IiitbhCase{"euclidean", 0.1626, 0.0675}, IiitbhCase{"euclidean-normed", 0.1832, 0.0709},
        IiitbhCase{"manhattan", 0.1432, 0.0603}, IiitbhCase{"manhattan-filtered", 0.1427, 0.0642},
        IiitbhCase{"manhattan-scaled", 0.0833, 0.0465}, IiitbhCase{"mahalanobis", 0.0914, 0.0598},
        IiitbhCase{"mahalanobis-normed", 0.1083, 0.0724},
        IiitbhCase{"nn-mahalanobis", 0.0865, 0.0503}, IiitbhCase{"outlier-count", 0.0840, 0.0672},
        IiitbhCase{"svm", 0.0842, 0.0545}, IiitbhCase{"k-means", 0.1744, 0.0691},
        IiitbhCase{"nn-standard", 0.7238, 0.1663}, IiitbhCase{"nn-autoassoc", 0.1630, 0.0674},
        IiitbhCase{"manhattan-nn-whitened", 0.0889, 0.0518},
        IiitbhCase{"manhattan-nn-scaled", 0.0700, 0.0340}, IiitbhCase{"keypad", 0.1829, 0.0774}),
    [](const testing::TestParamInfo<IiitbhCase>& info) {
        std::string name = info.param.detector;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

// The random parts draw from streams of the seed, the subject and the enrolment, so the
// number of threads never reaches a score; another seed gives other models. The networks draw
// from the same streams (and tests/eval/test_cli.cpp runs every detector on 1 and 8 threads).
TEST(DetectorsOnIiitbh, ScoresAlikeOnAnyThreadsAndFollowTheSeed) {
    const std::vector<std::string> names{"svm", "k-means"};
    const std::vector<DetectorRun> oneThread = runsOf(names, 1, 1);
    const std::vector<DetectorRun> threeThreads = runsOf(names, 1, 3);
    const std::vector<DetectorRun> otherSeed = runsOf(names, 2, 3);
    for (std::size_t d = 0; d < names.size(); ++d) {
        for (std::size_t s = 0; s < iiitbh().plan.kept.size(); ++s) {
            EXPECT_EQ(oneThread[d].subjects[s].byTest, threeThreads[d].subjects[s].byTest)
                << names[d];
        }
        EXPECT_NE(otherSeed[d].subjects[0].byTest, oneThread[d].subjects[0].byTest) << names[d];
    }
}

}  // namespace
