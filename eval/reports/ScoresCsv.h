#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "DataSet.h"
#include "Evaluation.h"
#include "Protocol.h"

// Every comparison's score as CSV, one row a test, so that any DET or EER tool can be used on
// the keypad's judgement.

// A further column of scores for the same tests, such as another detector's: one score for
// each test record of each evaluated subject, in the evaluation's order.
struct ScoreColumn {
    std::string name;
    std::vector<std::span<const double>> bySubject;  // [evaluated subject][test record]
};

// The header
//     subject,enrolment,test_subject,test_session,test_entry,class,score,verdict,loose_score
// followed by one column for each of `extra`, then a row for each test. `enrolment` is the
// enrolment's set and verify entries as session:entry;session:entry (entry numbers restart
// in each session); `class` genuine or impostor; `verdict` within, outwith_one or
// outwith_all at the stored levels; a score is the shortest decimal that reads back as the
// same double, inf where it is infinite. Rows go by subject in the data set's order, then
// by enrolment in the order typed, the genuine tests before the impostor tests, then by test
// subject in the data set's order and its entries in their order: the same bytes whatever
// the number of threads. `recordsOf(s)` gives every test record of the subject at s in
// plan.kept, as evaluate() keeps them with impostor records; it is asked for each subject once,
// in turn. The text goes to `put` a row at a time, so that it never stands whole in memory: at
// 100 bytes a row, the scores of 10^8 tests would take 10 GB.
using SubjectRecords = std::function<const std::vector<TestRecord>&(std::size_t kept)>;
void writeScoresCsv(const DataSet& data, const Plan& plan, const SubjectRecords& recordsOf,
                    std::span<const ScoreColumn> extra,
                    const std::function<void(std::string_view)>& put);

// The scores file of `evaluation`, `plan` evaluated on `data` under `protocol`: from its own
// records where it kept every test's (the detectors' columns are aligned with them), else
// replaying one subject at a time (RecordingReplay), so that only one subject's records
// stand in memory.
void writeEvaluationScores(const DataSet& data, const Plan& plan, const Protocol& protocol,
                           const Evaluation& evaluation, std::span<const ScoreColumn> extra,
                           const std::function<void(std::string_view)>& put);

// An enrolment's set and verify entries as session:entry;session:entry.
std::string enrolmentField(const Subject& subject, const EnrolmentPlan& enrolment);
