#pragma once

#include <vector>

// Sorts scores ascending, as std::sort would, in a few linear passes: a subject's tens of
// thousands of scores take a good part of the evaluation's time with a comparison sort.
// Scores are never NaN; -0 sorts as 0.
void sortScores(std::vector<double>& scores);
