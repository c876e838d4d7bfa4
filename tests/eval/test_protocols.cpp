#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "EvalFixtures.h"

// Which entries enrol, test, train and play the impostor under each protocol.

namespace {

using Entries = std::vector<std::size_t>;

struct PlanCase {
    const char* name;
    Protocol protocol;
    // Subject a's enrolments, and the entries of b that test a.
    std::vector<EnrolmentPlan> enrolments;
    Entries impostorsOfA;
    std::vector<std::string> skipReasons;
};

void PrintTo(const PlanCase& c, std::ostream* out) {
    *out << c.name;
}

Protocol protocolOf(ProtocolName name) {
    Protocol protocol;
    protocol.name = name;
    return protocol;
}

Protocol enrolling(Protocol protocol, std::size_t i, std::size_t j) {
    protocol.enrol = std::array<std::size_t, 2>{i, j};
    return protocol;
}

Protocol benchmarkOf(std::size_t trainSessions) {
    Protocol protocol = protocolOf(ProtocolName::benchmark);
    protocol.trainSessions = trainSessions;
    return protocol;
}

Protocol withImpostorEntries(Protocol protocol, std::size_t k) {
    protocol.impostorEntries = k;
    return protocol;
}

Protocol sweepOf(std::size_t window) {
    Protocol protocol = protocolOf(ProtocolName::after);
    protocol.enrolSweep = true;
    protocol.window = window;
    return protocol;
}

// The planned impostor entries of a subject, its first `count`.
Entries firstEntries(std::size_t count) {
    Entries entries(count);
    std::iota(entries.begin(), entries.end(), std::size_t{0});
    return entries;
}

class Protocols : public testing::TestWithParam<PlanCase> {};

TEST_P(Protocols, PlanTheEntriesOfEachTest) {
    const PlanCase& c = GetParam();
    const Plan plan = planSubjects(dataSetOf(kTwoSubjectsInSessions), c.protocol);
    EXPECT_EQ(plan.refusal, "");
    EXPECT_EQ(plan.skipReasons, c.skipReasons);
    ASSERT_FALSE(plan.kept.empty());
    const SubjectPlan& a = plan.kept[0];
    ASSERT_EQ(a.enrolments.size(), c.enrolments.size());
    for (std::size_t n = 0; n < c.enrolments.size(); ++n) {
        EXPECT_EQ(a.enrolments[n].set, c.enrolments[n].set) << n;
        EXPECT_EQ(a.enrolments[n].verify, c.enrolments[n].verify) << n;
        EXPECT_EQ(a.enrolments[n].tests, c.enrolments[n].tests) << n;
        EXPECT_EQ(a.enrolments[n].training, c.enrolments[n].training) << n;
    }
    ASSERT_EQ(plan.impostorEntries.size(), 2u);
    EXPECT_EQ(firstEntries(plan.impostorEntries[1]), c.impostorsOfA);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Protocols,
    testing::Values(
        PlanCase{"all", Protocol{}, {{0, 1, {2, 3, 4, 5}, {0, 1}}}, {0, 1, 2, 3, 4}, {}},
        PlanCase{"all from entries 3 and 5",
                 enrolling(Protocol{}, 3, 5),
                 {{2, 4, {0, 1, 3, 5}, {2, 4}}},
                 {0, 1, 2, 3, 4},
                 {}},
        PlanCase{"after from entries 3 and 5",
                 enrolling(protocolOf(ProtocolName::after), 3, 5),
                 {{2, 4, {5}, {2, 4}}},
                 {0, 1, 2, 3, 4},
                 {kNoEntryAfterEnrolment}},
        PlanCase{"after from entries 4 and 3, the later one counts",
                 enrolling(protocolOf(ProtocolName::after), 4, 3),
                 {{3, 2, {4, 5}, {3, 2}}},
                 {0, 1, 2, 3, 4},
                 {}},
        // b has 3 entries in session 1, fewer than the 5 the benchmark takes.
        PlanCase{"benchmark on one session",
                 benchmarkOf(1),
                 {{0, 1, {2, 3, 4, 5}, {0, 1}}},
                 {0, 1, 2},
                 {}},
        PlanCase{"benchmark on two sessions",
                 benchmarkOf(2),
                 {{2, 3, {4, 5}, {0, 1, 2, 3}}},
                 {0, 1, 2},
                 {}},
        PlanCase{"benchmark enrolled from entries 1 and 3",
                 enrolling(benchmarkOf(2), 1, 3),
                 {{0, 2, {4, 5}, {0, 1, 2, 3}}},
                 {0, 1, 2},
                 {}},
        PlanCase{"benchmark with two impostor entries",
                 withImpostorEntries(benchmarkOf(2), 2),
                 {{2, 3, {4, 5}, {0, 1, 2, 3}}},
                 {0, 1},
                 {}},
        PlanCase{"sweep with a window of 3",
                 sweepOf(3),
                 {{0, 1, {2, 3, 4}, {0, 1}}, {1, 2, {3, 4, 5}, {1, 2}}},
                 {0, 1, 2, 3, 4},
                 {}},
        PlanCase{"sweep with a window of 4",
                 sweepOf(4),
                 {{0, 1, {2, 3, 4, 5}, {0, 1}}},
                 {0, 1, 2, 3, 4},
                 {kTooFewTests}}));

TEST(Protocols, BenchmarkRefusesASubjectWithoutALaterSession) {
    const Plan refused = planSubjects(dataSetOf(kTwoSubjectsInSessions), benchmarkOf(3));
    EXPECT_EQ(refused.refusal,
              "subject 'a' has no session after its first 3: --protocol benchmark tests with the "
              "sessions after the training sessions (--train-sessions)");
}

// a trains on 2 entries and b on 3 in their first sessions: only b has an entry 3 to enrol
// with.
TEST(Protocols, BenchmarkEnrolsFromTrainingEntriesOnly) {
    const Plan plan =
        planSubjects(dataSetOf(kTwoSubjectsInSessions), enrolling(benchmarkOf(1), 1, 3));
    EXPECT_EQ(plan.skipped, std::vector<std::string>{"a"});
    EXPECT_EQ(plan.skipReasons, std::vector<std::string>{kNoEnrolmentEntry});
    ASSERT_EQ(plan.kept.size(), 1u);
    EXPECT_EQ(plan.kept[0].enrolments[0].set, 0u);
    EXPECT_EQ(plan.kept[0].enrolments[0].verify, 2u);
    EXPECT_EQ(plan.kept[0].enrolments[0].tests, (Entries{3, 4}));
}

// b types 7 entries in its first session: the benchmark takes its first 5 as impostors of a,
// and --impostor-entries 6 its first 6.
TEST(Protocols, BenchmarkTakesFiveImpostorEntriesUnlessTold) {
    std::string csv = kTwoSubjectsInSessions;
    for (int e = 4; e <= 7; ++e) {
        csv += "b,1," + std::to_string(e) + ",300,300,300,300,300,300,300\n";
    }
    const DataSet data = dataSetOf(csv);
    EXPECT_EQ(planSubjects(data, benchmarkOf(2)).impostorEntries[1], 5u);
    EXPECT_EQ(planSubjects(data, withImpostorEntries(benchmarkOf(2), 6)).impostorEntries[1], 6u);
}

TEST(Protocols, AfterSkipsAPairWithNothingAfterIt) {
    const Plan plan = planSubjects(dataSetOf(kTwoSubjectsInSessions),
                                   enrolling(protocolOf(ProtocolName::after), 4, 5));
    // a has entry 6 after its pair; b's entry 5 is the last of its 5.
    ASSERT_EQ(plan.kept.size(), 1u);
    EXPECT_EQ(plan.skipped, std::vector<std::string>{"b"});
    EXPECT_EQ(plan.skipReasons, std::vector<std::string>{kNoEntryAfterEnrolment});
}

}  // namespace
