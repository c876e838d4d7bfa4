#pragma once

#include <array>
#include <cstdint>

#include "ProfileRecord.h"
#include "TypedEntry.h"

// A set entry, a verify entry and a test entry of the PIN "12345678", and the profile that
// the first two enrol (S level 28, N level 11).
extern const TypedEntry kWorkedSet;
extern const TypedEntry kWorkedVerify;
extern const TypedEntry kWorkedTest;

inline constexpr std::array<std::uint32_t, 10> kWorkedProfileTimes{22,  44,  63, 90, 107,
                                                                   130, 152, 0,  0,  0};
inline constexpr std::array<std::uint32_t, 10> kWorkedProfileIntervals{22, 18, 27, 17, 23,
                                                                       22, 0,  0,  0,  0};

ProfileRecord workedProfile();
