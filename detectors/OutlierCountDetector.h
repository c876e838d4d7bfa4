#pragma once

// The outlier-count (z-score) detector.

#include <memory>

#include "Detector.h"
#include "TrainingStatistics.h"

// outlier-count: the number of features with |y_j - m_j| / s_j > 1.96. A feature with
// s_j = 0, which every training entry has at the same value, is never counted.
std::unique_ptr<TrainedDetector> trainOutlierCount(const TrainingEntries& entries);
