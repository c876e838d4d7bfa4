#pragma once

#include <cstdint>

// The worked enrolment and test of the window tests, in timer events after each entry's
// first key. The set and verify entries enrol the S level 28 and the N level 11.
inline constexpr std::uint32_t kSetTicks[7] = {20, 45, 60, 90, 110, 130, 150};
inline constexpr std::uint32_t kVerifyTicks[7] = {24, 44, 66, 90, 105, 131, 155};
inline constexpr std::uint32_t kTestTicks[7] = {22, 50, 70, 95, 120, 140, 160};
