#pragma once

#include <vector>

// One subject's tests as scores, each list sorted ascending. The strict policy accepts a
// test when its score is at most 1; the loose policy (accept unless "Outwith all
// parameters") when its loose score, the smaller of its two level ratios, is at most 1.
struct SubjectScores {
    std::vector<double> genuine;
    std::vector<double> impostor;
    std::vector<double> looseGenuine;
    std::vector<double> looseImpostor;
};
