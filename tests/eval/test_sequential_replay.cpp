// The verifier's replay in the order typed (--protocol sequential) on a small data set worked
// by hand: its decisions, its updates, its checkpoints, its rates, its curve's EER, and the
// times that it takes from each layout.

#include <gtest/gtest.h>

#include <sstream>

#include "CsvReader.h"
#include "EvalFixtures.h"
#include "SequentialMeasures.h"
#include "SequentialReport.h"
#include "VerifierEntries.h"

namespace {

constexpr std::size_t kCheckpoint = 2;

struct Sequential {
    DataSet data;
    Plan plan;
    std::vector<SequentialSubject> subjects;
};

Sequential replayOf(const std::string& csv, const VerifierSettings& settings = {},
                    unsigned threads = 1) {
    Sequential run{dataSetOf(csv), {}, {}};
    Protocol protocol;
    protocol.name = ProtocolName::sequential;
    protocol.impostorEntries = 2;
    run.plan = planSubjects(run.data, protocol);
    run.subjects =
        replaySequential(verifierEntriesOf(run.data), run.plan, settings, kCheckpoint, threads);
    return run;
}

struct ExpectedTest {
    std::uint32_t testSubject;
    std::uint32_t entry;
    std::uint32_t checkpoint;
    double score;
    bool accepted;
    std::size_t templateSize;
};

TEST(SequentialReplay, DecidesAndUpdatesAsWorkedByHand) {
    const Sequential run = replayOf(kSequentialEntries);
    ASSERT_EQ(run.subjects.size(), 2U);
    const std::vector<ExpectedTest> a{{0, 2, 0, 0.0, true, 3},
                                      {0, 3, 0, 120 / 53.125, false, 3},
                                      {1, 0, 1, 10 / 53.125, true, 3},
                                      {1, 1, 1, 700 / 53.125, false, 3},
                                      {0, 4, 0, 50 / 53.125, true, 4}};
    const std::vector<ExpectedTest> b{{1, 2, 0, 0.0, true, 3}};
    for (std::size_t s = 0; s < 2; ++s) {
        const std::vector<ExpectedTest>& expected = s == 0 ? a : b;
        const std::vector<SequentialTest>& tests = run.subjects[s].tests;
        ASSERT_EQ(tests.size(), expected.size()) << "subject " << s;
        for (std::size_t t = 0; t < tests.size(); ++t) {
            SCOPED_TRACE(testing::Message() << "subject " << s << ", test " << t);
            EXPECT_EQ(tests[t].testSubject, expected[t].testSubject);
            EXPECT_EQ(tests[t].entry, expected[t].entry);
            EXPECT_EQ(tests[t].checkpoint, expected[t].checkpoint);
            EXPECT_NEAR(tests[t].decision.score, expected[t].score, 1e-12);
            EXPECT_EQ(tests[t].decision.accepted, expected[t].accepted);
            EXPECT_EQ(tests[t].decision.templateSize, expected[t].templateSize);
            EXPECT_TRUE(tests[t].decision.pressToPressOnly);
        }
    }
}

// a: 1 of 3 genuine tests refused, 1 of 2 impostor tests accepted; b: 0 of 1, and no impostor
// test. Per subject, FRR (1/3 + 0) / 2 and FAR 1/2 from a alone; pooled 1/4 and 1/2.
TEST(SequentialReplay, CountsItsRatesAndAbsorbedTests) {
    const SequentialFigures figures = sequentialFigures(replayOf(kSequentialEntries).subjects, {});
    EXPECT_DOUBLE_EQ(figures.frr.perSubject.mean, 1.0 / 6.0);
    EXPECT_DOUBLE_EQ(figures.frr.pooled, 0.25);
    EXPECT_DOUBLE_EQ(figures.far.perSubject.mean, 0.5);
    EXPECT_DOUBLE_EQ(figures.far.pooled, 0.5);
    EXPECT_EQ(figures.absorbed, 1U);
    EXPECT_EQ(figures.genuineTests, 4U);
    EXPECT_EQ(figures.impostorTests, 2U);
    EXPECT_TRUE(std::isnan(figures.frr.interval.lo));
}

TEST(SequentialReplay, AThresholdChangesTheUpdatesThatFollow) {
    // At 2.3, a4 (2.2588) is accepted and joins: a's template then holds 4 entries before the
    // checkpoint, and a5 is scored against 200, 400, 300, 420.
    VerifierSettings settings;
    settings.threshold = 2.3;
    const Sequential run = replayOf(kSequentialEntries, settings);
    const std::vector<SequentialTest>& tests = run.subjects[0].tests;
    ASSERT_EQ(tests.size(), 5U);
    EXPECT_TRUE(tests[1].decision.accepted);
    EXPECT_EQ(tests[1].decision.templateSize, 4U);
    // m = 330, â = (130 + 70 + 30 + 90) / 4 = 80, a = (320 + 5 * 0.15 * 330) / 9 = 567.5 / 9.
    EXPECT_NEAR(tests[4].decision.score, 20 / (567.5 / 9), 1e-12);
}

TEST(SequentialReplay, GivesTheSameTestsOnAnyNumberOfThreads) {
    const Sequential one = replayOf(kSequentialEntries, {}, 1);
    const Sequential four = replayOf(kSequentialEntries, {}, 4);
    ASSERT_EQ(one.subjects.size(), four.subjects.size());
    for (std::size_t s = 0; s < one.subjects.size(); ++s) {
        ASSERT_EQ(one.subjects[s].tests.size(), four.subjects[s].tests.size());
        for (std::size_t t = 0; t < one.subjects[s].tests.size(); ++t) {
            EXPECT_EQ(one.subjects[s].tests[t].decision.score,
                      four.subjects[s].tests[t].decision.score);
        }
    }
}

TEST(SequentialReplay, ScoresFileListsTheTestsInTheOrderReplayed) {
    const Sequential run = replayOf(kSequentialEntries);
    std::string csv;
    writeSequentialScoresCsv(run.data, run.plan, run.subjects,
                             [&csv](std::string_view row) { csv += row; });
    std::istringstream rows(csv);
    // Every field but the score, which the test above checks.
    std::vector<std::string> lines;
    for (std::string line; std::getline(rows, line);) {
        std::istringstream fields(line);
        std::string kept;
        int column = 0;
        for (std::string field; std::getline(fields, field, ','); ++column) {
            if (column != 7) {
                kept += (kept.empty() ? "" : ",") + field;
            }
        }
        lines.push_back(kept);
    }
    const std::vector<std::string> expected{
        "subject,enrolment,test_subject,test_session,test_entry,class,checkpoint,decision,"
        "template_size",
        "a,1:1;1:2,a,1,3,genuine,,accepted,3",
        "a,1:1;1:2,a,1,4,genuine,,refused,3",
        "a,1:1;1:2,b,1,1,impostor,1,accepted,3",
        "a,1:1;1:2,b,1,2,impostor,1,refused,3",
        "a,1:1;1:2,a,1,5,genuine,,accepted,4",
        "b,1:1;1:2,b,1,3,genuine,,accepted,3"};
    EXPECT_EQ(lines, expected);
}

struct CurveCase {
    const char* situation;
    std::vector<ThresholdPoint> points;
    std::optional<double> eer;
};

void PrintTo(const CurveCase& c, std::ostream* out) {
    *out << c.situation;
}

class CurveEqualError : public testing::TestWithParam<CurveCase> {};

TEST_P(CurveEqualError, FollowsTheStraddlingRule) {
    const CurveCase& c = GetParam();
    const std::optional<EqualError> eer = curveEqualError(c.points);
    ASSERT_EQ(eer.has_value(), c.eer.has_value());
    if (c.eer) {
        EXPECT_NEAR(eer->rate, *c.eer, 1e-12);
    }
}

INSTANTIATE_TEST_SUITE_P(
    HandWorked, CurveEqualError,
    testing::Values(
        // FRR - FAR: 0.2, then -0.2 at the next point: halfway, FAR 0.1 + 0.5 (0.3 - 0.1).
        CurveCase{"straddled", {{1.0, 0.4, 0.0}, {1.5, 0.3, 0.1}, {2.0, 0.1, 0.3}}, 0.2},
        // A gap of exactly 0 is the last point >= 0: the EER is its own FAR.
        CurveCase{"meetsAtAPoint", {{1.0, 0.2, 0.2}, {2.0, 0.1, 0.4}}, 0.2},
        CurveCase{"allAbove", {{1.0, 0.4, 0.0}, {2.0, 0.3, 0.1}}, std::nullopt},
        CurveCase{"allBelow", {{1.0, 0.1, 0.4}, {2.0, 0.0, 0.5}}, std::nullopt}),
    [](const testing::TestParamInfo<CurveCase>& info) { return info.param.situation; });

// The benchmark layout with 10 keys: each key's hold is its number / 100 s, each
// press-to-press time 1 + its number / 100 s. The verifier takes the first 8 keys.
TEST(VerifierEntries, TakeTheFirstEightKeysOfTheBenchmarkLayout) {
    // Streamed piece by piece: a literal before a string draws a false GCC 12 warning in
    // Release.
    std::ostringstream header;
    std::ostringstream row;
    header << "subject,sessionIndex,rep";
    row << "s,1,1";
    for (int key = 1; key <= 10; ++key) {
        const char name = static_cast<char>('a' + key - 1);
        header << ",H." << name;
        row << ',' << key / 100.0;
        if (key < 10) {
            const char next = static_cast<char>('a' + key);
            header << ",DD." << name << '.' << next << ",UD." << name << '.' << next;
            row << ',' << 1 + key / 100.0 << ",1";
        }
    }
    DataSet data;
    std::istringstream in(header.str() + '\n' + row.str() + '\n');
    ASSERT_FALSE(readEntries(in, "test.csv", data, {true, true}));
    const EntryTimes entry = verifierEntriesOf(data).at(0).at(0);
    ASSERT_TRUE(entry.holds);
    for (std::size_t key = 0; key < kHoldsPerEntry; ++key) {
        EXPECT_DOUBLE_EQ(entry.holds->at(key), (key + 1) / 100.0);
    }
    for (std::size_t key = 0; key < kPressToPressPerEntry; ++key) {
        EXPECT_DOUBLE_EQ(entry.pressToPress[key], 1 + (key + 1) / 100.0);
    }
}

TEST(VerifierEntries, TakeTheLatenciesOfTheKeypadsLayoutWithoutHolds) {
    DataSet data;
    std::istringstream in(kSequentialEntries);
    ASSERT_FALSE(readEntries(in, "test.csv", data, {true, true}));
    const EntryTimes entry = verifierEntriesOf(data).at(0).at(3);
    EXPECT_FALSE(entry.holds);
    EXPECT_EQ(entry.pressToPress[6], 0.42);
}

TEST(VerifierEntries, TakeTheKeypadsHoldsAndKeepTheEntriesWithoutThem) {
    DataSet data;
    std::istringstream in(
        "subject,session,entry,latency1,latency2,latency3,latency4,latency5,latency6,latency7,"
        "kind,style_level,numeric_level,hold1,hold2,hold3,hold4,hold5,hold6,hold7,hold8\n"
        "a,1,1,200,200,200,200,200,200,200,set,,,80,81,82,83,84,85,86,87.5\n"
        "a,1,2,210,210,210,210,210,210,210,verify,,,,,,,,,,\n");
    ASSERT_FALSE(readEntries(in, "test.csv", data, {true, true}));
    const std::vector<EntryTimes> entries = verifierEntriesOf(data).at(0);
    ASSERT_EQ(entries.size(), 2U);
    ASSERT_TRUE(entries[0].holds);
    EXPECT_EQ(entries[0].holds->at(7), 0.0875);
    EXPECT_EQ(entries[0].pressToPress[0], 0.2);
    EXPECT_FALSE(entries[1].holds);
}

}  // namespace
