#pragma once

// The training statistics that the detectors share: the mean, the deviations from it, the
// standard deviations and the covariance, the last two with n - 1 in the denominator.

#include <Eigen/Core>

// Training entries: a row an entry, a column a feature.
using TrainingEntries = Eigen::MatrixXd;

struct TrainingStatistics {
    Eigen::VectorXd mean;
    // The entries less the mean, a row an entry: exactly 0 where a feature's values are equal.
    Eigen::MatrixXd deviations;
};

// Needs at least one entry. The mean is taken about the first entry, m = x_1 + mean(x_i - x_1),
// so that a feature whose values are all equal has exactly that value as its mean and
// deviations of exactly 0: a plain sum of three 0.1s divided by 3 is 0.10000000000000002.
TrainingStatistics trainingStatistics(const TrainingEntries& entries);

// Sample standard deviation of each feature, greater than 0 wherever a deviation is; needs at
// least two entries.
Eigen::VectorXd standardDeviations(const TrainingStatistics& statistics);

// Each feature's mean absolute deviation from the mean, with n in the denominator.
Eigen::VectorXd meanAbsoluteDeviations(const TrainingStatistics& statistics);

// Sample covariance matrix; needs at least two entries.
Eigen::MatrixXd covariance(const TrainingStatistics& statistics);
