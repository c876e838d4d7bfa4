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
    // The set and verify entries, 1-based in each subject's order; by default the first set
    // and the verify after it where the file gives kinds, else the first two entries.
    std::optional<std::array<std::size_t, 2>> enrol;
    // Only each other subject's first K entries test a subject as impostors.
    std::optional<std::size_t> impostorEntries;
    // Where given, each subject also gets the levels that keep its FRR at or below this.
    std::optional<double> suggestFrr;
};

inline constexpr std::size_t kMinEntries = 3;

struct SubjectPlan {
    std::size_t subject;  // index in the data set
    std::size_t set;      // 0-based entry indices
    std::size_t verify;
};

struct Plan {
    std::vector<SubjectPlan> kept;
    std::vector<std::string> skipped;
    // One line for each skipped subject, naming it and saying why.
    std::vector<std::string> warnings;
};

Plan planSubjects(const DataSet& data, const Protocol& protocol);
