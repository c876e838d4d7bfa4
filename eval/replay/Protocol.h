#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "DataSet.h"
#include "Replay.h"

// Which entries are a subject's genuine tests. `all`: every entry but the enrolment pair.
// `after`: only those typed after the pair. `benchmark`: the CMU keystroke benchmark's, the
// entries of the sessions after the training sessions, with the first entries of every other
// subject's first session as impostors.
enum class ProtocolName { all, after, benchmark };

inline constexpr std::size_t kDefaultTrainSessions = 4;
inline constexpr std::size_t kBenchmarkImpostorEntries = 5;
inline constexpr std::size_t kDefaultSweepWindow = 20;

// Who enrols with which entries, and which entries test them.
struct Protocol {
    ProtocolName name = ProtocolName::all;
    // Under `benchmark`: the sessions, in the subject's order, whose entries train.
    std::size_t trainSessions = kDefaultTrainSessions;
    // Each consecutive pair of entries enrols in turn, tested by the `window` entries after it.
    bool enrolSweep = false;
    std::size_t window = kDefaultSweepWindow;
    std::int64_t tickPs = kKeypadTickPs;
    // The set and verify entries, 1-based in each subject's order; by default each set entry
    // with its verify entry where the file gives kinds, else the first two entries.
    std::optional<std::array<std::size_t, 2>> enrol;
    // Only each other subject's first K entries test a subject as impostors; under
    // `benchmark`, the first K of its first session (5 unless given).
    std::optional<std::size_t> impostorEntries;
    // Where given, each subject also gets the levels that keep its FRR at or below this.
    std::optional<double> suggestFrr;
    // Whether each impostor test keeps a record (TestRecord) beside its score. Nearly every
    // test is an impostor's, and only some outputs read them one by one; without, the
    // evaluation records its genuine tests alone.
    bool impostorRecords = true;
};

inline constexpr std::size_t kMinEntries = 3;

// The verdicts of genuine tests at the levels they were typed against repeat the Result
// windows' only at the recording's own tick (the keypad's) and enrolment periods (each set
// entry with its verify entry). Why they do not under this protocol; empty where they do.
std::string asTypedLeftOut(const Protocol& protocol);

// One enrolment of a subject and the subject's own tests judged against it (0-based entry
// indices in the subject's order).
struct EnrolmentPlan {
    std::size_t set;
    std::size_t verify;
    std::vector<std::size_t> tests;
    // The entries that a detector other than the keypad's rule trains on: the enrolment pair,
    // or under the benchmark protocol every entry of the training sessions.
    std::vector<std::size_t> training = {};
};

struct SubjectPlan {
    std::size_t subject;  // index in the data set
    // In the order typed; the last is the one in force at the end.
    std::vector<EnrolmentPlan> enrolments;
};

// Why a subject was not enrolled, as the JSON names it.
inline constexpr const char* kTooFewEntries = "too few entries";
inline constexpr const char* kNoSetAndVerifyPair = "no set and verify pair";
// Why a subject was left out for lack of test data: its pair would enrol (or the protocol
// names entries that it does not have), but nothing would test it. ISO/IEC 19795-1 counts
// these as exclusions, not as failures to enrol.
inline constexpr const char* kTooFewTests = "too few entries to test the enrolment";
inline constexpr const char* kNoEnrolmentEntry = "no such entry to enrol with";
inline constexpr const char* kNoEntryAfterEnrolment = "no entry after the enrolment pair";

// One of the three reasons above.
bool isExclusion(const std::string& reason);

struct Plan {
    std::vector<SubjectPlan> kept;
    // For each subject of the data set, skipped ones included: how many of its first entries
    // test every other kept subject as an impostor, in every enrolment. One list for all, so
    // that the plan grows with the subjects, not with their square.
    std::vector<std::size_t> impostorEntries;
    // Not enrolled, but still impostors against every kept subject.
    std::vector<std::string> skipped;
    // The reason for each skipped subject, in the same order: one of the k... texts above.
    std::vector<std::string> skipReasons;
    // Why the protocol cannot run on the data at all; empty when it can.
    std::string refusal;
    // One line for each skipped subject, naming it and saying why, and one for each kind of
    // entry that the replay leaves out or cannot time exactly.
    std::vector<std::string> warnings;
};

// In a file with kinds (under `all` and `after`), each set entry followed by its verify entry
// starts an enrolment period of its subject, and the test entries typed after it (sessions in
// order, file order within a session) are judged against it until the next. Without kinds, or
// with `enrol`, one enrolment from entries I and J (by default the first two) is tested by
// every other entry under `all`, by the entries after both under `after`. Under `benchmark`
// the last two training entries enrol unless `enrol` names others among them. The sweep
// enrols each pair (i, i+1) that has `window` entries after it, tested by those entries.
Plan planSubjects(const DataSet& data, const Protocol& protocol);

// The impostor tests of one enrolment of the subject at `subject` in the data set: the
// planned entries of every other subject.
std::size_t impostorTestsOf(const Plan& plan, std::size_t subject);
