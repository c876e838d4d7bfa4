#pragma once

// Which differences between detectors are real: every pair's paired Wilcoxon signed-rank test
// on the per-subject rates, Bonferroni-corrected, and the bootstrap interval of the difference
// of their means.

#include <cstddef>
#include <string>
#include <vector>

#include "Bootstrap.h"
#include "DetectorMeasures.h"
#include "PairedBootstrap.h"
#include "SignedRank.h"

inline constexpr double kComparisonAlpha = 0.05;

// The per-subject rates compared, as the 2009 benchmark compared its detectors.
enum class ComparedRate { eer, zeroMissFar };

struct Comparison {
    std::size_t a;  // indices into the detectors, a < b
    std::size_t b;
    ComparedRate rate;
    SignedRankTest test;  // on the pairs (a's rate, b's rate) subject by subject
    // min(1, p m), m the number of pairs of detectors: Bonferroni's correction over the
    // comparisons of one rate.
    double pAdjusted;
    bool differ;  // pAdjusted < kComparisonAlpha
    // a's mean less b's, over the subjects where both have the rate, with its paired
    // bootstrap interval (pairedMeanDifference, the run's resamples and seed).
    MeanDifference difference;
};

// Every pair of `detectors` (whose subjects are the same, in the same order), the EER rows
// first, each rate's pairs in the order (0, 1), (0, 2), ..., (1, 2), ...
std::vector<Comparison> compareDetectors(const std::vector<DetectorFigures>& detectors,
                                         const BootstrapOptions& options);

// The detectors that do not differ, on one rate: the detectors sorted by their mean of that
// rate (ties by their order in the list; those without a mean left out), and each group a
// longest run of consecutive ones of which no two differ, a run inside another not counted.
// Each group lists detector indices in that sorted order; the groups go by their first member.
std::vector<std::vector<std::size_t>> groupsOf(const std::vector<DetectorFigures>& detectors,
                                               const std::vector<Comparison>& comparisons,
                                               ComparedRate rate);
