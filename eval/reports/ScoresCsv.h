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
// the number of threads. `evaluation` is `plan` evaluated on `data`. The text goes to `put`
// a row at a time, so that it never stands whole in memory: at 100 bytes a row, the scores of
// 10^8 tests would take 10 GB.
void writeScoresCsv(const DataSet& data, const Plan& plan, const Evaluation& evaluation,
                    std::span<const ScoreColumn> extra,
                    const std::function<void(std::string_view)>& put);
