#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "CsvReader.h"
#include "EntryRecorder.h"
#include "EvalFixtures.h"
#include "ReportWriters.h"
#include "Scores.h"
#include "ScratchFiles.h"

namespace {

void expectCounts(const VerdictCounts& counts, std::size_t tests, std::size_t within,
                  std::size_t one, std::size_t all) {
    EXPECT_EQ(counts.tests, tests);
    EXPECT_EQ(counts.within, within);
    EXPECT_EQ(counts.outwithOne, one);
    EXPECT_EQ(counts.outwithAll, all);
}

// The ROC at k: its point at the highest threshold not above k.
CurvePoint pointAt(const std::vector<CurvePoint>& curve, double k) {
    const auto above = std::upper_bound(curve.begin(), curve.end(), k,
                                        [](double t, const CurvePoint& p) { return t < p.k; });
    return *(above - 1);
}

void expectSpread(const Spread& spread, double mean, double sd, double min, double max) {
    EXPECT_NEAR(spread.mean, mean, 1e-12);
    EXPECT_NEAR(spread.sd, sd, 1e-12);
    EXPECT_DOUBLE_EQ(spread.min, min);
    EXPECT_DOUBLE_EQ(spread.max, max);
}

// By hand, in 10 ms ticks. a's profile is 20, 40, ... 120, 141 with intervals 20 (21 last),
// S 5, N 4: a3 measures (0, 1), within; a4 (4, 9) and a5 (34, 1) are outwith one. b's
// profile is every 30 ticks, S 1, N 1: b3 (0, 0) and b4 (0, 1) are within, b5 (1, 2) outwith
// one. c's is every 20 ticks: c3 is within. Impostors: c's three entries type exactly like
// a3, so a accepts them; b's five are outwith all at a; all eight are outwith all at b; c
// accepts a1 and a3, finds a2 (1, 2) and a5 (35, 0) outwith one and the rest outwith all.
TEST(Evaluation, ThreeSubjectsWorkedByHand) {
    Protocol protocol;
    protocol.tickPs = kTenMillisecondTickPs;
    const Summary summary = summaryOf(dataSetOf(kThreeSubjects), protocol);

    EXPECT_EQ(summary.subjects, 3u);
    expectCounts(summary.genuine, 7, 4, 3, 0);
    expectCounts(summary.impostor, 26, 5, 2, 19);
    EXPECT_DOUBLE_EQ(summary.frr, 3.0 / 7.0);
    EXPECT_DOUBLE_EQ(summary.far, 5.0 / 26.0);
    EXPECT_DOUBLE_EQ(summary.looseFrr, 0.0);
    EXPECT_DOUBLE_EQ(summary.looseFar, 7.0 / 26.0);

    ASSERT_EQ(summary.perSubject.size(), 3u);
    const struct {
        const char* name;
        std::int32_t style, numeric;
        double frr, far, looseFar;
    } subjects[] = {
        {"a", 5, 4, 2.0 / 3.0, 3.0 / 8.0, 3.0 / 8.0},
        {"b", 1, 1, 1.0 / 3.0, 0.0, 0.0},
        {"c", 1, 1, 0.0, 2.0 / 10.0, 4.0 / 10.0},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        const SubjectMeasures& measured = summary.perSubject[i];
        EXPECT_EQ(measured.name, subjects[i].name);
        EXPECT_EQ(measured.enrolled.style, subjects[i].style) << measured.name;
        EXPECT_EQ(measured.enrolled.numeric, subjects[i].numeric) << measured.name;
        EXPECT_DOUBLE_EQ(measured.frr, subjects[i].frr) << measured.name;
        EXPECT_DOUBLE_EQ(measured.far, subjects[i].far) << measured.name;
        EXPECT_DOUBLE_EQ(measured.looseFrr, 0.0) << measured.name;
        EXPECT_DOUBLE_EQ(measured.looseFar, subjects[i].looseFar) << measured.name;
    }
    expectSpread(summary.frrSpread, 1.0 / 3.0, 1.0 / 3.0, 0.0, 2.0 / 3.0);
    expectSpread(summary.farSpread, 0.575 / 3.0, 0.18763883748662838, 0.0, 0.375);

    // a's genuine scores are 0.225, 2.025 (8.1 / 4) and 6.12 (30.6 / 5).
    EXPECT_DOUBLE_EQ(pointAt(summary.curve, 1.0).frr, 3.0 / 7.0);
    EXPECT_DOUBLE_EQ(pointAt(summary.curve, 1.0).far, 5.0 / 26.0);
    ASSERT_GE(summary.curve.size(), 2u);
    EXPECT_EQ(summary.curve.front().k, -std::numeric_limits<double>::infinity());
    EXPECT_EQ(summary.curve.front().frr, 1.0);
    EXPECT_EQ(summary.curve.front().far, 0.0);
    EXPECT_EQ(summary.curve[1].k, 0.0);
    EXPECT_DOUBLE_EQ(summary.curve[1].frr, 5.0 / 7.0);  // only b3 and c3 score 0
    EXPECT_DOUBLE_EQ(summary.curve.back().frr, 0.0);
    EXPECT_DOUBLE_EQ(summary.curve.back().far, 1.0);
}

// The worked enrolment and test, each latency a whole number of 1/64 s periods given in
// milliseconds. The test comes first in the file but in a later session, so it is typed
// after the enrolment, whose set and verify entries are found by their kind.
TEST(Evaluation, TheWorkedExampleGivesItsLevelsAndVerdict) {
    const DataSet data = dataSetOf(
        "subject,session,entry,latency1,latency2,latency3,latency4,latency5,latency6,latency7,"
        "kind\n"
        "w,2,1,343.75,437.5,312.5,390.625,390.625,312.5,312.5,test\n"
        "w,1,2,312.5,390.625,234.375,468.75,312.5,312.5,312.5,set\n"
        "w,1,3,375,312.5,343.75,375,234.375,406.25,375,verify\n");
    const Plan plan = planSubjects(data, Protocol{});
    ASSERT_EQ(plan.kept.size(), 1u);
    ASSERT_EQ(plan.kept[0].enrolments.size(), 1u);
    EXPECT_EQ(plan.kept[0].enrolments[0].set, 0u);
    EXPECT_EQ(plan.kept[0].enrolments[0].verify, 1u);
    EXPECT_EQ(plan.kept[0].enrolments[0].tests, std::vector<std::size_t>{2});

    const std::vector<RecordedEntry>& entries = data.subjects[0].entries;
    EXPECT_EQ(pressTicks(entries[2], kKeypadTickPs),
              (PressTicks{0, 22, 50, 70, 95, 120, 140, 160}));
    MainClassData engine;
    const Levels enrolled = enrolEntries(engine, pressTicks(entries[0], kKeypadTickPs),
                                         pressTicks(entries[1], kKeypadTickPs));
    EXPECT_EQ(enrolled.style, 28);
    EXPECT_EQ(enrolled.numeric, 11);
    const Levels measured = engine.measureEntry(captureTest(pressTicks(entries[2], kKeypadTickPs)));
    EXPECT_EQ(measured.style, 24);
    EXPECT_EQ(measured.numeric, 8);

    const Summary summary = summaryOf(data, Protocol{});
    expectCounts(summary.genuine, 1, 1, 0, 0);
    expectCounts(summary.impostor, 0, 0, 0, 0);
    EXPECT_TRUE(std::isnan(summary.far));
    EXPECT_TRUE(std::isnan(summary.eer));
    // With no impostor tests the FAR column is empty, and JSON says null. The test's score
    // is 24 x 0.9 / 28.
    EXPECT_EQ(curveCsv(summary), "k,far,frr\n-inf,,1\n" + numberText(21.6f / 28.0) + ",,0\n");
    EXPECT_NE(jsonText(summary, {{"w.csv"}, kKeypadTickPs, {}}).find("\"far\": null,"),
              std::string::npos);
}

struct PlanCase {
    const char* name;
    std::string rows;  // of subject "s", in the own layout with a kind column
    Protocol protocol;
    bool kept;
    std::size_t set, verify;
    std::string warning;
};

void PrintTo(const PlanCase& c, std::ostream* os) {
    *os << c.name;
}

std::string rowOf(int entry, const char* kind) {
    return "s,1," + std::to_string(entry) + ",1,1,1,1,1,1,1," + kind + "\n";
}

Protocol enrolling(std::size_t i, std::size_t j) {
    Protocol protocol;
    protocol.enrol = std::array<std::size_t, 2>{i, j};
    return protocol;
}

class Planning : public testing::TestWithParam<PlanCase> {};

TEST_P(Planning, PicksTheEnrolmentOrSkipsWithAWarning) {
    const PlanCase& c = GetParam();
    const DataSet data = dataSetOf(
        "subject,session,entry,latency1,latency2,latency3,latency4,latency5,latency6,latency7,"
        "kind\n" +
        c.rows);
    const Plan plan = planSubjects(data, c.protocol);
    if (c.kept) {
        ASSERT_EQ(plan.kept.size(), 1u);
        ASSERT_EQ(plan.kept[0].enrolments.size(), 1u);
        EXPECT_EQ(plan.kept[0].enrolments[0].set, c.set);
        EXPECT_EQ(plan.kept[0].enrolments[0].verify, c.verify);
        EXPECT_TRUE(plan.warnings.empty());
    } else {
        EXPECT_TRUE(plan.kept.empty());
        EXPECT_EQ(plan.skipped, std::vector<std::string>{"s"});
        EXPECT_EQ(plan.warnings, std::vector<std::string>{c.warning});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Planning,
    testing::Values(
        PlanCase{"first two", rowOf(1, "") + rowOf(2, "") + rowOf(3, ""), {}, true, 0, 1, ""},
        PlanCase{"chosen", rowOf(1, "") + rowOf(2, "") + rowOf(3, "") + rowOf(4, ""),
                 enrolling(4, 2), true, 3, 1, ""},
        PlanCase{"chosen over kinds", rowOf(1, "set") + rowOf(2, "verify") + rowOf(3, ""),
                 enrolling(3, 1), true, 2, 0, ""},
        PlanCase{"the set right before the verify",
                 rowOf(1, "verify") + rowOf(2, "set") + rowOf(3, "set") + rowOf(4, "verify") +
                     rowOf(5, "test"),
                 {},
                 true,
                 2,
                 3,
                 ""},
        PlanCase{"too few entries",
                 rowOf(1, "") + rowOf(2, ""),
                 {},
                 false,
                 0,
                 0,
                 "subject 's' has 2 entries, fewer than 3: skipped"},
        PlanCase{"no such entry", rowOf(1, "") + rowOf(2, "") + rowOf(3, ""), enrolling(1, 4),
                 false, 0, 0, "subject 's' has no entry 4 to enrol with: skipped"},
        PlanCase{"no verify after the set",
                 rowOf(1, "verify") + rowOf(2, "set") + rowOf(3, ""),
                 {},
                 false,
                 0,
                 0,
                 "subject 's' has no set entry followed by a verify entry: skipped"}));

TEST(Evaluation, ImpostorEntriesKeepsEachOtherSubjectsFirstEntries) {
    Protocol protocol;
    protocol.tickPs = kTenMillisecondTickPs;
    protocol.impostorEntries = 2;
    const Summary summary = summaryOf(dataSetOf(kThreeSubjects), protocol);
    // a meets b1, b2, c1, c2; b meets a1, a2, c1, c2; c meets a1, a2, b1, b2.
    expectCounts(summary.genuine, 7, 4, 3, 0);
    expectCounts(summary.impostor, 12, 3, 1, 8);
}

// On a 1 s clock every entry of the three subjects is typed within 2 periods, and
// everything is within.
TEST(Evaluation, ACoarserClockHidesTheRhythm) {
    Protocol protocol;
    protocol.tickPs = 1000 * 1'000'000'000LL;
    const Summary summary = summaryOf(dataSetOf(kThreeSubjects), protocol);
    EXPECT_EQ(summary.genuine.within, 7u);
    EXPECT_EQ(summary.impostor.within, 26u);
}

TEST(Evaluation, OutputIsTheSameForOneAndEightThreads) {
    std::ifstream in(sourcePath("data/IIITBh/IIITBh-Big.csv"));
    DataSet data;
    ASSERT_FALSE(readEntries(in, "IIITBh-Big.csv", data));
    Protocol protocol;
    protocol.suggestFrr = 0.1;
    const ReportContext context{{"IIITBh-Big.csv"}, protocol.tickPs, protocol.suggestFrr};
    const Summary one = summaryOf(data, protocol, 1);
    const Summary eight = summaryOf(data, protocol, 8);
    EXPECT_EQ(jsonText(one, context), jsonText(eight, context));
    EXPECT_EQ(tableText(one, context), tableText(eight, context));
    EXPECT_EQ(curveCsv(one), curveCsv(eight));

    // And on a real data set the curve at k = 1 is the verdict counts.
    const CurvePoint unit = pointAt(one.curve, 1.0);
    EXPECT_EQ(unit.frr, one.frr);
    EXPECT_EQ(unit.far, one.far);
    for (const SubjectMeasures& subject : one.perSubject) {
        ASSERT_TRUE(subject.suggestion) << subject.name;
        EXPECT_LE(subject.suggestedFrr, 0.1) << subject.name;
    }
}

// The keypad's own recording of the worked enrolment and test, read back: the evaluation
// finds the set and verify entries by their kind and gives the keypad's levels and verdict.
TEST(Evaluation, TheKeypadsRecordingOfTheWorkedExampleReadsBack) {
    const ScratchFolder folder;
    const std::filesystem::path file = folder.path() / "entries.csv";
    std::string refusal;
    {
        auto recorder = EntryRecorder::open(file, "worked", refusal);
        ASSERT_TRUE(recorder) << refusal;
        // Moments in microseconds on one clock, half a period after each tick boundary.
        const auto moments = [](std::int64_t startUs, const PressTicks& ticks) {
            std::array<std::int64_t, 8> us{};
            for (int k = 0; k < 8; ++k) {
                us[k] = startUs + ticks[k] * 15'625 + (k == 0 ? 0 : 7'000);
            }
            return us;
        };
        const PressTicks set = {0, 20, 45, 60, 90, 110, 130, 150};
        const PressTicks verify = {0, 24, 44, 66, 90, 105, 131, 155};
        const PressTicks test = {0, 22, 50, 70, 95, 120, 140, 160};
        ASSERT_FALSE(recorder->append({{EntryKind::set, moments(1'000'000, set)},
                                       {EntryKind::verify, moments(9'000'000, verify)}}));
        ASSERT_FALSE(recorder->append({{EntryKind::test, moments(20'000'000, test)}}));
    }
    std::ifstream in(file);
    DataSet data;
    const auto error = readEntries(in, file.string(), data);
    ASSERT_FALSE(error) << error->message();
    ASSERT_EQ(data.subjects.size(), 1u);
    EXPECT_EQ(data.subjects[0].name, "worked");
    const Plan plan = planSubjects(data, Protocol{});
    ASSERT_EQ(plan.kept.size(), 1u);
    ASSERT_EQ(plan.kept[0].enrolments.size(), 1u);
    EXPECT_EQ(plan.kept[0].enrolments[0].set, 0u);
    EXPECT_EQ(plan.kept[0].enrolments[0].verify, 1u);

    const Summary summary = summaryOf(data, Protocol{});
    EXPECT_EQ(summary.perSubject.at(0).enrolled.style, 28);
    EXPECT_EQ(summary.perSubject.at(0).enrolled.numeric, 11);
    expectCounts(summary.genuine, 1, 1, 0, 0);
}

}  // namespace

// Subject a with two impostor entries from each other subject: its own a3, a4, a5 in order,
// then b1, b2, c1, c2, each with the verdict worked out by hand above.
TEST(Evaluation, KeepsEveryTestInThePlansOrder) {
    Protocol protocol;
    protocol.tickPs = kTenMillisecondTickPs;
    protocol.impostorEntries = 2;
    const DataSet data = dataSetOf(kThreeSubjects);
    const Plan plan = planSubjects(data, protocol);
    ASSERT_EQ(plan.kept.size(), 3u);
    EXPECT_EQ(plan.impostorEntries, (std::vector<std::size_t>{2, 2, 2}));
    EXPECT_EQ(plan.kept[0].enrolments[0].training, (std::vector<std::size_t>{0, 1}));

    const Evaluation evaluation = evaluate(data, plan, protocol, 1);
    const SubjectOutcome& a = evaluation.subjects[0];
    const struct {
        std::size_t subject, entry;
        bool genuine;
        Verdict verdict;
    } expected[] = {{0, 2, true, Verdict::within},      {0, 3, true, Verdict::outwithOne},
                    {0, 4, true, Verdict::outwithOne},  {1, 0, false, Verdict::outwithAll},
                    {1, 1, false, Verdict::outwithAll}, {2, 0, false, Verdict::within},
                    {2, 1, false, Verdict::within}};
    ASSERT_EQ(a.tests.size(), std::size(expected));
    // The records' scores by class, each list as SubjectScores orders them.
    std::array<std::vector<double>, 4> scores;
    for (std::size_t t = 0; t < a.tests.size(); ++t) {
        const TestRecord& record = a.tests[t];
        EXPECT_EQ(record.enrolment, 0u) << t;
        EXPECT_EQ(record.testSubject, expected[t].subject) << t;
        EXPECT_EQ(record.entry, expected[t].entry) << t;
        EXPECT_EQ(record.genuine, expected[t].genuine) << t;
        EXPECT_EQ(record.verdict, expected[t].verdict) << t;
        // Each score agrees with the verdict: strict within at most 1, loose unless outwith all.
        EXPECT_EQ(record.score <= 1.0, record.verdict == Verdict::within) << t;
        EXPECT_EQ(record.looseScore <= 1.0, record.verdict != Verdict::outwithAll) << t;
        scores[record.genuine ? 0 : 1].push_back(record.score);
        scores[record.genuine ? 2 : 3].push_back(record.looseScore);
    }
    // And the subject's counted scores are the records' scores.
    const SubjectScores& lists = evaluation.scores[0];
    const std::array<const ScoreCounts*, 4> counted{&lists.genuine, &lists.impostor,
                                                    &lists.looseGenuine, &lists.looseImpostor};
    for (std::size_t i = 0; i < scores.size(); ++i) {
        EXPECT_EQ(*counted[i], countsOf(scores[i])) << i;
    }
}

namespace {

// Without impostor records the evaluation keeps its genuine tests' records alone, in the same
// order, and everything else as it was: the counts, the scores and the whole report.
TEST(Evaluation, WithoutImpostorRecordsOnlyTheGenuineTestsAreRecorded) {
    std::ifstream in(sourcePath("data/IIITBh/IIITBh-Big.csv"));
    DataSet data;
    ASSERT_FALSE(readEntries(in, "IIITBh-Big.csv", data));
    Protocol protocol;
    const Plan plan = planSubjects(data, protocol);
    const Evaluation all = evaluate(data, plan, protocol, 2);
    protocol.impostorRecords = false;
    const Evaluation genuineOnly = evaluate(data, plan, protocol, 2);
    ASSERT_EQ(all.subjects.size(), genuineOnly.subjects.size());
    for (std::size_t s = 0; s < all.subjects.size(); ++s) {
        std::vector<TestRecord> genuine;
        std::copy_if(all.subjects[s].tests.begin(), all.subjects[s].tests.end(),
                     std::back_inserter(genuine), [](const TestRecord& t) { return t.genuine; });
        ASSERT_LT(genuine.size(), all.subjects[s].tests.size());
        const std::vector<TestRecord>& kept = genuineOnly.subjects[s].tests;
        ASSERT_EQ(kept.size(), genuine.size());
        for (std::size_t t = 0; t < kept.size(); ++t) {
            EXPECT_EQ(kept[t].entry, genuine[t].entry);
            EXPECT_EQ(kept[t].score, genuine[t].score);
        }
        EXPECT_EQ(genuineOnly.scores[s].impostor, all.scores[s].impostor);
        EXPECT_EQ(genuineOnly.scores[s].looseImpostor, all.scores[s].looseImpostor);
    }
    const ReportContext context{{"IIITBh-Big.csv"}, protocol.tickPs, protocol.suggestFrr};
    EXPECT_EQ(jsonText(summarise(genuineOnly), context), jsonText(summarise(all), context));
}

}  // namespace
