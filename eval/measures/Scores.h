#pragma once

#include "Replay.h"

// A test's score: where it stands on the trade-off between the two error rates, over a factor k
// applied to both stored levels.

// Each of the two levels needs a factor: the smallest k for which the test's reduced level
// does not exceed k x the stored one (0 where it is within at any level, infinite where a
// stored level of 0 can never admit it).
struct TestScores {
    // The larger factor: the smallest k for which the test is within at the levels
    // k x stored. A test is within exactly when its reduced levels do not exceed the stored
    // ones, so a score of at most 1 is the keypad's own "within".
    double strict;
    // The loose policy's score, the smaller factor: at most 1 exactly when the test is not
    // "Outwith all parameters".
    double loose;
};
TestScores scoresOf(Levels test, Levels stored);
