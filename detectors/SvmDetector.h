#pragma once

// The one-class support vector machine of the CMU keystroke benchmark (R's kernlab,
// ksvm(type = "one-svc", nu = 0.5)), trained by libsvm.

#include <cstdint>
#include <memory>

#include "Detector.h"
#include "SplitMix64.h"
#include "TrainingStatistics.h"

// kernlab's sigest for the RBF kernel's sigma: floor(n / 2) pairs of rows (i, j), the n / 2
// first indices drawn uniformly with replacement and then the n / 2 second ones (below()),
// their squared distances |z_i - z_j|^2, and sigma the mean of 1 / q0.9 and 1 / q0.1 of the
// distances that are not 0 (R's quantile of type 7: the sorted values at (count - 1) p, linear
// between neighbours). Where every drawn pair is at distance 0, the distances of all pairs
// i < j are taken instead, and where those are all 0 too (the rows are equal), sigma is 1:
// any value scores equal rows alike.
double sigmaEstimate(const Eigen::MatrixXd& rows, SplitMix64& random);

// svm: each feature standardised by the training mean and sample sd (a feature with sd 0 is
// only centred), z = (y - m) / s; the one-class nu-SVM (Schoelkopf et al. 2001) with nu = 0.5
// and the kernel k(u, v) = exp(-sigma |u - v|^2), sigma by sigmaEstimate on the standardised
// training rows, solved by libsvm (tolerance 0.001, as kernlab's); the score is
// -(sum_i alpha_i k(z_i, z) - rho), libsvm's decision value negated, with libsvm's scale of the
// alphas (they sum to nu n).
std::unique_ptr<TrainedDetector> trainSvm(const TrainingEntries& entries, std::uint64_t seed);
