// The mean, deviations, standard deviations and covariance of training entries.

#include "TrainingStatistics.h"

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

Eigen::VectorXd standardDeviations(const TrainingStatistics& statistics) {
    return (statistics.deviations.colwise().squaredNorm() / denominatorOf(statistics))
        .cwiseSqrt()
        .transpose();
}

Eigen::VectorXd meanAbsoluteDeviations(const TrainingStatistics& statistics) {
    return statistics.deviations.cwiseAbs().colwise().mean().transpose();
}

Eigen::MatrixXd covariance(const TrainingStatistics& statistics) {
    return statistics.deviations.transpose() * statistics.deviations / denominatorOf(statistics);
}
