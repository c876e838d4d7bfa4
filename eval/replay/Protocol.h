#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "DataSet.h"
#include "Replay.h"

// Who enrols with which entries, and which entries test them.
struct Protocol {
    std::int64_t tickPs = kKeypadTickPs;
    // The set and verify entries, 1-based in each subject's order; by default each set entry
    // with its verify entry where the file gives kinds, else the first two entries.
    std::optional<std::array<std::size_t, 2>> enrol;
    // Only each other subject's first K entries test a subject as impostors.
    std::optional<std::size_t> impostorEntries;
    // Where given, each subject also gets the levels that keep its FRR at or below this.
    std::optional<double> suggestFrr;
};

inline constexpr std::size_t kMinEntries = 3;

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

// Entries of another subject that test a subject as an impostor (0-based, in that subject's
// order).
struct ImpostorTests {
    std::size_t subject;  // index in the data set
    std::vector<std::size_t> entries;
};

struct SubjectPlan {
    std::size_t subject;  // index in the data set
    // In the order typed; the last is the one in force at the end.
    std::vector<EnrolmentPlan> enrolments;
    // The same for every enrolment: every other subject in the data set's order, skipped ones
    // included, with the entries that test this one.
    std::vector<ImpostorTests> impostors = {};
};

struct Plan {
    std::vector<SubjectPlan> kept;
    // Not enrolled, but still impostors against every kept subject.
    std::vector<std::string> skipped;
    // One line for each skipped subject, naming it and saying why, and one for each kind of
    // entry that the replay leaves out or cannot time exactly.
    std::vector<std::string> warnings;
};

// In a file with kinds, each set entry followed by its verify entry starts an enrolment
// period of its subject, and the test entries typed after it (sessions in order, file order
// within a session) are judged against it until the next. Without kinds, or with `enrol`,
// one enrolment is tested by every other entry.
Plan planSubjects(const DataSet& data, const Protocol& protocol);
