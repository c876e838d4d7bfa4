// The detectors run on the replay's own tests: hand-worked figures, the direct computation,
// the training entries each one gets, the keypad's entry and the threads.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "CsvReader.h"
#include "DetectorEvaluation.h"
#include "DetectorMeasures.h"
#include "DetectorRegistry.h"
#include "EvalFixtures.h"

namespace {

// Each entry types its 7 latencies alike, so that a Manhattan distance is 7 times the gap
// in seconds. a enrols with 100 and 110 ms (mean 105): its genuine tests 100 and 130 score
// 0.035 and 0.175, the impostors b 200, 210, 111, 290 score 0.665, 0.735, 0.042, 1.295. b
// enrols with 200 and 210 (mean 205): genuine 111, 290 score 0.658, 0.595, impostors a 100,
// 110, 100, 130 score 0.735, 0.665, 0.735, 0.525.
const std::string kTwoSubjects =
    "subject,session,entry,latency1,latency2,latency3,latency4,latency5,latency6,latency7\n"
    "a,1,1,100,100,100,100,100,100,100\n"
    "a,1,2,110,110,110,110,110,110,110\n"
    "a,1,3,100,100,100,100,100,100,100\n"
    "a,1,4,130,130,130,130,130,130,130\n"
    "b,1,1,200,200,200,200,200,200,200\n"
    "b,1,2,210,210,210,210,210,210,210\n"
    "b,1,3,111,111,111,111,111,111,111\n"
    "b,1,4,290,290,290,290,290,290,290\n";

struct Replayed {
    DataSet data;
    Plan plan;
    Evaluation keypad;
    std::vector<DetectorRun> detectors;
};

Replayed runOf(DataSet data, const DetectorOptions& options, unsigned threads = 1,
               const Protocol& protocol = {}) {
    Replayed run{std::move(data), {}, {}, {}};
    run.plan = planSubjects(run.data, protocol);
    run.keypad = evaluate(run.data, run.plan, protocol, threads);
    run.detectors = evaluateDetectors(run.data, run.plan, run.keypad, options, threads);
    return run;
}

TrainingEntries rowsOf(std::initializer_list<double> seconds) {
    TrainingEntries rows(static_cast<Eigen::Index>(seconds.size()), kLatencyCount);
    Eigen::Index row = 0;
    for (const double s : seconds) {
        rows.row(row++).setConstant(s);
    }
    return rows;
}

// a's EER: FRR - FAR is 1/4 at 0.042 (FAR 1/4, FRR 1/2) and -1/4 at 0.175 (1/4, 0), so 1/4;
// no impostor below 0.042, where FRR is 1/2. b's: 1/4 at 0.595 (1/4, 1/2), -1/4 at 0.658:
// 1/4; an impostor (0.525) below every genuine score, so a zero-miss FAR of 1. Pooled, FRR -
// FAR is 0 at 0.595 (1/4, 1/4) and -1/4 at 0.658: EER 1/4; FAR = 1 % admits no impostor, and
// below the lowest (0.042) three of the four genuine tests are refused.
TEST(DetectorEvaluation, ManhattanOnTwoSubjectsWorkedByHand) {
    const Replayed run = runOf(dataSetOf(kTwoSubjects), {{"manhattan"}, FeatureSet::dd, {}});
    ASSERT_EQ(run.detectors.size(), 1u);
    const DetectorRun& manhattan = run.detectors[0];
    ASSERT_EQ(manhattan.subjects.size(), 2u);

    // The direct computation: a trained on its enrolment pair, tests in the records' order.
    const auto model = trainDetector("manhattan", rowsOf({0.100, 0.110}));
    std::vector<double> direct;
    for (const double test : {0.100, 0.130, 0.200, 0.210, 0.111, 0.290}) {
        direct.push_back(model->score(Eigen::VectorXd::Constant(kLatencyCount, test)));
    }
    EXPECT_EQ(manhattan.subjects[0].byTest, direct);
    EXPECT_NEAR(manhattan.subjects[0].byTest[1], 0.175, 1e-12);

    const DetectorFigures figures = detectorFigures(manhattan, {});
    EXPECT_EQ(figures.name, "manhattan");
    EXPECT_DOUBLE_EQ(figures.eer.mean, 0.25);
    EXPECT_DOUBLE_EQ(figures.eer.sd, 0.0);
    EXPECT_DOUBLE_EQ(figures.zeroMissFar.mean, 0.75);
    EXPECT_DOUBLE_EQ(figures.zeroMissFar.sd, std::sqrt(0.125));
    EXPECT_DOUBLE_EQ(figures.pooledEer, 0.25);
    EXPECT_DOUBLE_EQ(figures.frrAtFar1pct, 0.75);
    // With two subjects a resample is aa, ab or bb: the mean zero-miss FAR runs from a's to b's.
    EXPECT_DOUBLE_EQ(figures.intervals.zeroFarMean.lo, 0.5);
    EXPECT_DOUBLE_EQ(figures.intervals.zeroFarMean.hi, 1.0);
}

TEST(DetectorEvaluation, ScoresTheNamedDetectorsInTheListsOrder) {
    EXPECT_EQ(DetectorOptions{}.names, std::vector<std::string>{"keypad"});
    const Replayed run = runOf(dataSetOf(kTwoSubjects),
                               {{"euclidean", "keypad", "outlier-count"}, FeatureSet::dd, {}});
    // The keypad's rule is not scored again: its figures are the summary's.
    ASSERT_EQ(run.detectors.size(), 2u);
    EXPECT_EQ(run.detectors[0].name, "euclidean");
    EXPECT_EQ(run.detectors[1].name, "outlier-count");
    EXPECT_TRUE(runOf(dataSetOf(kTwoSubjects), {}).detectors.empty());
    // a's test by b's 200 ms entry: 7 x 0.095^2 apart, and all 7 features beyond 1.96 s_j.
    EXPECT_NEAR(run.detectors[0].subjects[0].byTest[2], 7 * 0.095 * 0.095, 1e-12);
    EXPECT_EQ(run.detectors[1].subjects[0].byTest[2], 7.0);
}

// The keypad's entry is the replay itself, by its strict score: the figures of a detector
// whose scores are the replay's strict ones, with the same resamples, and none without them.
TEST(DetectorEvaluation, TheKeypadsFiguresAreThoseOfTheReplaysStrictScores) {
    Protocol protocol;
    protocol.tickPs = kTenMillisecondTickPs;
    const Replayed run = runOf(dataSetOf(kThreeSubjects), {}, 1, protocol);
    DetectorRun asDetector{"keypad", {}};
    for (std::size_t s = 0; s < run.keypad.subjects.size(); ++s) {
        const SubjectScores& strict = run.keypad.scores[s];
        DetectorScores scores{{}, strict.genuine, strict.impostor};
        for (const TestRecord& test : run.keypad.subjects[s].tests) {
            scores.byTest.push_back(test.score);
        }
        asDetector.subjects.push_back(scores);
    }
    const BootstrapOptions options{200, 7, 1, 0.95};
    const DetectorFigures expected = detectorFigures(asDetector, options);
    const DetectorFigures figures = keypadFigures(summarise(run.keypad, options));
    EXPECT_EQ(figures.name, "keypad");
    for (const auto& [actual, wanted] : {std::pair{figures.eer, expected.eer},
                                         std::pair{figures.zeroMissFar, expected.zeroMissFar}}) {
        EXPECT_DOUBLE_EQ(actual.mean, wanted.mean);
        EXPECT_DOUBLE_EQ(actual.sd, wanted.sd);
        EXPECT_EQ(actual.min, wanted.min);
        EXPECT_EQ(actual.max, wanted.max);
    }
    EXPECT_EQ(figures.pooledEer, expected.pooledEer);
    EXPECT_EQ(figures.frrAtFar1pct, expected.frrAtFar1pct);
    for (const auto field : {&BootstrapIntervals::eer, &BootstrapIntervals::eerMean,
                             &BootstrapIntervals::frrAtFar1pct, &BootstrapIntervals::zeroFarMean}) {
        EXPECT_EQ((figures.intervals.*field).lo, (expected.intervals.*field).lo);
        EXPECT_EQ((figures.intervals.*field).hi, (expected.intervals.*field).hi);
    }
    const DetectorFigures unresampled = keypadFigures(summarise(run.keypad));
    EXPECT_TRUE(std::isnan(unresampled.intervals.eer.lo));
    EXPECT_TRUE(std::isnan(unresampled.intervals.zeroFarMean.hi));
}

struct TrainingCase {
    const char* name;
    std::optional<std::size_t> train;
    std::vector<std::size_t> expected;
};

void PrintTo(const TrainingCase& c, std::ostream* out) {
    *out << c.name;
}

class TrainingOfDetectors : public testing::TestWithParam<TrainingCase> {};

// An enrolment by entries 3 and 1 whose training entries run from 0 to 5.
TEST_P(TrainingOfDetectors, AreTheLastOnesOrTheEnrolmentPair) {
    const EnrolmentPlan enrolment{3, 1, {6, 7}, {0, 1, 2, 3, 4, 5}};
    DetectorOptions options;
    options.train = GetParam().train;
    EXPECT_EQ(trainingEntriesOf(enrolment, options), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Detectors, TrainingOfDetectors,
    testing::Values(TrainingCase{"AllByDefault", std::nullopt, {0, 1, 2, 3, 4, 5}},
                    TrainingCase{"TheLastThree", 3, {3, 4, 5}},
                    TrainingCase{"EveryOne", 6, {0, 1, 2, 3, 4, 5}},
                    TrainingCase{"TwoIsTheEnrolmentPair", 2, {3, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DetectorEvaluation, TrainingBeyondASubjectsEntriesIsRefusedNamingIt) {
    const DataSet data = dataSetOf(kTwoSubjects);
    const Plan plan = planSubjects(data, {});
    DetectorOptions options{{"manhattan"}, FeatureSet::dd, 3};
    EXPECT_EQ(trainingFault(data, plan, options),
              "--train 3: subject 'a' has only 2 training entries");
    options.train = 2;
    EXPECT_EQ(trainingFault(data, plan, options), std::nullopt);
    // Every training entry, and no more, may be asked for.
    Plan three = plan;
    for (SubjectPlan& subject : three.kept) {
        subject.enrolments[0].training = {0, 1, 2};
    }
    options.train = 3;
    EXPECT_EQ(trainingFault(data, three, options), std::nullopt);
}

// A detector that cannot train, in whichever thread, is told as the first such subject's.
TEST(DetectorEvaluation, AFaultInAWorkerThreadIsToldNotACrash) {
    const DataSet data = dataSetOf(kTwoSubjects);
    Plan plan = planSubjects(data, {});
    for (SubjectPlan& subject : plan.kept) {
        subject.enrolments[0].training = {0};
    }
    const Evaluation keypad = evaluate(data, plan, {}, 4);
    try {
        evaluateDetectors(data, plan, keypad, {{"mahalanobis"}, FeatureSet::dd, {}}, 4);
        ADD_FAILURE() << "no fault told";
    } catch (const std::invalid_argument& fault) {
        EXPECT_EQ(std::string(fault.what()),
                  "subject 'a': mahalanobis needs at least 2 training entries, not 1");
    }
}

// Under --features all every H.*, DD.* and UD.* column is a feature, in file order.
TEST(DetectorEvaluation, AllFeaturesAreTheBenchmarkLayoutsColumns) {
    DataSet data;
    ASSERT_FALSE(readEntryFile(sourcePath("data/IIITBh/IIITBh-Big.csv"), data, {true}));
    DetectorOptions options{{"euclidean"}, FeatureSet::all, {}};
    Protocol protocol;
    protocol.impostorEntries = 1;
    const Replayed run = runOf(std::move(data), options, 2, protocol);
    const Subject& first = run.data.subjects[0];
    const auto features = static_cast<Eigen::Index>(run.data.featureNames.size());
    ASSERT_EQ(features, 31);
    const Eigen::Map<const Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>>
        rows(first.features.data(), static_cast<Eigen::Index>(first.entries.size()), features);
    const auto model = trainDetector("euclidean", rows.topRows(2));
    const TestRecord& test = run.keypad.subjects[0].tests[5];
    EXPECT_EQ(run.detectors[0].subjects[0].byTest[5],
              model->score(rows.row(static_cast<Eigen::Index>(test.entry)).transpose()));
    // And without the benchmark layout's columns there are none to train on.
    EXPECT_THROW(runOf(dataSetOf(kTwoSubjects), options), std::invalid_argument);
}

// Six subjects of random rhythms, every detector: the same scores and figures on any number
// of threads.
TEST(DetectorEvaluation, GivesTheSameResultsForAnyNumberOfThreads) {
    std::mt19937 random(3);
    std::uniform_int_distribution<int> latency(60, 400);
    std::ostringstream csv;
    csv << "subject,session,entry,latency1,latency2,latency3,latency4,latency5,latency6,"
           "latency7\n";
    for (int s = 0; s < 6; ++s) {
        for (int e = 1; e <= 12; ++e) {
            csv << "s" << s << ",1," << e;
            for (int k = 0; k < kLatencyCount; ++k) {
                csv << "," << latency(random);
            }
            csv << "\n";
        }
    }
    const DetectorOptions options{parseDetectorList("all"), FeatureSet::dd, {}};
    const Replayed one = runOf(dataSetOf(csv.str()), options, 1);
    const Replayed eight = runOf(dataSetOf(csv.str()), options, 8);
    ASSERT_EQ(one.detectors.size(), eight.detectors.size());
    for (std::size_t d = 0; d < one.detectors.size(); ++d) {
        SCOPED_TRACE(one.detectors[d].name);
        for (std::size_t s = 0; s < one.detectors[d].subjects.size(); ++s) {
            EXPECT_EQ(one.detectors[d].subjects[s].byTest, eight.detectors[d].subjects[s].byTest);
        }
        const DetectorFigures a = detectorFigures(one.detectors[d], {300, 5, 1, 0.95});
        const DetectorFigures b = detectorFigures(eight.detectors[d], {300, 5, 8, 0.95});
        EXPECT_EQ(a.intervals.eerMean.lo, b.intervals.eerMean.lo);
        EXPECT_EQ(a.intervals.frrAtFar1pct.hi, b.intervals.frrAtFar1pct.hi);
        EXPECT_EQ(a.intervals.zeroFarMean.hi, b.intervals.zeroFarMean.hi);
    }
}

// The labelled updates on the benchmark layout of 8 keys, every one of its 22 times alike in
// an entry, so that Manhattan scores 22 |y - m|. One training session, then two test sessions:
// a types 1, 3 | 5, 7 | 9, 11 and b 20, 22 | 24, 26 | 28, 30; a's impostor tests are b's
// first-session entries 20 and 22.
// - none: one model on 1, 3 (m = 2): genuine 66, 110, 154, 198; impostors 396, 440.
// - sliding (the 2 entries before each session): session 2 on 1, 3 (m = 2): 66, 110 and
//   impostors 396, 440; session 3 on 5, 7 (m = 6): 66, 110 and impostors 308, 352.
// - growing: session 3 on 1, 3, 5, 7 (m = 4): 110, 154 and impostors 352, 396.
struct RetrainCase {
    const char* name;
    Retrain retrain;
    std::vector<double> genuine;
    std::vector<double> impostor;
};

void PrintTo(const RetrainCase& c, std::ostream* out) {
    *out << c.name;
}

class LabelledUpdates : public testing::TestWithParam<RetrainCase> {};

TEST_P(LabelledUpdates, RetrainEachSessionsModelAsWorkedByHand) {
    // Appended piece by piece: a literal before a string draws a false GCC 12 warning in
    // Release.
    std::string csv = "subject,sessionIndex,rep";
    for (int key = 1; key <= 8; ++key) {
        csv += ",H.k";
        csv += std::to_string(key);
        if (key < 8) {
            for (const char* kind : {",DD.k", ",UD.k"}) {
                csv += kind;
                csv += std::to_string(key);
                csv += ".k";
                csv += std::to_string(key + 1);
            }
        }
    }
    csv += '\n';
    for (const auto& [subject, first] : {std::pair{"a", 1}, std::pair{"b", 20}}) {
        for (int e = 0; e < 6; ++e) {
            csv += subject;
            csv += ',';
            csv += std::to_string(e / 2 + 1);
            csv += ',';
            csv += std::to_string(e % 2 + 1);
            for (int column = 0; column < 22; ++column) {
                csv += ',';
                csv += std::to_string(first + 2 * e);
            }
            csv += '\n';
        }
    }
    DataSet data;
    std::istringstream in(csv);
    ASSERT_FALSE(readEntries(in, "test.csv", data, {true}));
    Protocol protocol;
    protocol.name = ProtocolName::benchmark;
    protocol.trainSessions = 1;
    DetectorOptions options{{"manhattan"}, FeatureSet::all, {}};
    options.retrain = GetParam().retrain;
    const Replayed run = runOf(std::move(data), options, 1, protocol);
    const DetectorScores& a = run.detectors[0].subjects[0];
    EXPECT_EQ(listOf(a.genuine), GetParam().genuine);
    EXPECT_EQ(listOf(a.impostor), GetParam().impostor);
}

INSTANTIATE_TEST_SUITE_P(
    HandWorked, LabelledUpdates,
    testing::Values(
        RetrainCase{"none", Retrain::none, {66, 110, 154, 198}, {396, 440}},
        RetrainCase{"sliding", Retrain::sliding, {66, 66, 110, 110}, {308, 352, 396, 440}},
        RetrainCase{"growing", Retrain::growing, {66, 110, 110, 154}, {352, 396, 396, 440}}),
    [](const testing::TestParamInfo<RetrainCase>& info) { return info.param.name; });

}  // namespace

namespace {

// Two subjects of the keypad's layout with holds, 3 entries in each of 3 sessions; `bare` is
// the one entry of a (session 1, entry 2) written without holds, or left out of the file.
std::string recordingWith(const char* bare) {
    std::string csv =
        "subject,session,entry,latency1,latency2,latency3,latency4,latency5,latency6,latency7,"
        "kind,style_level,numeric_level,hold1,hold2,hold3,hold4,hold5,hold6,hold7,hold8\n";
    for (int s = 0; s < 2; ++s) {
        for (int session = 1; session <= 3; ++session) {
            for (int entry = 1; entry <= 3; ++entry) {
                const bool withoutHolds = s == 0 && session == 1 && entry == 2;
                if (withoutHolds && std::string(bare) == "left out") {
                    continue;
                }
                csv += s == 0 ? "a," : "b,";
                csv += std::to_string(session) + ',' + std::to_string(entry);
                for (int key = 0; key < 7; ++key) {
                    csv += ',' + std::to_string(150 + 60 * s + 13 * session * entry + 7 * key);
                }
                csv += ",,,";
                for (int key = 0; key < 8; ++key) {
                    csv += ',';
                    if (!withoutHolds) {
                        csv += std::to_string(80 + 20 * s + 9 * entry + 5 * key - 3 * session);
                    }
                }
                csv += '\n';
            }
        }
    }
    return csv;
}

class EntriesWithoutHolds : public testing::TestWithParam<Retrain> {};

// An entry without holds trains no model and has no detector score: a's entry among its
// training session's, and an impostor test of b. Each detector's scores are those of the file
// without that entry, while the keypad's rule still replays it; a sliding window holds as many
// entries with features either way.
TEST_P(EntriesWithoutHolds, NeitherTrainNorAreScoredByTheDetectors) {
    std::vector<Replayed> runs;
    for (const char* bare : {"without holds", "left out"}) {
        DataSet data;
        std::istringstream in(recordingWith(bare));
        ASSERT_FALSE(readEntries(in, "test.csv", data, {true}));
        EXPECT_EQ(data.entriesWithoutHolds, std::string(bare) == "left out" ? 0u : 1u);
        Protocol protocol;
        protocol.name = ProtocolName::benchmark;
        protocol.trainSessions = 1;
        DetectorOptions options{{"manhattan", "manhattan-scaled"}, FeatureSet::all, {}};
        options.retrain = GetParam();
        runs.push_back(runOf(std::move(data), options, 1, protocol));
    }
    for (std::size_t d = 0; d < 2; ++d) {
        for (std::size_t s = 0; s < 2; ++s) {
            const DetectorScores& kept = runs[0].detectors[d].subjects[s];
            const DetectorScores& gone = runs[1].detectors[d].subjects[s];
            EXPECT_EQ(listOf(kept.genuine), listOf(gone.genuine)) << d << s;
            EXPECT_EQ(listOf(kept.impostor), listOf(gone.impostor)) << d << s;
        }
    }
    // b meets a's three entries of session 1 as impostors, the keypad's rule all three.
    EXPECT_EQ(runs[0].keypad.subjects[1].impostor.tests, 3u);
    EXPECT_EQ(runs[1].keypad.subjects[1].impostor.tests, 2u);
    if (GetParam() == Retrain::none) {
        const std::vector<double>& byTest = runs[0].detectors[0].subjects[1].byTest;
        EXPECT_EQ(
            std::count_if(byTest.begin(), byTest.end(), [](double v) { return std::isnan(v); }), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Retraining, EntriesWithoutHolds,
                         testing::Values(Retrain::none, Retrain::sliding, Retrain::growing),
                         [](const testing::TestParamInfo<Retrain>& info) {
                             return info.param == Retrain::none      ? "none"
                                    : info.param == Retrain::sliding ? "sliding"
                                                                     : "growing";
                         });

}  // namespace
