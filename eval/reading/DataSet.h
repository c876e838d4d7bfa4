#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "EntryKind.h"

// Recorded entries of 8 keys, read from one or more files.

inline constexpr int kLatencyCount = 7;
inline constexpr int kHoldCount = 8;

struct RecordedEntry {
    std::int64_t session;
    std::int64_t number;
    // Key-down to key-down times between the 8 keys, in whole picoseconds.
    std::array<std::int64_t, kLatencyCount> latencyPs;
    EntryKind kind;
    // The stored style and numeric levels in force when a test entry was typed, where the
    // recording gives them.
    std::optional<std::array<std::int32_t, 2>> levelsAsTyped;
    // How long each of the 8 keys was held down, in whole picoseconds, where the recording
    // gives them.
    std::optional<std::array<std::int64_t, kHoldCount>> holdPs = std::nullopt;
};

struct Subject {
    std::string name;
    // In the subject's order: by session, then by entry number.
    std::vector<RecordedEntry> entries;
    // When the reader is asked for them: the feature vector of each entry, in the order of
    // the entries, one after another (entries.size() times DataSet::featureNames.size()).
    std::vector<double> features = {};
};

struct DataSet {
    // In the order in which the files first name them.
    std::vector<Subject> subjects;
    // A subject is known by its name across files.
    std::unordered_map<std::string, std::size_t> subjectIndex;
    // When the reader keeps feature vectors: the benchmark layout's H.*, DD.* and UD.*
    // columns in file order, or those that the keypad's holds and latencies give in the
    // same order (H.1, DD.1.2, UD.1.2, H.2, ..., H.8); the values are in seconds.
    std::vector<std::string> featureNames;
    // Entries of the keypad's layout whose feature rows are NaN, since the features need
    // holds that they do not have: the keypad's rule replays them, the detectors leave
    // them out.
    std::size_t entriesWithoutHolds = 0;
};
