#pragma once

// The whitening of a covariance matrix S: a matrix W with W^T W = S+, the Moore-Penrose
// pseudo-inverse of S, so that (u - v)^T S+ (u - v) = |W u - W v|^2.

#include <Eigen/Core>

// A singular value of S counts as zero when it is at most this fraction of the largest, as
// in R's MASS::ginv: the square root of the double epsilon, 2^-26 or about 1.5e-8. Sample
// covariances of keystroke features are singular by construction (each DD time is the H time plus
// the UD time), and their zero singular values come out of the decomposition as rounding noise some
// 1e-16 of the largest; real variances of keystroke times lie within 1e-6 of it.
inline constexpr double kSingularValueTolerance = 0x1p-26;

// W has a row for each singular value above the tolerance (the rank of S) and a column for
// each feature. S must be symmetric and positive semi-definite, as a covariance is; its
// singular value decomposition is then U diag(sigma) U^T, and W = diag(1 / sqrt(sigma)) U^T
// over the singular values kept. A zero S gives a W with no rows.
Eigen::MatrixXd whiteningOf(const Eigen::MatrixXd& covariance);
