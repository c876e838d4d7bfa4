#pragma once

#include <array>
#include <cstdint>

#include "DataSet.h"
#include "MainClassData.h"
#include "Verdict.h"

// Recorded entries typed into the keypad's engine, key by key, as the keypad captures them.

inline constexpr std::int64_t kKeypadTickPs = 15'625'000'000;  // 1/64 s

// For each of the 8 keys, the whole tick periods from the first key press to it:
// floor((t_k - t_1) / tick), from the exact sum of the latencies before it. A key on a
// period's boundary belongs to the later period.
using PressTicks = std::array<std::uint32_t, 8>;
PressTicks pressTicks(const RecordedEntry& entry, std::int64_t tickPs);

struct Levels {
    std::int32_t style;
    std::int32_t numeric;
};

// A set entry and then a verify entry, as the keypad drives them; the enrolled levels.
Levels enrolEntries(MainClassData& engine, const PressTicks& set, const PressTicks& verify);
// A test entry of the enrolled PIN; its measured levels.
Levels replayTest(MainClassData& engine, const PressTicks& test);
// The keypad's verdict on measured levels against stored ones.
Verdict verdictAt(Levels test, Levels stored);
