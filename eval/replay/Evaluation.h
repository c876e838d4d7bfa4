#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DataSet.h"
#include "Protocol.h"
#include "Replay.h"
#include "SubjectScores.h"
#include "Suggestion.h"
#include "SuggestionHeldOut.h"
#include "Verdict.h"

struct VerdictCounts {
    std::size_t tests = 0;
    std::size_t within = 0;
    std::size_t outwithOne = 0;
    std::size_t outwithAll = 0;

    void add(Verdict verdict);
    void add(const VerdictCounts& other);
};

// One test of a subject's enrolment by one entry. A million of them make up a CMU-sized
// evaluation, so the indices take 32 bits: a data set of 2^32 entries would not fit in memory.
struct TestRecord {
    double score;               // strict, see scoresOf()
    double looseScore;          // loose, see scoresOf()
    std::uint32_t enrolment;    // index in the subject's enrolments
    std::uint32_t testSubject;  // index in the data set
    std::uint32_t entry;        // index in that subject's entries
    bool genuine;
    Verdict verdict;  // at the enrolment's stored levels
};

// One enrolment measured on its own tests alone: the sweep's figures of each pair, kept as
// counts so that the sweep needs no record of every test.
struct EnrolmentCounts {
    VerdictCounts genuine;
    VerdictCounts impostor;
    // By the CMU keystroke benchmark's rule (equalErrorRate) on the enrolment's own strict
    // scores; NaN where it has no genuine or no impostor test.
    double eer;
};

// Everything measured for one enrolled subject, over all its enrolments.
struct SubjectOutcome {
    std::string name;
    // The levels of each enrolment, in the order typed.
    std::vector<Levels> enrolments;
    VerdictCounts genuine;
    VerdictCounts impostor;
    // The genuine tests that carry the levels in force when they were typed, judged against
    // those levels instead of the replayed enrolment's.
    VerdictCounts genuineAsTyped;
    // Every test, enrolment by enrolment in the order typed; within one, its genuine tests in
    // the plan's order, then its impostor tests by subject in the data set's order and entry
    // (where the protocol keeps impostor records).
    std::vector<TestRecord> tests;
    // Under the enrolment sweep, each enrolment's own counts, in the order typed.
    std::vector<EnrolmentCounts> byEnrolment;
    // For the last enrolment, the one in force at the end, from its own genuine tests.
    std::optional<Suggestion> suggestion;
    std::size_t suggestedGenuineTests = 0;
    std::size_t suggestedGenuineAccepted = 0;
    std::size_t suggestedImpostorTests = 0;
    std::size_t suggestedImpostorAccepted = 0;
    // The same enrolment's levels fitted on the first half of its genuine tests only.
    std::optional<HeldOutSuggestion> heldOutSuggestion;
};

struct Evaluation {
    std::vector<SubjectOutcome> subjects;  // in the data set's order
    // The same subjects' strict and loose scores (scoresOf()), one entry a subject.
    std::vector<SubjectScores> scores;
    std::vector<std::string> skipped;
};

// Called after each subject, from whichever thread finished it, one call at a time.
using Progress = std::function<void(std::size_t done, std::size_t total)>;

// Replays every test of every planned subject against each of its enrolments: its own test
// entries of that period, and the planned entries of every other subject, spreading
// the subjects over `threads` threads; the result does not depend on their number.
Evaluation evaluate(const DataSet& data, const Plan& plan, const Protocol& protocol,
                    unsigned threads, const Progress& progress = {});

// The same replay one planned subject at a time, each with a record of every test, impostor
// tests included, whatever the protocol keeps: a caller can go through every test of a large
// evaluation in order while only one subject's records stand in memory.
class RecordingReplay {
  public:
    RecordingReplay(const DataSet& data, const Plan& plan, const Protocol& protocol);
    ~RecordingReplay();
    RecordingReplay(const RecordingReplay&) = delete;
    RecordingReplay& operator=(const RecordingReplay&) = delete;

    // The records of the subject at `kept` in plan.kept, in the order that evaluate() keeps
    // them; valid until the next call.
    const std::vector<TestRecord>& recordsOf(std::size_t kept);

  private:
    struct State;
    std::unique_ptr<State> state_;
};
