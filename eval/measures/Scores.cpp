// A test's score: the factor on both stored levels at which it starts to be "Within".

#include "Scores.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

double factorNeeded(std::int32_t testLevel, std::int32_t storedLevel) {
    const double reduced = reducedLevel(testLevel);
    if (reduced <= 0.0) {
        return 0.0;
    }
    if (storedLevel <= 0) {
        return std::numeric_limits<double>::infinity();
    }
    // Correctly rounded, so reduced <= stored exactly when the quotient is at most 1: the
    // two differ by at least 2^-23, far more than one rounding can hide.
    return reduced / static_cast<double>(storedLevel);
}

}  // namespace

TestScores scoresOf(Levels test, Levels stored) {
    const double style = factorNeeded(test.style, stored.style);
    const double numeric = factorNeeded(test.numeric, stored.numeric);
    return {std::max(style, numeric), std::min(style, numeric)};
}
