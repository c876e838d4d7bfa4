// The estimate of the evaluation's peak memory from its plan; its terms are measured on
// synthetic data sets by bench/eval_memory_benchmark.py.

#include "PeakMemory.h"

#include <algorithm>
#include <array>
#include <cmath>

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

namespace {

// The range of values that each slot takes over every entry.
template <std::size_t N>
class SlotRanges {
  public:
    void add(const std::uint32_t (&values)[10]) {
        for (std::size_t i = 0; i < N; ++i) {
            low_[i] = std::min(low_[i], values[i]);
            high_[i] = std::max(high_[i], values[i]);
        }
    }
    // 0 where no entry was added.
    double rangeOf(std::size_t i) const {
        return low_[i] > high_[i] ? 0.0 : static_cast<double>(high_[i] - low_[i]);
    }

  private:
    std::array<std::uint32_t, N> low_ = filled(UINT32_MAX);
    std::array<std::uint32_t, N> high_ = filled(0);

    static std::array<std::uint32_t, N> filled(std::uint32_t value) {
        std::array<std::uint32_t, N> slots;
        slots.fill(value);
        return slots;
    }
};

}  // namespace

std::uint64_t distinctScoreBound(const DataSet& data, std::int64_t tickPs) {
    SlotRanges<8> times;
    SlotRanges<6> intervals;
    for (const Subject& subject : data.subjects) {
        for (const RecordedEntry& entry : subject.entries) {
            const CapturedEntry captured = captureTest(pressTicks(entry, tickPs));
            times.add(captured.times);
            intervals.add(captured.intervals);
        }
    }
    double timeRanges = 0.0;
    for (std::size_t i = 0; i < 8; ++i) {
        timeRanges += times.rangeOf(i);
    }
    double widestInterval = 0.0;
    for (std::size_t i = 0; i < 6; ++i) {
        widestInterval = std::max(widestInterval, intervals.rangeOf(i));
    }
    return static_cast<std::uint64_t>(std::ceil(0.55 * timeRanges) +
                                      std::ceil(1.1 * widestInterval)) +
           2;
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
    const std::uint64_t bound = distinctScoreBound(data, protocol.tickPs);
    std::uint64_t counted = 0;
    std::uint64_t most = 0;
    for (const SubjectPlan& subject : plan.kept) {
        const std::uint64_t impostor = impostorTestsOf(plan, subject.subject);
        for (const EnrolmentPlan& enrolment : subject.enrolments) {
            const std::uint64_t genuine = enrolment.tests.size();
            counted += std::min(genuine, bound) + std::min(impostor, bound);
            most = std::max(most, genuine + impostor);
        }
    }
    const PlannedTests tests = plannedTests(plan);
    const std::uint64_t records = tests.genuine + (protocol.impostorRecords ? tests.impostor : 0);
    const std::uint64_t threads = bootstrapThreads(job.threads);
    const std::uint64_t replayThreads = std::max(1U, job.threads);
    std::uint64_t bytes = 32 * kMiB + entries * kEntryBytes + features * 16 +
                          sizeof(TestRecord) * records + 96 * counted +
                          (protocol.suggestFrr ? 24 : 16) * most * replayThreads +
                          job.detectors * 24 * records;
    if (job.bootstrap) {
        bytes += 32 * counted + 16 * counted * threads;
    }
    if (job.detectors > 0) {
        bytes += 72 * records + (job.bootstrap ? 16 * records * threads : 0);
    }
    return bytes;
}
