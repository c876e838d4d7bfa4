// The scores file: each test of each subject's enrolments, with its score, verdict and loose
// score, in an order that depends on the data alone.

#include "ScoresCsv.h"

#include <algorithm>
#include <numeric>
#include <tuple>

#include "ReportWriters.h"
#include "SubjectName.h"

namespace {

const char* verdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::within:
            return "within";
        case Verdict::outwithOne:
            return "outwith_one";
        case Verdict::outwithAll:
            break;
    }
    return "outwith_all";
}

std::string sessionAndEntry(const RecordedEntry& entry) {
    return std::to_string(entry.session) + ':' + std::to_string(entry.number);
}

// The records of one subject in the file's order, as indices.
std::vector<std::size_t> rowOrder(const std::vector<TestRecord>& tests) {
    std::vector<std::size_t> order(tests.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const auto key = [&](std::size_t i) {
        const TestRecord& t = tests[i];
        return std::tuple(t.enrolment, !t.genuine, t.testSubject, t.entry);
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
    return order;
}

}  // namespace

// Entry numbers alone would be ambiguous, since most data sets number the entries of each
// session from 1.
std::string enrolmentField(const Subject& subject, const EnrolmentPlan& enrolment) {
    return sessionAndEntry(subject.entries[enrolment.set]) + ';' +
           sessionAndEntry(subject.entries[enrolment.verify]);
}

void writeScoresCsv(const DataSet& data, const Plan& plan, const SubjectRecords& recordsOf,
                    std::span<const ScoreColumn> extra,
                    const std::function<void(std::string_view)>& put) {
    std::string text =
        "subject,enrolment,test_subject,test_session,test_entry,class,score,verdict,loose_score";
    for (const ScoreColumn& column : extra) {
        text += ',';
        text += subjectNameField(column.name);
    }
    text += '\n';
    put(text);
    std::vector<std::size_t> subjects(plan.kept.size());
    std::iota(subjects.begin(), subjects.end(), std::size_t{0});
    std::stable_sort(subjects.begin(), subjects.end(), [&](std::size_t a, std::size_t b) {
        return plan.kept[a].subject < plan.kept[b].subject;
    });
    for (const std::size_t s : subjects) {
        const SubjectPlan& subjectPlan = plan.kept[s];
        const Subject& subject = data.subjects[subjectPlan.subject];
        const std::string name = subjectNameField(subject.name);
        std::vector<std::string> enrolments;
        for (const EnrolmentPlan& enrolment : subjectPlan.enrolments) {
            enrolments.push_back(enrolmentField(subject, enrolment));
        }
        const std::vector<TestRecord>& tests = recordsOf(s);
        for (const std::size_t i : rowOrder(tests)) {
            const TestRecord& test = tests[i];
            const Subject& tested = data.subjects[test.testSubject];
            const RecordedEntry& entry = tested.entries[test.entry];
            text = name;
            text += ',';
            text += enrolments[test.enrolment];
            text += ',';
            text += subjectNameField(tested.name);
            text += ',';
            text += std::to_string(entry.session);
            text += ',';
            text += std::to_string(entry.number);
            text += test.genuine ? ",genuine," : ",impostor,";
            text += csvNumber(test.score);
            text += ',';
            text += verdictName(test.verdict);
            text += ',';
            text += csvNumber(test.looseScore);
            for (const ScoreColumn& column : extra) {
                text += ',';
                text += csvNumber(column.bySubject[s][i]);
            }
            text += '\n';
            put(text);
        }
    }
}

void writeEvaluationScores(const DataSet& data, const Plan& plan, const Protocol& protocol,
                           const Evaluation& evaluation, std::span<const ScoreColumn> extra,
                           const std::function<void(std::string_view)>& put) {
    if (protocol.impostorRecords) {
        writeScoresCsv(
            data, plan, [&](std::size_t s) -> const auto& { return evaluation.subjects[s].tests; },
            extra, put);
        return;
    }
    RecordingReplay replay(data, plan, protocol);
    writeScoresCsv(
        data, plan, [&](std::size_t s) -> const auto& { return replay.recordsOf(s); }, extra, put);
}
