#pragma once

#include <span>
#include <vector>

// The refusal of a NaN where scores are sorted or a curve is drawn from them.
inline constexpr const char* kNotANumberScore = "a score that is not a number";

// Sorts scores ascending, as std::sort would, in a few linear passes: a subject's tens of
// thousands of scores take a good part of the evaluation's time with a comparison sort.
// -0 sorts as 0. A NaN has no place among scores: it throws std::invalid_argument, before any
// score is moved.
void sortScores(std::vector<double>& scores);

// Lists each sorted ascending, merged into one sorted list. Scores tie in long runs (a tick
// count is shared by many tests), so each list hands over its whole run of equal scores at
// once, and a list of a million scores with a few thousand distinct ones merges in a few
// thousand steps.
std::vector<double> mergeSorted(std::span<const std::span<const double>> lists);
