#pragma once

#include <cstddef>
#include <vector>

#include "Replay.h"

// The trade-off between the two error rates, over a factor k applied to both stored levels.

// The smallest k for which the test is within at the levels k x stored: 0 where it is within
// at any level, infinite where a level of 0 can never admit it. A test is within exactly
// when its reduced levels do not exceed the stored ones, so a score of at most 1 is the
// keypad's own "within".
double score(Levels test, Levels stored);

// Log-spaced factors from 0.01 to 100, 100 a decade; the one at kUnitFactorIndex is exactly 1.
const std::vector<double>& curveFactors();
inline constexpr std::size_t kUnitFactorIndex = 200;

// The first curve factor at or above the score, which is where the test starts to be
// accepted; curveFactors().size() when no factor on the curve accepts it.
std::size_t acceptingFactor(double score);
