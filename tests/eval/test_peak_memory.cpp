#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>
#include <random>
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
// two others), 26. So T = 33, and R = 33 with impostor records, 7 without; M = 11, each
// subject's tests. The press times range over at least 180 ticks, so each enrolment's scores
// could take some 100 values, more than it has tests: C = 33 too. The data set's 13 entries
// take 13 x 272 = 3,536 bytes on top of the 32 MiB.
TEST_P(PeakMemory, IsEstimatedFromThePlanByItsFormula) {
    const EstimateCase& c = GetParam();
    const DataSet data = dataSetOf(kThreeSubjects);
    Protocol protocol;
    protocol.impostorRecords = c.impostorRecords;
    const Plan plan = planSubjects(data, protocol);
    const PlannedTests tests = plannedTests(plan);
    EXPECT_EQ(tests.genuine, 7u);
    EXPECT_EQ(tests.impostor, 26u);
    EXPECT_GT(distinctScoreBound(data, protocol.tickPs), 11u);
    EXPECT_EQ(estimatedPeakBytes(data, plan, protocol, c.job), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PeakMemory,
    testing::Values(
        // 32 x 7 + 96 x 33 + 16 x 11 = 224 + 3,168 + 176.
        EstimateCase{"the keypad alone", false, {0, false, false, 1}, 32 * kMiB + 3'536 + 3'568},
        // Its scores file replays a subject at a time: 13 x 112 for the ticks, 48 x 11.
        EstimateCase{"the keypad's scores file",
                     false,
                     {0, false, true, 1},
                     32 * kMiB + 3'536 + 3'568 + 1'456 + 528},
        // 32 x 33 + 96 x 33 + 16 x 11 x 4 = 1,056 + 3,168 + 704, on four threads.
        EstimateCase{"with every record", true, {0, false, true, 4}, 32 * kMiB + 3'536 + 4'928},
        // 1,056 + 3,168 + 176 + 2 x 24 x 33 + 72 x 33 = 4,400 + 1,584 + 2,376.
        EstimateCase{"two detectors", true, {2, false, true, 1}, 32 * kMiB + 3'536 + 8'360},
        // The same, and for the bootstrap's one thread 32 x 33 + 16 x 33 for the keypad's
        // counts and 16 x 33 for the detector's.
        EstimateCase{"two detectors and the bootstrap",
                     true,
                     {2, true, false, 1},
                     32 * kMiB + 3'536 + 8'360 + 2'112}));

// Worked by hand on a 100 ms clock. Entry 1 (every latency 100 ms) presses at ticks 1 to 7,
// entry 2 (300, 100, 400, then 100 ms) at 3, 4, 8, 9, 10, 11 and 12; the eighth slot is 0 in
// both. The press times range over 2 + 2 + 5 x 5 = 29 ticks, 0.55 x 29 = 15.95; the widest
// interval slot, the second (1 and 4), over 3, 1.1 x 3 = 3.3. So 16 + 4 + 2.
TEST(DistinctScoreBound, IsWorkedFromTheRangesOfThePressTimes) {
    const DataSet data = dataSetOf(
        "subject,session,entry,latency1,latency2,latency3,latency4,latency5,latency6,latency7\n"
        "a,1,1,100,100,100,100,100,100,100\n"
        "b,1,1,300,100,400,100,100,100,100\n");
    EXPECT_EQ(distinctScoreBound(data, 100'000'000'000), 22u);
    EXPECT_EQ(distinctScoreBound(DataSet{}, 100'000'000'000), 2u);
}

// The bound holds in a real replay: subjects whose entries scatter widely, on a fine clock
// where their scores are as many as their tests allow, never count more distinct scores in
// any list than the bound allows, and come near it.
TEST(DistinctScoreBound, HoldsForEveryListOfAReplay) {
    std::mt19937_64 random(3);
    std::uniform_int_distribution<int> latency(40, 900);
    std::string csv =
        "subject,session,entry,latency1,latency2,latency3,latency4,latency5,latency6,latency7\n";
    for (int s = 0; s < 6; ++s) {
        for (int e = 1; e <= 400; ++e) {
            // Appended piece by piece: a literal before a string draws a false GCC 12
            // warning in Release.
            csv += 's';
            csv += std::to_string(s);
            csv += ",1,";
            csv += std::to_string(e);
            for (int k = 0; k < 7; ++k) {
                csv += ',';
                csv += std::to_string(latency(random));
            }
            csv += "\n";
        }
    }
    const DataSet data = dataSetOf(csv);
    for (const std::int64_t tickPs : {kKeypadTickPs, std::int64_t{200'000'000'000}}) {
        Protocol protocol;
        protocol.tickPs = tickPs;
        const Plan plan = planSubjects(data, protocol);
        const Evaluation evaluation = evaluate(data, plan, protocol, 2);
        const std::uint64_t bound = distinctScoreBound(data, tickPs);
        std::size_t most = 0;
        for (const SubjectScores& s : evaluation.scores) {
            for (const ScoreCounts* list :
                 {&s.genuine, &s.impostor, &s.looseGenuine, &s.looseImpostor}) {
                EXPECT_LE(list->distinct(), bound) << tickPs;
                most = std::max(most, list->distinct());
            }
        }
        EXPECT_GT(most, bound / 4) << tickPs;
    }
}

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
