#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "Ageing.h"
#include "CsvReader.h"
#include "EnrolmentQuality.h"
#include "EnrolmentSweep.h"
#include "EvalFixtures.h"
#include "HeldOutReport.h"
#include "PooledSuggestions.h"
#include "Roc.h"
#include "SuggestionHeldOut.h"

// The protocol's measures on small cases worked by hand: enrolment quality, ageing, the sweep
// and the held-out suggestion.

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

void expectRate(double actual, double expected, const std::string& what) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << what << " is " << actual;
    } else {
        EXPECT_NEAR(actual, expected, 1e-12) << what;
    }
}

struct LevelsCase {
    const char* name;
    Levels stored;
    bool degenerate;
    bool beyondSliders;
};

void PrintTo(const LevelsCase& c, std::ostream* out) {
    *out << c.name;
}

class StoredLevels : public testing::TestWithParam<LevelsCase> {};

TEST_P(StoredLevels, AreDegenerateOrBeyondTheSliders) {
    const LevelsCase& c = GetParam();
    EXPECT_EQ(isDegenerate(c.stored), c.degenerate);
    EXPECT_EQ(isBeyondSliders(c.stored), c.beyondSliders);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredLevels,
                         testing::Values(LevelsCase{"both 0", {0, 0}, true, false},
                                         LevelsCase{"style 0", {0, 7}, true, false},
                                         LevelsCase{"numeric 0", {7, 0}, true, false},
                                         LevelsCase{"both 1", {1, 1}, true, false},
                                         LevelsCase{"style 2", {2, 1}, false, false},
                                         LevelsCase{"numeric 2", {1, 2}, false, false},
                                         LevelsCase{"the sliders' tops", {100, 50}, false, false},
                                         LevelsCase{"style 101", {101, 50}, false, true},
                                         LevelsCase{"numeric 51", {100, 51}, false, true},
                                         LevelsCase{
                                             "numeric 0 and style 300", {300, 0}, true, true}));

TEST(FailureToEnrol, IsTheShareOfTheAttempts) {
    expectRate(failureToEnrolRate(0, 0), kNaN, "no attempts");
    expectRate(failureToEnrolRate(0, 4), 0.0, "none skipped");
    expectRate(failureToEnrolRate(1, 4), 0.25, "one of four");
}

// A subject whose pair would enrol but has nothing to test it with is excluded for lack of
// test data, and is no attempt to enrol; one whose entries cannot enrol it is a failure.
TEST(FailureToEnrol, CountsOnlyTheEnrolmentAttempts) {
    const std::string header =
        "subject,session,entry,latency1,latency2,latency3,latency4,latency5,latency6,latency7,"
        "kind\n";
    const auto row = [](const std::string& subject, int entry, const std::string& kind) {
        return subject + ",1," + std::to_string(entry) + ",200,200,200,200,200,200,200," + kind +
               "\n";
    };
    const DataSet data =
        dataSetOf(header + row("a", 1, "") + row("a", 2, "") + row("a", 3, "") +
                  row("pair", 1, "") + row("pair", 2, "") + row("one", 1, "") +
                  row("set", 1, "set") + row("set", 2, "verify") + row("unset", 1, "verify") +
                  row("unset", 2, "set") + row("b", 1, "") + row("b", 2, "") + row("b", 3, ""));
    Protocol protocol;
    protocol.tickPs = kTenMillisecondTickPs;
    const Plan plan = planSubjects(data, protocol);
    const EnrolmentQuality quality =
        enrolmentQualityOf(data, plan, evaluate(data, plan, protocol, 1));
    const auto names = [](const std::vector<SkippedSubject>& subjects) {
        std::vector<std::string> list;
        for (const SkippedSubject& subject : subjects) {
            list.push_back(subject.name + ": " + subject.reason);
        }
        return list;
    };
    EXPECT_EQ(names(quality.notEnrolled),
              (std::vector<std::string>{"one: too few entries", "unset: too few entries"}));
    EXPECT_EQ(names(quality.excluded),
              (std::vector<std::string>{"pair: too few entries to test the enrolment",
                                        "set: too few entries to test the enrolment"}));
    EXPECT_EQ(quality.attempts, 4u);
    expectRate(quality.failureToEnrolRate, 0.5, "two of four attempts");
}

struct AgeingCase {
    const char* name;
    std::vector<DistancedTest> tests;
    std::vector<AgeingRow> rows;
};

void PrintTo(const AgeingCase& c, std::ostream* out) {
    *out << c.name;
}

class Ageing : public testing::TestWithParam<AgeingCase> {};

TEST_P(Ageing, GivesTheFrrAtEachSessionDistance) {
    const AgeingCase& c = GetParam();
    const std::vector<AgeingRow> rows = frrBySessionDistance(c.tests);
    ASSERT_EQ(rows.size(), c.rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r].distance, c.rows[r].distance) << r;
        EXPECT_EQ(rows[r].tests, c.rows[r].tests) << r;
        EXPECT_EQ(rows[r].refused, c.rows[r].refused) << r;
        expectRate(rows[r].frr, c.rows[r].frr, "row " + std::to_string(r));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Ageing,
    testing::Values(AgeingCase{"no tests", {}, {}},
                    AgeingCase{"one distance",
                               {{1, true}, {1, false}, {1, false}, {1, true}},
                               {{1, 4, 2, 0.5}}},
                    // Under `all` tests typed before the enrolment have a negative distance.
                    AgeingCase{"in rising distance, whatever the order of the tests",
                               {{2, true}, {0, false}, {2, false}, {-1, true}, {0, false}},
                               {{-1, 1, 1, 1.0}, {0, 2, 0, 0.0}, {2, 2, 1, 0.5}}}));

// Each pair's own figures, counted as the replay goes, against the same figures worked out
// from the records of its tests, on the shipped data set: each of its 12 subjects' 129 pairs
// is tested by the 20 entries after it and by the first 10 entries of each other subject.
TEST(EnrolmentSweep, EachPairIsMeasuredOnItsOwnTests) {
    Protocol protocol;
    protocol.name = ProtocolName::after;
    protocol.enrolSweep = true;
    protocol.impostorEntries = 10;
    DataSet data;
    ASSERT_FALSE(readEntryFile(sourcePath("data/IIITBh/IIITBh-Big.csv"), data, {}));
    const Plan plan = planSubjects(data, protocol);
    const Evaluation evaluation = evaluate(data, plan, protocol, 2);
    ASSERT_EQ(evaluation.subjects.size(), 12u);
    for (const SubjectOutcome& outcome : evaluation.subjects) {
        const std::vector<PairRates> rates = pairRatesOf(outcome);
        ASSERT_EQ(rates.size(), 129u) << outcome.name;
        for (std::uint32_t n = 0; n < rates.size(); ++n) {
            std::vector<double> genuine;
            std::vector<double> impostor;
            std::size_t refused = 0;
            std::size_t accepted = 0;
            for (const TestRecord& test : outcome.tests) {
                if (test.enrolment == n) {
                    (test.genuine ? genuine : impostor).push_back(test.score);
                    refused += test.genuine && test.verdict != Verdict::within ? 1 : 0;
                    accepted += !test.genuine && test.verdict == Verdict::within ? 1 : 0;
                }
            }
            ASSERT_EQ(genuine.size(), 20u);
            ASSERT_EQ(impostor.size(), 110u);
            const std::string pair = outcome.name + " pair " + std::to_string(n + 1);
            expectRate(rates[n].frr, static_cast<double>(refused) / 20.0, pair + " FRR");
            expectRate(rates[n].far, static_cast<double>(accepted) / 110.0, pair + " FAR");
            expectRate(rates[n].eer, equalErrorRate(countsOf(genuine), countsOf(impostor))->rate,
                       pair + " EER");
        }
    }
}

// A pair's FAR is the strict one: only an impostor test within both levels is accepted, not
// one outwith a single level, as the loose policy would. One genuine test within and
// impostors outwith one and outwith all: FAR 0, where the loose FAR is 1/2.
TEST(EnrolmentSweep, APairsFarIsTheStrictOne) {
    EnrolmentCounts pair{{}, {}, kNaN};
    pair.genuine.add(Verdict::within);
    pair.impostor.add(Verdict::outwithOne);
    pair.impostor.add(Verdict::outwithAll);
    SubjectOutcome outcome;
    outcome.byEnrolment = {pair};
    const std::vector<PairRates> rates = pairRatesOf(outcome);
    ASSERT_EQ(rates.size(), 1u);
    expectRate(rates[0].far, 0.0, "pair 1 FAR");
}

// Subject 1's pairs: (FRR, FAR, EER) = (0.5, 0.5, 0.5) and (0, -, -); subject 2's one pair:
// (1, 0, 0.25). Over the 3 pairs: FRR 0.5, 0 and 1, mean 0.5 and sd 0.5; FAR 0.5 and 0, mean
// 0.25 and sd sqrt(2 x 0.25^2) = 0.3536; EER 0.5 and 0.25, mean 0.375. At position 1 both
// subjects: FRR (0.5 + 1) / 2, FAR (0.5 + 0) / 2; at 2 only subject 1.
TEST(EnrolmentSweep, AveragesOverPairsAndOverSubjectsAtEachPosition) {
    const SweepSummary sweep =
        sweepSummaryOf({{{0.5, 0.5, 0.5}, {0.0, kNaN, kNaN}}, {{1.0, 0.0, 0.25}}});
    EXPECT_EQ(sweep.pairs, 3u);
    expectRate(sweep.frr.mean, 0.5, "FRR mean");
    expectRate(sweep.frr.sd, 0.5, "FRR sd");
    expectRate(sweep.far.mean, 0.25, "FAR mean");
    expectRate(sweep.far.sd, std::sqrt(2 * 0.25 * 0.25), "FAR sd");
    expectRate(sweep.eer.mean, 0.375, "EER mean");
    ASSERT_EQ(sweep.curve.size(), 2u);
    EXPECT_EQ(sweep.curve[0].position, 1u);
    EXPECT_EQ(sweep.curve[0].subjects, 2u);
    expectRate(sweep.curve[0].frr, 0.75, "position 1 FRR");
    expectRate(sweep.curve[0].far, 0.25, "position 1 FAR");
    EXPECT_EQ(sweep.curve[1].position, 2u);
    EXPECT_EQ(sweep.curve[1].subjects, 1u);
    expectRate(sweep.curve[1].frr, 0.0, "position 2 FRR");
    expectRate(sweep.curve[1].far, kNaN, "position 2 FAR");
}

TEST(EnrolmentSweep, WithoutPairsHasNoCurve) {
    const SweepSummary sweep = sweepSummaryOf({});
    EXPECT_EQ(sweep.pairs, 0u);
    EXPECT_TRUE(sweep.curve.empty());
    expectRate(sweep.frr.mean, kNaN, "FRR mean");
}

struct HeldOutCase {
    const char* name;
    std::vector<Levels> genuine;  // in the order typed
    std::vector<Levels> impostors;
    Levels stored;
    double frr;
    std::size_t fitTests;
    Levels fitted;
    AcceptanceCounts heldOut;
    Levels clipped;
    AcceptanceCounts clippedCounts;
};

void PrintTo(const HeldOutCase& c, std::ostream* out) {
    *out << c.name;
}

class HeldOutSuggestions : public testing::TestWithParam<HeldOutCase> {};

void expectCounts(const AcceptanceCounts& actual, const AcceptanceCounts& expected,
                  const char* what) {
    EXPECT_EQ(actual.genuineTests, expected.genuineTests) << what;
    EXPECT_EQ(actual.genuineAccepted, expected.genuineAccepted) << what;
    EXPECT_EQ(actual.impostorTests, expected.impostorTests) << what;
    EXPECT_EQ(actual.impostorAccepted, expected.impostorAccepted) << what;
}

TEST_P(HeldOutSuggestions, AreFittedOnTheFirstHalfAndJudgedOnTheSecond) {
    const HeldOutCase& c = GetParam();
    const auto held = heldOutSuggestion(c.genuine, c.impostors, c.stored, c.frr);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->fitTests, c.fitTests);
    EXPECT_EQ(held->fitted.levels.style, c.fitted.style);
    EXPECT_EQ(held->fitted.levels.numeric, c.fitted.numeric);
    expectCounts(held->heldOut, c.heldOut, "held out");
    EXPECT_EQ(held->clipped.style, c.clipped.style);
    EXPECT_EQ(held->clipped.numeric, c.clipped.numeric);
    expectCounts(held->clippedCounts, c.clippedCounts, "clipped");
}

// A test is within when its levels reduced by 10 % are at most the stored ones.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeldOutSuggestions,
    testing::Values(
        // The first 3 of 5 need the factors 0.9, 1.8 and 2.7 on (10, 10): k = 2.7, levels
        // (27, 27). Held out, (11, 11) needs 9.9 and is accepted, (40, 40) needs 36 and is
        // not; impostor (29, 29) needs 26.1, (31, 10) 27.9 and (100, 0) 90.
        HeldOutCase{"an odd number of tests",
                    {{10, 10}, {20, 10}, {30, 0}, {11, 11}, {40, 40}},
                    {{29, 29}, {31, 10}, {100, 0}},
                    {10, 10},
                    0.0,
                    3,
                    {27, 27},
                    {2, 1, 3, 1},
                    {27, 27},
                    {2, 1, 3, 1}},
        // The first needs 180 / 100 = 1.8 on (100, 40): levels (180, 72), clipped (100, 50).
        // Held out, (150, 50) needs (135, 45): accepted at (180, 72), not at (100, 50).
        // Impostor (100, 50) needs (90, 45) and is accepted at both.
        HeldOutCase{"clipped to the sliders",
                    {{200, 10}, {150, 50}},
                    {{100, 50}},
                    {100, 40},
                    0.0,
                    1,
                    {180, 72},
                    {1, 1, 1, 1},
                    {100, 50},
                    {1, 0, 1, 1}},
        // Rejecting at most 1 of the first 2 (frr 0.5): the smaller factor, 0.9.
        HeldOutCase{"an allowance of refusals",
                    {{10, 10}, {40, 40}, {10, 10}},
                    {},
                    {10, 10},
                    0.5,
                    2,
                    {9, 9},
                    {1, 1, 0, 0},
                    {9, 9},
                    {1, 1, 0, 0}}));

TEST(HeldOutSuggestions, NeedPositiveStoredLevelsAndAGenuineTest) {
    EXPECT_FALSE(heldOutSuggestion({{10, 10}}, {}, {0, 10}, 0.1));
    EXPECT_FALSE(heldOutSuggestion({}, {{10, 10}}, {10, 10}, 0.1));
}

TEST(HeldOutSuggestions, PoolOnlyTheSubjectsThatHaveOne) {
    SubjectOutcome with;
    with.suggestion = Suggestion{1.0, {10, 10}};
    with.suggestedGenuineTests = 4;
    with.suggestedGenuineAccepted = 3;
    with.suggestedImpostorTests = 10;
    with.suggestedImpostorAccepted = 1;
    with.heldOutSuggestion =
        HeldOutSuggestion{{1.0, {10, 10}}, 2, {2, 1, 10, 2}, {10, 10}, {2, 1, 10, 2}};
    SubjectOutcome other = with;
    other.heldOutSuggestion->heldOut = {4, 4, 20, 0};
    SubjectOutcome without;
    without.suggestedGenuineTests = 4;
    const PooledSuggestions pooled = pooledSuggestionsOf({with, without, other});
    EXPECT_EQ(pooled.subjects, 2u);
    // In sample 6 of 8 genuine accepted, 2 of 20 impostors; held out 5 of 6 and 2 of 30.
    expectRate(pooled.inSample.frr(), 0.25, "in sample FRR");
    expectRate(pooled.inSample.far(), 0.1, "in sample FAR");
    expectRate(pooled.heldOut.frr(), 1.0 / 6.0, "held out FRR");
    expectRate(pooled.heldOut.far(), 2.0 / 30.0, "held out FAR");
    expectRate(pooled.clipped.frr(), 0.5, "clipped FRR");
}

// The widest cells that a real run gives (names of 18 characters, rates of 100 %, levels of four
// digits) keep every line of the table within 100 columns.
TEST(HeldOutSuggestions, TableFitsIn100Columns) {
    SubjectOutcome subject;
    subject.name = std::string(18, 'n');
    subject.heldOutSuggestion = HeldOutSuggestion{
        {99.999, {9999, 9999}}, 9999, {9999, 0, 99999, 99999}, {100, 50}, {9999, 0, 99999, 99999}};
    SubjectOutcome none;
    none.name = subject.name;
    none.enrolments = {{9999, 9999}};
    const std::vector<SubjectOutcome> subjects{subject, none};
    std::istringstream table(heldOutTable(subjects, pooledSuggestionsOf(subjects)));
    for (std::string line; std::getline(table, line);) {
        EXPECT_LE(line.size(), 100u) << line;
    }
}

}  // namespace
