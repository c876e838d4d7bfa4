#pragma once

// The k-means detector of the CMU keystroke benchmark: the training entries in three clusters,
// a test scored by its distance to the nearest cluster's centre.

#include <cstdint>
#include <memory>

#include "Detector.h"
#include "SplitMix64.h"
#include "TrainingStatistics.h"

inline constexpr Eigen::Index kKMeansClusters = 3;

// The centres, a row each, of up to `clusters` clusters of the entries. k-means++ (Arthur and
// Vassilvitskii 2007) picks the first centre as entry below(n), and each next one as the first
// entry i whose running sum of D(x)^2, in the entries' order, exceeds unit() times their total,
// D(x) being the distance of x to the nearest centre picked; where that total is 0, every entry
// is a centre already and fewer centres are kept. Then Lloyd's steps: each entry to its nearest
// centre (the first of equals), each centre to the mean of its entries (taken about its first
// entry, so that equal entries are their own centre exactly; one with no entry stays
// where it is), until no entry changes cluster, for at most 100 steps.
Eigen::MatrixXd kMeansCentres(const TrainingEntries& entries, Eigen::Index clusters,
                              SplitMix64& random);

// k-means: the Euclidean distance from y to the nearest of the kMeansCentres of the raw
// training entries, 3 clusters, splitmix64 started at the seed.
std::unique_ptr<TrainedDetector> trainKMeans(const TrainingEntries& entries, std::uint64_t seed);
