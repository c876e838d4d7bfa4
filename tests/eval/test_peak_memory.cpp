#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <new>
#include <string>

#include "EvalFixtures.h"
#include "PeakMemory.h"
#include "WorkerThreads.h"

// The peak memory estimated from a plan, worked by hand on the three subjects' file, and the
// worker threads that bring a failure back to the caller.

namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

struct EstimateCase {
    const char* name;
    bool impostorRecords;
    PeakMemoryJob job;
    std::uint64_t bytes;
};

void PrintTo(const EstimateCase& c, std::ostream* os) {
    *os << c.name;
}

class PeakMemory : public testing::TestWithParam<EstimateCase> {};

// a, b and c have 5, 5 and 3 entries; each enrols with its first two and is tested by its
// others: 3 + 3 + 1 = 7 genuine tests, and 8, 8 and 10 impostor tests (every entry of the
// two others), 26. So T = 33, and R = 33 with impostor records, 7 without. The data set's
// 13 entries take 13 x 272 = 3,536 bytes on top of the 32 MiB.
TEST_P(PeakMemory, IsEstimatedFromThePlanByItsFormula) {
    const EstimateCase& c = GetParam();
    const DataSet data = dataSetOf(kThreeSubjects);
    Protocol protocol;
    protocol.impostorRecords = c.impostorRecords;
    const Plan plan = planSubjects(data, protocol);
    const PlannedTests tests = plannedTests(plan);
    EXPECT_EQ(tests.genuine, 7u);
    EXPECT_EQ(tests.impostor, 26u);
    EXPECT_EQ(estimatedPeakBytes(data, plan, protocol, c.job), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PeakMemory,
    testing::Values(
        // 24 x 33 + 32 x 7 = 1,016.
        EstimateCase{"the keypad alone", false, {0, false, 1}, 32 * kMiB + 3'536 + 1'016},
        // 24 x 33 + 32 x 33 = 1,848.
        EstimateCase{"with every record", true, {0, false, 4}, 32 * kMiB + 3'536 + 1'848},
        // 1,848 + 2 x 16 x 33 + 56 x 33 = 1,848 + 1,056 + 1,848.
        EstimateCase{"two detectors", true, {2, false, 1}, 32 * kMiB + 3'536 + 4'752},
        // The same and 16 x 33 for the one thread of the bootstrap.
        EstimateCase{"two detectors and the bootstrap",
                     true,
                     {2, true, 1},
                     32 * kMiB + 3'536 + 4'752 + 528}));

// Piece 5 of 64 fails on whichever thread takes it; the others still run, and the failure
// comes out of runOnThreads once every thread has finished, as a throw in main would.
TEST(WorkerThreads, AFailureOnAnyThreadIsThrownToTheCaller) {
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    const auto work = [&] {
        for (std::size_t piece = next++; piece < 64; piece = next++) {
            if (piece == 5) {
                throw std::bad_alloc();
            }
            ++done;
        }
    };
    EXPECT_THROW(runOnThreads(64, 4, work), std::bad_alloc);
    EXPECT_LE(done.load(), 63u);
    EXPECT_GE(next.load(), 6u);
}

}  // namespace
