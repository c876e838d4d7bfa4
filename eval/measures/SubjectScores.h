#pragma once

#include "ScoreCounts.h"

// One subject's tests as counted scores. The strict policy accepts a test when its score is
// at most 1; the loose policy (accept unless "Outwith all parameters") when its loose score,
// the smaller of its two level ratios, is at most 1.
struct SubjectScores {
    ScoreCounts genuine;
    ScoreCounts impostor;
    ScoreCounts looseGenuine;
    ScoreCounts looseImpostor;
};
