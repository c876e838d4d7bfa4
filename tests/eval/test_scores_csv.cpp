#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "EvalFixtures.h"
#include "ScoresCsv.h"

// The scores file, worked by hand: names that need quotes, records out of order, a second
// enrolment, every verdict and class, scores that print exactly (0.5, 0.1 + 0.2) and
// infinity, and a further named column.

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// "Smith, J" types entries 1 and 2 of session 1 and entry 1 of session 2; say "hi" three
// entries of session 1.
const char* const kTwoSubjects =
    "subject,session,entry,latency1,latency2,latency3,latency4,latency5,latency6,latency7\n"
    "\"Smith, J\",1,1,200,200,200,200,200,200,200\n"
    "\"Smith, J\",1,2,200,200,200,200,200,200,220\n"
    "\"Smith, J\",2,1,200,200,200,200,200,200,200\n"
    "\"say \"\"hi\"\"\",1,1,300,300,300,300,300,300,300\n"
    "\"say \"\"hi\"\"\",1,2,300,300,300,300,300,300,300\n"
    "\"say \"\"hi\"\"\",1,3,300,300,300,300,300,300,310\n";

// The file's text, its pieces joined.
std::string scoresCsv(const DataSet& data, const Plan& plan, const Evaluation& evaluation,
                      std::span<const ScoreColumn> extra = {}) {
    std::string text;
    writeScoresCsv(
        data, plan, [&](std::size_t s) -> const auto& { return evaluation.subjects[s].tests; },
        extra, [&](std::string_view row) { text += row; });
    return text;
}

TEST(ScoresCsv, WritesEveryTestInOneOrderWithExactScores) {
    const DataSet data = dataSetOf(kTwoSubjects);
    Plan plan;
    plan.kept = {SubjectPlan{0, {EnrolmentPlan{0, 1, {2}}, EnrolmentPlan{1, 2, {}}}},
                 SubjectPlan{1, {EnrolmentPlan{0, 1, {2}}}}};
    Evaluation evaluation;
    evaluation.subjects.resize(2);
    evaluation.subjects[0].tests = {
        {kInf, 0.5, 1, 1, 2, false, Verdict::outwithAll},
        {kInf, 0.5, 0, 1, 2, false, Verdict::outwithAll},
        {0.5, 0.1 + 0.2, 0, 0, 2, true, Verdict::within},
        {0.1 + 0.2, 0.0, 0, 1, 0, false, Verdict::outwithOne},
    };
    evaluation.subjects[1].tests = {
        {2.0, kInf, 0, 0, 1, false, Verdict::outwithAll},
        {1.25, 1.0, 0, 1, 2, true, Verdict::outwithOne},
    };
    const std::vector<double> first = {9.0, kInf, 7.0, 8.0};
    const std::vector<double> second = {0.25, kNaN};
    const std::vector<ScoreColumn> extra = {{"d,1", {first, second}}};
    EXPECT_EQ(scoresCsv(data, plan, evaluation, extra),
              "subject,enrolment,test_subject,test_session,test_entry,class,score,verdict,"
              "loose_score,\"d,1\"\n"
              "\"Smith, J\",1:1;1:2,\"Smith, J\",2,1,genuine,0.5,within,0.30000000000000004,7\n"
              "\"Smith, J\",1:1;1:2,\"say \"\"hi\"\"\",1,1,impostor,0.30000000000000004,"
              "outwith_one,0,8\n"
              "\"Smith, J\",1:1;1:2,\"say \"\"hi\"\"\",1,3,impostor,inf,outwith_all,0.5,inf\n"
              "\"Smith, J\",1:2;2:1,\"say \"\"hi\"\"\",1,3,impostor,inf,outwith_all,0.5,9\n"
              "\"say \"\"hi\"\"\",1:1;1:2,\"say \"\"hi\"\"\",1,3,genuine,1.25,outwith_one,1,\n"
              "\"say \"\"hi\"\"\",1:1;1:2,\"Smith, J\",1,2,impostor,2,outwith_all,inf,0.25\n");
}

// Replayed for real, each row agrees with the counts: as many rows as tests, and each verdict
// as often as the summary counts it.
TEST(ScoresCsv, HoldsARowForEveryTestOfTheEvaluation) {
    Protocol protocol;
    protocol.tickPs = kTenMillisecondTickPs;
    const DataSet data = dataSetOf(kThreeSubjects);
    const Plan plan = planSubjects(data, protocol);
    const Evaluation evaluation = evaluate(data, plan, protocol, 2);
    const Summary summary = summarise(evaluation);
    const std::string csv = scoresCsv(data, plan, evaluation);
    const auto count = [&](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = csv.find(text); at != std::string::npos;
             at = csv.find(text, at + 1)) {
            ++n;
        }
        return n;
    };
    EXPECT_EQ(count("\n"), 1 + summary.genuine.tests + summary.impostor.tests);
    EXPECT_EQ(count(",genuine,"), summary.genuine.tests);
    EXPECT_EQ(count(",within,"), summary.genuine.within + summary.impostor.within);
    EXPECT_EQ(count(",outwith_all,"), summary.genuine.outwithAll + summary.impostor.outwithAll);
    EXPECT_NE(csv.find("\nb,1:1;1:2,a,1,5,impostor,102.5999984741211,outwith_all,"),
              std::string::npos)
        << csv;
}

// The impostor rows of an enrolment go by test subject, then by entry, whatever order the
// replay left them in: a's rows are b's five entries, then c's three.
TEST(ScoresCsv, OrdersImpostorRowsByTestSubjectThenEntry) {
    Protocol protocol;
    protocol.tickPs = kTenMillisecondTickPs;
    const DataSet data = dataSetOf(kThreeSubjects);
    const Plan plan = planSubjects(data, protocol);
    Evaluation evaluation = evaluate(data, plan, protocol, 1);
    // Entry first, then subject: the order that a sort on the entry alone would keep.
    std::vector<TestRecord>& tests = evaluation.subjects[0].tests;
    std::stable_sort(tests.begin(), tests.end(), [](const TestRecord& x, const TestRecord& y) {
        return std::tuple(x.entry, x.testSubject) < std::tuple(y.entry, y.testSubject);
    });
    const std::string csv = scoresCsv(data, plan, evaluation);
    std::string order;
    for (std::size_t at = csv.find("\na,"); at != std::string::npos;
         at = csv.find("\na,", at + 1)) {
        const std::string row = csv.substr(at + 1, csv.find('\n', at + 1) - at - 1);
        if (row.find(",impostor,") != std::string::npos) {
            order += row.substr(10, 5) + " ";  // test_subject,test_session,test_entry
        }
    }
    EXPECT_EQ(order, "b,1,1 b,1,2 b,1,3 b,1,4 b,1,5 c,1,1 c,1,2 c,1,3 ") << csv;
}

}  // namespace
