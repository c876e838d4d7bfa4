#pragma once

// The Mahalanobis detectors: distances weighted by the pseudo-inverse S+ of the training
// covariance, to the training mean and to the nearest training entry. Both work in the
// whitened space of Whitening.h, where the distance is a plain squared Euclidean one.

#include <memory>

#include "Detector.h"
#include "TrainingStatistics.h"

// mahalanobis: (y - m)^T S+ (y - m). With S = 0 every score is 0.
std::unique_ptr<TrainedDetector> trainMahalanobis(const TrainingEntries& entries);

// nn-mahalanobis: the smallest (y - x)^T S+ (y - x) over the training entries x. The entries
// are whitened once in training, so that a test costs one product W y (d^2) and then n
// distances in the whitened space (n x rank), instead of n x d^2.
std::unique_ptr<TrainedDetector> trainNearestNeighbourMahalanobis(const TrainingEntries& entries);
