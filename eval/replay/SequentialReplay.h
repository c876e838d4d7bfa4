#pragma once

// Each subject's entries replayed in the order typed through the verifier and its update
// policy, as the keypad runs it live, with other subjects' entries tested at checkpoints.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "DataSet.h"
#include "EntryTimes.h"
#include "Protocol.h"
#include "RhythmVerifier.h"

inline constexpr std::size_t kDefaultCheckpoint = 25;

// One test, in the order replayed.
struct SequentialTest {
    std::uint32_t enrolment;    // index in the subject's enrolments
    std::uint32_t testSubject;  // index in the data set
    std::uint32_t entry;        // index in that subject's entries
    // 0 for a genuine test; for an impostor test, the checkpoint at which it was made (1 for
    // the first, after the C-th genuine test).
    std::uint32_t checkpoint;
    RhythmDecision decision;
    bool genuine() const { return checkpoint == 0; }
};

struct SequentialSubject {
    std::vector<SequentialTest> tests;
    std::size_t genuineTests = 0;
    std::size_t genuineRefused = 0;
    std::size_t impostorTests = 0;
    // Impostor tests accepted: each would have joined the template had it been updated.
    std::size_t impostorAccepted = 0;
};

// The plan's subjects, each enrolment starting a fresh template from its set and verify
// entries. Its tests, in order, are each checked against the template as it stands and then
// update it (RhythmVerifier::test). After every `checkpoint`-th genuine test of the subject,
// the plan's impostor entries (each other subject's first ones, in the data set's order) are
// checked against the template as it stands, without updating it. The subjects are
// spread over `threads` threads; the result does not depend on their number.
std::vector<SequentialSubject> replaySequential(const std::vector<std::vector<EntryTimes>>& entries,
                                                const Plan& plan, const VerifierSettings& settings,
                                                std::size_t checkpoint, unsigned threads);
