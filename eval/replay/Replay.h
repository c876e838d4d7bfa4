#pragma once

#include <array>
#include <cstdint>

#include "DataSet.h"
#include "EntryLevels.h"
#include "MainClassData.h"
#include "Verdict.h"

// Recorded entries typed into the keypad's engine, key by key, as the keypad captures them.

inline constexpr std::int64_t kKeypadTickPs = 15'625'000'000;  // 1/64 s

// For each of the 8 keys, the whole tick periods from the first key press to it:
// floor((t_k - t_1) / tick), from the exact sum of the latencies before it. A key on a
// period's boundary belongs to the later period.
using PressTicks = std::array<std::uint32_t, 8>;
PressTicks pressTicks(const RecordedEntry& entry, std::int64_t tickPs);

// The S and N levels of a test, measured or stored.
using Levels = EntryLevels;

// A set entry and then a verify entry, as the keypad drives them; the enrolled levels.
Levels enrolEntries(MainClassData& engine, const PressTicks& set, const PressTicks& verify);
// A test entry typed into the engine's capture once, to be compared with many enrolments by
// the engine's own comparison (MainClassData::measureEntry) without typing the keys again.
CapturedEntry captureTest(const PressTicks& test);
