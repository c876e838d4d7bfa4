#pragma once

// What the verifier sees of one entry of 8 keys: its press-to-press times and, where every
// release was seen, its holds, all in seconds.

#include <array>
#include <cstdint>
#include <optional>

inline constexpr std::size_t kPressToPressPerEntry = 7;
inline constexpr std::size_t kHoldsPerEntry = 8;

struct EntryTimes {
    // Key-down to key-down, from each key to the next.
    std::array<double, kPressToPressPerEntry> pressToPress;
    // Key-down to key-up of each key; nothing for an entry without them.
    std::optional<std::array<double, kHoldsPerEntry>> holds;
};

// Whole picoseconds, as the recording and the keypad keep times, in seconds: one conversion,
// so that the keypad and the replay of its recording score the very same numbers.
double secondsOfPicoseconds(std::int64_t picoseconds);
