#pragma once

#include <cstdint>

// The number rules of the comparisons. Tick counts are unsigned 32-bit; their differences,
// and the values scaled from them, are held in single precision, so beyond 2^24 ticks these
// rules rather than integer arithmetic decide the levels.

// a - b: a is converted to single precision, b is subtracted from that exactly, and the
// result is rounded once to single precision.
float tickDifference(std::uint32_t a, std::uint32_t b);

// The double constants of the comparisons (a deviation is scaled up by 1.1) and of the
// verdict (a measured level is reduced by 10 %).
inline constexpr double kDeviationFactor = 1.1;
inline constexpr double kToleranceFactor = 0.9;

// x times a double constant, the exact product rounded once to single precision.
float timesConstant(float x, double constant);

// Conversion to a signed 32-bit integer, rounding toward zero. Values beyond the range
// saturate at its ends and NaN gives 0, so every input has a defined result.
std::int32_t truncateToInt32(double x);
