// The FRR at the stored levels by the sessions between enrolment and test.

#include "Ageing.h"

#include <map>

#include "Measures.h"

std::vector<AgeingRow> frrBySessionDistance(const std::vector<DistancedTest>& tests) {
    std::map<std::int64_t, AgeingRow> rows;
    for (const DistancedTest& test : tests) {
        AgeingRow& row =
            rows.try_emplace(test.distance, AgeingRow{test.distance, 0, 0, 0.0}).first->second;
        ++row.tests;
        row.refused += test.refused ? 1 : 0;
    }
    std::vector<AgeingRow> ordered;
    for (auto& [distance, row] : rows) {
        row.frr = rate(row.refused, row.tests);
        ordered.push_back(row);
    }
    return ordered;
}

std::vector<DistancedTest> distancedTestsOf(const DataSet& data, const Plan& plan,
                                            const Evaluation& evaluation) {
    std::vector<DistancedTest> tests;
    for (std::size_t m = 0; m < plan.kept.size(); ++m) {
        const std::vector<RecordedEntry>& entries = data.subjects[plan.kept[m].subject].entries;
        for (const TestRecord& record : evaluation.subjects[m].tests) {
            if (record.genuine) {
                const std::size_t verify = plan.kept[m].enrolments[record.enrolment].verify;
                tests.push_back({entries[record.entry].session - entries[verify].session,
                                 record.verdict != Verdict::within});
            }
        }
    }
    return tests;
}
