#pragma once

#include "Replay.h"

// A test's score: where it stands on the trade-off between the two error rates, over a factor k
// applied to both stored levels.

// The smallest k for which the test is within at the levels k x stored: 0 where it is within
// at any level, infinite where a level of 0 can never admit it. A test is within exactly
// when its reduced levels do not exceed the stored ones, so a score of at most 1 is the
// keypad's own "within".
double score(Levels test, Levels stored);
// The loose policy's score, the smaller of the two factors: at most 1 exactly when the test
// is not "Outwith all parameters".
double looseScore(Levels test, Levels stored);

// Both at once, as the replay takes them for each of a million tests.
struct TestScores {
    double strict;  // score()
    double loose;   // looseScore()
};
TestScores scoresOf(Levels test, Levels stored);
