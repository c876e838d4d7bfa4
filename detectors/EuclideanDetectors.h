#pragma once

// The Euclidean detectors: the squared distance from the training mean, plain and normed.

#include <memory>

#include "Detector.h"
#include "TrainingStatistics.h"

// euclidean: the sum over j of (y_j - m_j)^2.
std::unique_ptr<TrainedDetector> trainEuclidean(const TrainingEntries& entries);

// euclidean-normed: the same sum divided by |y| |m|. Where that product is 0, the score is 0
// if y = m and +infinity otherwise, the farthest there is.
std::unique_ptr<TrainedDetector> trainEuclideanNormed(const TrainingEntries& entries);
