#pragma once

#include <vector>

// The refusal of a NaN where scores are sorted or a curve is drawn from them.
inline constexpr const char* kNotANumberScore = "a score that is not a number";

// Sorts scores ascending, as std::sort would, in a few linear passes: a subject's tens of
// thousands of scores take a good part of the evaluation's time with a comparison sort.
// -0 sorts as 0. A NaN has no place among scores: it throws std::invalid_argument, before any
// score is moved.
void sortScores(std::vector<double>& scores);
