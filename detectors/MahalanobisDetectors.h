#pragma once

// The Mahalanobis detectors: distances weighted by the pseudo-inverse S+ of the training
// covariance, to the training mean and to the nearest training entry, and this project's own
// nearest neighbours by Manhattan distance, in the same space and in the space where each
// feature is scaled by its spread. All work in a space of Whitening.h, where the Mahalanobis
// distance is a plain squared Euclidean one.

#include <memory>

#include "Detector.h"
#include "TrainingStatistics.h"

// mahalanobis: (y - m)^T S+ (y - m). With S = 0 every score is 0.
std::unique_ptr<TrainedDetector> trainMahalanobis(const TrainingEntries& entries);

// mahalanobis-normed: the same distance divided by |y| |m| (normedDistance), as the CMU
// benchmark's paper writes it.
std::unique_ptr<TrainedDetector> trainMahalanobisNormed(const TrainingEntries& entries);

// nn-mahalanobis: the smallest (y - x)^T S+ (y - x) over the training entries x. The entries
// are whitened once in training, so that a test costs one product W y (d^2) and then n
// distances in the whitened space (n x rank), instead of n x d^2.
std::unique_ptr<TrainedDetector> trainNearestNeighbourMahalanobis(const TrainingEntries& entries);

// manhattan-nn-whitened: the smallest sum over the whitened features k of |(W y)_k - (W x)_k|
// over the training entries x, W being the whitening of Whitening.h (W^T W = S+). In the
// whitened space the training entries' spread is the same in every direction, and the sum of
// absolute differences weighs one far-off feature less than the squared distance does.
std::unique_ptr<TrainedDetector> trainManhattanNearestNeighbourWhitened(
    const TrainingEntries& entries);

// manhattan-nn-scaled: the smallest sum over the features j of |y_j - x_j| / a_j over the
// training entries x, a_j being feature j's mean absolute deviation from the mean, as for
// manhattan-scaled, and a feature with a_j = 0 left out: the same nearest neighbour as
// manhattan-nn-whitened, in the space of (y_j - m_j) / a_j over the features with a_j > 0.
std::unique_ptr<TrainedDetector> trainManhattanNearestNeighbourScaled(
    const TrainingEntries& entries);
