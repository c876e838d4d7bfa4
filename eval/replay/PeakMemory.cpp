// The estimate of the evaluation's peak memory from its plan; its terms are measured on
// synthetic data sets by bench/eval_memory_benchmark.py.

#include "PeakMemory.h"

#include "Bootstrap.h"
#include "Evaluation.h"

PlannedTests plannedTests(const Plan& plan) {
    PlannedTests tests;
    for (const SubjectPlan& subject : plan.kept) {
        for (const EnrolmentPlan& enrolment : subject.enrolments) {
            tests.genuine += enrolment.tests.size();
        }
        tests.impostor += subject.enrolments.size() * impostorTestsOf(plan, subject.subject);
    }
    return tests;
}

std::uint64_t estimatedPeakBytes(const DataSet& data, const Plan& plan, const Protocol& protocol,
                                 const PeakMemoryJob& job) {
    constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
    constexpr std::uint64_t kEntryBytes =
        sizeof(RecordedEntry) + sizeof(PressTicks) + sizeof(CapturedEntry);
    std::uint64_t entries = 0;
    std::uint64_t features = 0;
    for (const Subject& subject : data.subjects) {
        entries += subject.entries.size();
        features += subject.features.size();
    }
    const PlannedTests tests = plannedTests(plan);
    const std::uint64_t all = tests.genuine + tests.impostor;
    const std::uint64_t records = tests.genuine + (protocol.impostorRecords ? tests.impostor : 0);
    const std::uint64_t threads = bootstrapThreads(job.threads);
    std::uint64_t bytes = 32 * kMiB + entries * kEntryBytes + features * 16 + 24 * all +
                          sizeof(TestRecord) * records + job.detectors * 16 * records;
    if (job.detectors > 0) {
        bytes += 56 * records + (job.bootstrap ? 16 * records * threads : 0);
    }
    return bytes;
}
