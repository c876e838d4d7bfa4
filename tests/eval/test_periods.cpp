#include <gtest/gtest.h>

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "EvalFixtures.h"
#include "ReportWriters.h"

// Recordings with more than one enrolment: which enrolment judges which test, who the
// impostors are, and the verdicts against the levels recorded with the tests.

namespace {

constexpr std::int64_t kPsPerMs = 1'000'000'000;

// An entry typed at an even rhythm of `ms` between keys, with one gap `slowerMs` longer.
RecordedEntry entryOf(std::int64_t session, std::int64_t number, EntryKind kind, int ms,
                      int slowerMs = 0,
                      std::optional<std::array<std::int32_t, 2>> levels = std::nullopt) {
    RecordedEntry entry{session, number, {}, kind, levels};
    entry.latencyPs.fill(ms * kPsPerMs);
    entry.latencyPs[3] += slowerMs * kPsPerMs;
    return entry;
}

DataSet dataSetOfSubjects(std::vector<Subject> subjects) {
    DataSet data;
    for (Subject& subject : subjects) {
        data.subjectIndex.emplace(subject.name, data.subjects.size());
        data.subjects.push_back(std::move(subject));
    }
    return data;
}

Protocol tenMillisecondTicks() {
    Protocol protocol;
    protocol.tickPs = kTenMillisecondTickPs;
    return protocol;
}

void expectCounts(const VerdictCounts& counts, std::size_t tests, std::size_t within,
                  std::size_t one, std::size_t all) {
    EXPECT_EQ(counts.tests, tests);
    EXPECT_EQ(counts.within, within);
    EXPECT_EQ(counts.outwithOne, one);
    EXPECT_EQ(counts.outwithAll, all);
}

struct PeriodCase {
    const char* name;
    std::vector<EntryKind> kinds;  // of one subject, in the order typed
    std::vector<EnrolmentPlan> enrolments;
    std::vector<std::string> warnings;
};

void PrintTo(const PeriodCase& c, std::ostream* out) {
    *out << c.name;
}

class EnrolmentPeriods : public testing::TestWithParam<PeriodCase> {};

TEST_P(EnrolmentPeriods, EachSetWithItsVerifyOpensOne) {
    const PeriodCase& c = GetParam();
    Subject subject{"s", {}};
    for (std::size_t e = 0; e < c.kinds.size(); ++e) {
        subject.entries.push_back(entryOf(1, static_cast<std::int64_t>(e + 1), c.kinds[e], 100));
    }
    const Plan plan = planSubjects(dataSetOfSubjects({subject}), Protocol{});
    ASSERT_EQ(plan.kept.size(), 1u);
    const std::vector<EnrolmentPlan>& enrolments = plan.kept[0].enrolments;
    ASSERT_EQ(enrolments.size(), c.enrolments.size());
    for (std::size_t n = 0; n < enrolments.size(); ++n) {
        EXPECT_EQ(enrolments[n].set, c.enrolments[n].set) << "enrolment " << n;
        EXPECT_EQ(enrolments[n].verify, c.enrolments[n].verify) << "enrolment " << n;
        EXPECT_EQ(enrolments[n].tests, c.enrolments[n].tests) << "enrolment " << n;
    }
    EXPECT_EQ(plan.warnings, c.warnings);
}

using K = EntryKind;

const PeriodCase kPeriodCases[] = {
    {"OneEnrolment", {K::set, K::verify, K::test, K::test}, {{0, 1, {2, 3}}}, {}},
    {"NewPinAgain",
     {K::set, K::verify, K::test, K::set, K::verify, K::test, K::test},
     {{0, 1, {2}}, {3, 4, {5, 6}}},
     {}},
    // A set entry whose verify never came enrols nothing and is no test.
    {"SetWithoutItsVerify", {K::set, K::verify, K::test, K::set, K::test}, {{0, 1, {2, 4}}}, {}},
    {"TestsBeforeAnyEnrolment",
     {K::test, K::test, K::set, K::verify, K::test},
     {{2, 3, {4}}},
     {"2 entries typed before any enrolment of their subject: skipped"}},
    {"OneTestBeforeAnyEnrolment",
     {K::test, K::set, K::verify},
     {{1, 2, {}}},
     {"1 entry typed before any enrolment of their subject: skipped"}},
};

INSTANTIATE_TEST_SUITE_P(Kinds, EnrolmentPeriods, testing::ValuesIn(kPeriodCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Sessions in order, whatever the order of the rows in the file: the test of session 2 is
// typed after the enrolment of session 1.
TEST(EnrolmentPeriods, FollowTheSessionsNotTheRowsOfTheFile) {
    const DataSet data = dataSetOf(
        "subject,session,entry,latency1,latency2,latency3,latency4,latency5,latency6,latency7,"
        "kind\n"
        "s,2,1,1,1,1,1,1,1,1,test\n"
        "s,1,1,1,1,1,1,1,1,1,set\n"
        "s,1,2,1,1,1,1,1,1,1,verify\n");
    const Plan plan = planSubjects(data, Protocol{});
    ASSERT_EQ(plan.kept.size(), 1u);
    ASSERT_EQ(plan.kept[0].enrolments.size(), 1u);
    EXPECT_EQ(plan.kept[0].enrolments[0].tests, std::vector<std::size_t>{2});
    EXPECT_TRUE(plan.warnings.empty());
}

// "twice" enrols at 100 ms a key, then again at 400 ms; each of its tests is typed like the
// enrolment in force, and so is within it, while against the other enrolment it would be
// outwith all. "once" types at 250 ms. Impostors: once's 3 entries against each of twice's
// 2 enrolments, and twice's 6 entries against once's.
TEST(EnrolmentPeriods, EachTestIsJudgedByTheEnrolmentInForceWhenTyped) {
    const DataSet data = dataSetOfSubjects({
        {"twice",
         {entryOf(1, 1, K::set, 100), entryOf(1, 2, K::verify, 100), entryOf(1, 3, K::test, 100),
          entryOf(1, 4, K::set, 400), entryOf(1, 5, K::verify, 400), entryOf(1, 6, K::test, 400)}},
        {"once",
         {entryOf(1, 1, K::set, 250), entryOf(1, 2, K::verify, 250), entryOf(1, 3, K::test, 250)}},
    });
    const Summary summary = summaryOf(data, tenMillisecondTicks());
    ASSERT_EQ(summary.perSubject.size(), 2u);
    const SubjectMeasures& twice = summary.perSubject[0];
    EXPECT_EQ(twice.enrolments, 2u);
    EXPECT_EQ(twice.frr, 0.0);
    // The set and verify entries are no tests: two genuine tests for twice, one for once.
    expectCounts(summary.genuine, 3, 3, 0, 0);
    expectCounts(summary.impostor, 12, 0, 0, 12);
    EXPECT_EQ(summary.genuineAsTyped.tests, 0u);

    // Each subject's counted scores, which every curve reads, are those of all its
    // enrolments' tests, as its records give them: twice's 2 genuine and 6 impostor tests.
    const Protocol protocol = tenMillisecondTicks();
    const Evaluation evaluation = evaluate(data, planSubjects(data, protocol), protocol, 1);
    for (std::size_t s = 0; s < evaluation.subjects.size(); ++s) {
        std::vector<double> genuine;
        std::vector<double> impostor;
        for (const TestRecord& test : evaluation.subjects[s].tests) {
            (test.genuine ? genuine : impostor).push_back(test.score);
        }
        EXPECT_EQ(evaluation.scores[s].genuine, countsOf(genuine)) << s;
        EXPECT_EQ(evaluation.scores[s].impostor, countsOf(impostor)) << s;
    }
    EXPECT_EQ(evaluation.scores[0].impostor.size(), 6u);
}

// The levels recorded with each test, where the slider moved between tests: the verdicts as
// typed are against those, the replayed ones against the enrolment. A test 30 ms slow at its
// 5th key measures S 4, N 3 against an even enrolment (S 1, N 1): outwith all there, within
// levels of 1000, outwith all against 0; an even test measures 0, 0, within anything.
TEST(EnrolmentPeriods, TheVerdictsAsTypedUseTheRecordedLevels) {
    using Typed = std::array<std::int32_t, 2>;
    const DataSet data = dataSetOfSubjects({
        {"moved",
         {entryOf(1, 1, K::set, 100), entryOf(1, 2, K::verify, 100),
          entryOf(1, 3, K::test, 100, 0, Typed{0, 0}),
          entryOf(1, 4, K::test, 100, 30, Typed{1000, 1000}), entryOf(1, 5, K::set, 400),
          entryOf(1, 6, K::verify, 400), entryOf(1, 7, K::test, 400, 30, Typed{0, 0}),
          entryOf(1, 8, K::test, 400)}},
    });
    const Summary summary = summaryOf(data, tenMillisecondTicks());
    expectCounts(summary.genuine, 4, 2, 0, 2);
    // The last test carries no levels and is left out.
    expectCounts(summary.genuineAsTyped, 3, 2, 0, 1);

    const ReportContext context{{"moved.csv"}, kTenMillisecondTickPs, {}};
    EXPECT_NE(tableText(summary, context)
                  .find("\nAs typed              3            2            0            1\n"),
              std::string::npos)
        << tableText(summary, context);
    const auto json = nlohmann::json::parse(jsonText(summary, context));
    EXPECT_EQ(
        json.at("genuine_as_typed"),
        (nlohmann::json{{"tests", 3}, {"within", 2}, {"outwith_one", 0}, {"outwith_all", 1}}));
    // Where they cannot repeat the Result windows' verdicts, the table says why instead.
    ReportContext replayed = context;
    replayed.asTypedLeftOut = asTypedLeftOut(tenMillisecondTicks());
    const std::string table = tableText(summary, replayed);
    EXPECT_EQ(table.find("As typed  "), std::string::npos) << table;
    EXPECT_NE(table.find("As typed: left out, since the replay's tick is not the keypad's "
                         "15.625 ms.\n"),
              std::string::npos)
        << table;
    const auto replayedJson = nlohmann::json::parse(jsonText(summary, replayed));
    EXPECT_FALSE(replayedJson.contains("genuine_as_typed"));
    EXPECT_EQ(replayedJson.at("genuine_as_typed_left_out"), replayed.asTypedLeftOut);
    // Without recorded levels there is no such row or key.
    const Summary plain = summaryOf(dataSetOf(kThreeSubjects), tenMillisecondTicks());
    EXPECT_EQ(tableText(plain, context).find("As typed"), std::string::npos);
    EXPECT_FALSE(nlohmann::json::parse(jsonText(plain, context)).contains("genuine_as_typed"));
}

// Only the keypad's tick and the recording's own set and verify pairs give the verdicts that
// the Result windows showed.
TEST(EnrolmentPeriods, TheVerdictsAsTypedNeedTheRecordingsTickAndPeriods) {
    const std::string otherEntries =
        "the protocol enrols from other entries than the recording's set and verify pairs";
    Protocol recorded;
    EXPECT_EQ(asTypedLeftOut(recorded), "");
    recorded.name = ProtocolName::after;
    EXPECT_EQ(asTypedLeftOut(recorded), "");
    Protocol chosen;
    chosen.enrol = std::array<std::size_t, 2>{1, 2};
    EXPECT_EQ(asTypedLeftOut(chosen), otherEntries);
    Protocol sweep;
    sweep.enrolSweep = true;
    EXPECT_EQ(asTypedLeftOut(sweep), otherEntries);
    Protocol benchmark;
    benchmark.name = ProtocolName::benchmark;
    EXPECT_EQ(asTypedLeftOut(benchmark), otherEntries);
    EXPECT_EQ(asTypedLeftOut(tenMillisecondTicks()),
              "the replay's tick is not the keypad's 15.625 ms");
}

struct ImpostorCase {
    const char* name;
    std::vector<std::string> order;  // of the subjects in the data set
};

void PrintTo(const ImpostorCase& c, std::ostream* out) {
    *out << c.name;
}

class ImpostorsOfEachSubject : public testing::TestWithParam<ImpostorCase> {};

// "few" has 2 entries, too few to enrol, but its entries are still attempts against the
// others. a and b type evenly at 100 and 300 ms, few at 600: every impostor test is outwith
// all, and a subject's own entries, were they among its impostors, would be within.
TEST_P(ImpostorsOfEachSubject, AreEveryEntryOfEveryOtherSubjectSkippedOnesIncluded) {
    const auto subjectNamed = [](const std::string& name) {
        const int ms = name == "a" ? 100 : name == "b" ? 300 : 600;
        Subject subject{name, {}};
        for (std::int64_t e = 1; e <= (name == "few" ? 2 : 3); ++e) {
            subject.entries.push_back(entryOf(1, e, K::unknown, ms));
        }
        return subject;
    };
    std::vector<Subject> subjects;
    for (const std::string& name : GetParam().order) {
        subjects.push_back(subjectNamed(name));
    }
    const Summary summary = summaryOf(dataSetOfSubjects(subjects), tenMillisecondTicks());
    EXPECT_EQ(summary.skipped, std::vector<std::string>{"few"});
    ASSERT_EQ(summary.perSubject.size(), 2u);
    for (const SubjectMeasures& subject : summary.perSubject) {
        EXPECT_EQ(subject.frr, 0.0) << subject.name;
        EXPECT_EQ(subject.far, 0.0) << subject.name;
        EXPECT_EQ(subject.looseFar, 0.0) << subject.name;
    }
    // 3 of the other kept subject and 2 of few, for each of the two.
    expectCounts(summary.impostor, 10, 0, 0, 10);
    expectCounts(summary.genuine, 2, 2, 0, 0);
}

INSTANTIATE_TEST_SUITE_P(Orders, ImpostorsOfEachSubject,
                         testing::Values(ImpostorCase{"SkippedFirst", {"few", "a", "b"}},
                                         ImpostorCase{"SkippedBetween", {"a", "few", "b"}},
                                         ImpostorCase{"SkippedLast", {"b", "a", "few"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// 2^24 ticks of 0.01 ms are 167.77216 s: an entry of 7 half-minute gaps is beyond them, one
// of 7 gaps of 23.96 s (167.72 s) is not. Said once, however many entries.
TEST(Planning, WarnsOnceWhereAnEntryIsBeyondSinglePrecision) {
    Protocol protocol;
    protocol.tickPs = 10'000'000;
    const auto warningsFor = [&](int ms) {
        Subject subject{"s", {}};
        for (std::int64_t e = 1; e <= 4; ++e) {
            subject.entries.push_back(entryOf(1, e, K::unknown, ms));
        }
        return planSubjects(dataSetOfSubjects({subject}), protocol).warnings;
    };
    EXPECT_EQ(warningsFor(30'000),
              std::vector<std::string>{
                  "an entry takes more than 2^24 ticks: beyond that single precision does not "
                  "hold every tick count, and rounding decides its levels"});
    EXPECT_TRUE(warningsFor(23'960).empty());
}

}  // namespace
