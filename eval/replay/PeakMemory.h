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

// The most distinct scores that one enrolment's strict (or loose) scores can take, whatever
// its tests: S + N + 2, with S = ceil(0.55 x the sum over the 8 press-time slots of the
// slot's range over every entry) and N = ceil(1.1 x the largest range of the 6 interval
// slots), in ticks of `tickPs`. A test's style level against a profile is at most S and its
// numeric level at most N (a profile's values lie within its two entries'), each a whole
// number from 0, and its score is one level's factor or the other's: at most S + 1 values and
// N + 1 values.
std::uint64_t distinctScoreBound(const DataSet& data, std::int64_t tickPs);

// In bytes, with R the tests that keep a record (the genuine ones, and the impostor ones
// where the protocol keeps impostor records), C the counted scores (each enrolment's genuine
// and impostor tests, each class at most distinctScoreBound, summed over the enrolments), M
// the most tests of one enrolment, D the detectors, P the replay's threads and W the
// bootstrap's (bootstrapThreads):
//     32 MiB                                 the program and its libraries
//   + entries x 272 + features x 16          the data set (RecordedEntry, 160), each entry's
//                                            ticks and capture (112), its feature rows
//   + 32 R                                   the records (TestRecord)
//   + 96 C                                   each subject's strict and loose scores counted
//                                            (32), one policy's pooled (16), and the two
//                                            pooled curves (48)
//   + bootstrap x (32 C + 16 C W)            its counts of every distinct score (32), and
//                                            each thread's two counts a pooled score
//   + 16 M P (+ 8 M P with suggestions)      each thread's strict and loose scores of the
//                                            enrolment it replays, before they are counted,
//                                            and the levels that the suggestion fits
//   + D x 24 R                               each detector's score of each record, by test
//                                            (8) and counted by class (16)
//   + (D > 0) x (72 R + bootstrap x 16 R W)  the detector being measured: its counts copied
//                                            (16), the pooled figures' counts of every
//                                            distinct score (40) and their two counts a
//                                            pooled score (16), and each bootstrap thread's
//                                            two counts a distinct score (16 W)
// The scores file is left out: it is written a row at a time.
std::uint64_t estimatedPeakBytes(const DataSet& data, const Plan& plan, const Protocol& protocol,
                                 const PeakMemoryJob& job);
