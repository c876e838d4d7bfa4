#pragma once

// The Manhattan detectors: the sum of absolute differences from a training centre, plain,
// about a mean without outliers, and scaled by each feature's spread.

#include <memory>

#include "Detector.h"
#include "TrainingStatistics.h"

// manhattan: the sum of |y_j - m_j|.
std::unique_ptr<TrainedDetector> trainManhattan(const TrainingEntries& entries);

// manhattan-filtered: the sum of |y_j - m'_j|, where m'_j is the mean of the training values
// of feature j that lie at most 3 s_j from m_j. Some always do (the mean square deviation is
// below s_j^2), and with s_j = 0 all do, so that m'_j = m_j.
std::unique_ptr<TrainedDetector> trainManhattanFiltered(const TrainingEntries& entries);

// manhattan-scaled: the sum of |y_j - m_j| / a_j, where a_j is the mean of |x_j - m_j| over
// the training entries. A feature with a_j = 0, which every training entry has at the same
// value, tells nothing of its spread and is left out of the sum.
std::unique_ptr<TrainedDetector> trainManhattanScaled(const TrainingEntries& entries);

// How far each feature's spread is drawn toward a prior proportional to its mean: the spread
// a_j = (n â_j + k c m_j) / (n + k) of n training entries, â_j their mean |x_j - m_j|. A few
// entries give a poor â_j, and one that happens to be small refuses nearly every later test.
struct SpreadPrior {
    double weight;  // k, in entries
    double ratio;   // c, the prior spread as a share of the mean
};

// Scaled Manhattan as a mean over the p features, with the spread drawn toward the prior:
// (1/p) times the sum of |y_j - m_j| / a_j, a feature with a_j <= 0 adding nothing. As a mean it
// keeps one threshold meaningful for any number of features.
std::unique_ptr<TrainedDetector> trainManhattanScaledMean(const TrainingEntries& entries,
                                                          const SpreadPrior& prior);
