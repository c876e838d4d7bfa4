#pragma once

#include <cstddef>
#include <cstdint>

#include "DataSet.h"
#include "Protocol.h"

// The evaluation's peak memory, estimated from its plan before any work, so that a job too
// large for the machine is refused at once instead of being killed an hour in.

// What the run does beyond the keypad's replay.
struct PeakMemoryJob {
    std::size_t detectors = 0;  // other than the keypad's rule
    bool bootstrap = false;
    unsigned threads = 1;
};

// The tests that the plan replays: each enrolment's own tests, and every other subject's
// planned entries for each enrolment.
struct PlannedTests {
    std::uint64_t genuine = 0;
    std::uint64_t impostor = 0;
};
PlannedTests plannedTests(const Plan& plan);

// In bytes, with T the planned tests, R those that keep a record (the genuine ones, and the
// impostor ones where the protocol keeps impostor records), D the detectors and W the
// bootstrap's threads (bootstrapThreads):
//     32 MiB                                 the program and its libraries
//   + entries x 272 + features x 16          the data set (RecordedEntry, 160), each entry's
//                                            ticks and capture (112), its feature rows
//   + 24 T                                   each test's strict and loose score (16), and
//                                            one policy's scores pooled for its curve (8)
//   + 32 R                                   the records (TestRecord)
//   + D x 16 R                               each detector's score of each record, by test
//                                            and sorted by class
//   + (D > 0) x (56 R + bootstrap x 16 R W)  the detector being measured: its scores copied
//                                            by class (8), the bootstrap's counts of every
//                                            distinct score (48), and each thread's two
//                                            counts a distinct score (16 W)
// The keypad's own scores tie in long runs, so its curves, counts and bootstrap are left
// out; so is the scores file, written a row at a time.
std::uint64_t estimatedPeakBytes(const DataSet& data, const Plan& plan, const Protocol& protocol,
                                 const PeakMemoryJob& job);
