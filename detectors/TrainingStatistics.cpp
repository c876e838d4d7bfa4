// The mean, deviations, standard deviations and covariance of training entries.

#include "TrainingStatistics.h"

#include <cmath>

namespace {

double denominatorOf(const TrainingStatistics& statistics) {
    return static_cast<double>(statistics.deviations.rows() - 1);
}

}  // namespace

TrainingStatistics trainingStatistics(const TrainingEntries& entries) {
    const Eigen::RowVectorXd first = entries.row(0);
    const Eigen::RowVectorXd mean = first + (entries.rowwise() - first).colwise().mean();
    return {mean.transpose(), entries.rowwise() - mean};
}

// The norm taken with Eigen's scaling, whose squares neither underflow nor overflow: plain
// squares of deviations of 1e-300 are 0, and a spread of 0 beside values that differ would
// leave manhattan-filtered no value within it, a mean of 0/0.
Eigen::VectorXd standardDeviations(const TrainingStatistics& statistics) {
    return (statistics.deviations.colwise().stableNorm() / std::sqrt(denominatorOf(statistics)))
        .transpose();
}

Eigen::VectorXd meanAbsoluteDeviations(const TrainingStatistics& statistics) {
    return statistics.deviations.cwiseAbs().colwise().mean().transpose();
}

Eigen::MatrixXd covariance(const TrainingStatistics& statistics) {
    return statistics.deviations.transpose() * statistics.deviations / denominatorOf(statistics);
}
