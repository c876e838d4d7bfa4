// Every detector on the shipped IIITBh data set under the CMU keystroke benchmark's protocol:
// the whole path from a file of 31 features to per-subject equal-error rates.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchmarkProtocol.h"
#include "DetectorRegistry.h"

namespace {

struct EqualErrorCase {
    const char* name;
    std::vector<double> genuine;
    std::vector<double> impostor;
    double eer;
};

void PrintTo(const EqualErrorCase& c, std::ostream* out) {
    *out << c.name;
}

class BenchmarkEqualError : public testing::TestWithParam<EqualErrorCase> {};

TEST_P(BenchmarkEqualError, IsWhereTheStraddlingSegmentMeetsFarEqualsFrr) {
    EXPECT_DOUBLE_EQ(benchmarkEqualErrorRate(GetParam().genuine, GetParam().impostor),
                     GetParam().eer);
}

INSTANTIATE_TEST_SUITE_P(DetectorsOnIiitbh, BenchmarkEqualError,
                         testing::Values(
                             // At 3.5, FRR = FAR = 1/4: FRR - FAR = 0 is the smallest value >= 0.
                             EqualErrorCase{
                                 "PointOnTheDiagonal", {1, 2, 3, 4}, {3.5, 5, 6, 7}, 0.25},
                             // From (FRR, FAR) = (1/3, 0) at 2 to (1/3, 1/2) at 2.5.
                             EqualErrorCase{"OnlyFarMoves", {3, 1, 2}, {4, 2.5}, 1.0 / 3},
                             // A tie at 2 moves both rates: from (1/2, 0) at 1 to (0, 1/2) at 2.
                             EqualErrorCase{"TieMovesBoth", {1, 2}, {2, 3}, 0.25},
                             EqualErrorCase{"Separated", {1, 2}, {3, 4}, 0.0},
                             EqualErrorCase{"Reversed", {3, 4}, {1, 2}, 1.0}),
                         [](const testing::TestParamInfo<EqualErrorCase>& info) {
                             return std::string(info.param.name);
                         });

struct DetectorResult {
    double mean;
    double sd;
};

DetectorResult perSubjectEqualError(const std::string& detector,
                                    const std::vector<BenchmarkSubject>& subjects) {
    std::vector<double> rates;
    for (const BenchmarkSubject& subject : subjects) {
        const auto model = trainDetector(detector, subject.training);
        const auto scores = [&model](const TrainingEntries& tests) {
            std::vector<double> out;
            for (Eigen::Index i = 0; i < tests.rows(); ++i) {
                out.push_back(model->score(tests.row(i).transpose()));
            }
            return out;
        };
        rates.push_back(benchmarkEqualErrorRate(scores(subject.genuine), scores(subject.impostor)));
    }
    const Eigen::Map<const Eigen::ArrayXd> eer(rates.data(),
                                               static_cast<Eigen::Index>(rates.size()));
    const double mean = eer.mean();
    return {mean, std::sqrt((eer - mean).square().sum() / static_cast<double>(eer.size() - 1))};
}

const std::vector<BenchmarkSubject>& iiitbhSubjects() {
    static const std::vector<BenchmarkSubject> subjects = benchmarkSubjects(
        std::filesystem::path(TALLOWEN_SOURCE_DIR) / "data/IIITBh/IIITBh-Big.csv", 4, 5);
    return subjects;
}

// 12 subjects x 6 sessions of 25: 100 training entries, 50 genuine and 55 impostor tests each.
TEST(DetectorsOnIiitbh, ProtocolSplitsEachSubjectsEntries) {
    ASSERT_EQ(iiitbhSubjects().size(), 12u);
    for (const BenchmarkSubject& subject : iiitbhSubjects()) {
        EXPECT_EQ(subject.training.rows(), 100);
        EXPECT_EQ(subject.training.cols(), 31);
        EXPECT_EQ(subject.genuine.rows(), 50);
        EXPECT_EQ(subject.impostor.rows(), 55);
    }
}

struct IiitbhCase {
    const char* detector;
    DetectorResult eer;
};

void PrintTo(const IiitbhCase& c, std::ostream* out) {
    *out << c.detector;
}

class DetectorsOnIiitbh : public testing::TestWithParam<IiitbhCase> {};

// The figures of the README, to 4 decimals. In the order of the CMU benchmark's table they
// rank as its published figures do, but for outlier-count ahead of nn-mahalanobis.
TEST_P(DetectorsOnIiitbh, PerSubjectEqualErrorRateIsTheReadmes) {
    const DetectorResult result = perSubjectEqualError(GetParam().detector, iiitbhSubjects());
    std::printf("%-20s EER %.4f (%.4f)\n", GetParam().detector, result.mean, result.sd);
    EXPECT_NEAR(result.mean, GetParam().eer.mean, 0.00005);
    EXPECT_NEAR(result.sd, GetParam().eer.sd, 0.00005);
}

INSTANTIATE_TEST_SUITE_P(Detectors, DetectorsOnIiitbh,
                         testing::Values(IiitbhCase{"euclidean", {0.1626, 0.0675}},
                                         IiitbhCase{"euclidean-normed", {0.1832, 0.0709}},
                                         IiitbhCase{"manhattan", {0.1432, 0.0603}},
                                         IiitbhCase{"manhattan-filtered", {0.1427, 0.0642}},
                                         IiitbhCase{"manhattan-scaled", {0.0833, 0.0465}},
                                         IiitbhCase{"mahalanobis", {0.0914, 0.0598}},
                                         IiitbhCase{"nn-mahalanobis", {0.0865, 0.0503}},
                                         IiitbhCase{"outlier-count", {0.0840, 0.0672}}),
                         [](const testing::TestParamInfo<IiitbhCase>& info) {
                             std::string name = info.param.detector;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
