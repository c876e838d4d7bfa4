// The Manhattan detectors: the sum of absolute differences from a training centre, plain,
// about a mean without outliers, and scaled by each feature's spread.

#include "ManhattanDetectors.h"

#include <utility>

namespace {

// The sum of |y_j - c_j| / a_j over the features with a_j > 0.
class Manhattan final : public TrainedDetector {
  public:
    Manhattan(Eigen::VectorXd centre, Eigen::VectorXd scale)
        : TrainedDetector(centre.size()), centre_(std::move(centre)), scale_(std::move(scale)) {}

  private:
    double scoreOf(const Eigen::Ref<const Eigen::VectorXd>& test) const override {
        const auto terms = (test - centre_).array().abs() / scale_.array();
        return (scale_.array() > 0.0).select(terms, 0.0).sum();
    }

    Eigen::VectorXd centre_;
    Eigen::VectorXd scale_;
};

// Feature by feature, the mean of the values within 3 standard deviations of the mean, taken
// as the mean plus the mean of their deviations so that equal values keep their mean exactly.
Eigen::VectorXd filteredMean(const TrainingStatistics& statistics) {
    const Eigen::ArrayXXd deviations = statistics.deviations.array();
    const Eigen::ArrayXXd limits =
        (3.0 * standardDeviations(statistics).array()).transpose().replicate(deviations.rows(), 1);
    const Eigen::ArrayXXd kept = (deviations.abs() <= limits).cast<double>();
    const Eigen::ArrayXd keptMean = (deviations * kept).colwise().sum() / kept.colwise().sum();
    return statistics.mean + keptMean.matrix();
}

}  // namespace

std::unique_ptr<TrainedDetector> trainManhattan(const TrainingEntries& entries) {
    return std::make_unique<Manhattan>(trainingStatistics(entries).mean,
                                       Eigen::VectorXd::Ones(entries.cols()));
}

std::unique_ptr<TrainedDetector> trainManhattanFiltered(const TrainingEntries& entries) {
    return std::make_unique<Manhattan>(filteredMean(trainingStatistics(entries)),
                                       Eigen::VectorXd::Ones(entries.cols()));
}

std::unique_ptr<TrainedDetector> trainManhattanScaled(const TrainingEntries& entries) {
    TrainingStatistics statistics = trainingStatistics(entries);
    Eigen::VectorXd scale = meanAbsoluteDeviations(statistics);
    return std::make_unique<Manhattan>(std::move(statistics.mean), std::move(scale));
}

std::unique_ptr<TrainedDetector> trainManhattanScaledMean(const TrainingEntries& entries,
                                                          const SpreadPrior& prior) {
    TrainingStatistics statistics = trainingStatistics(entries);
    const auto n = static_cast<double>(entries.rows());
    const Eigen::VectorXd spread =
        (n * meanAbsoluteDeviations(statistics) + prior.weight * prior.ratio * statistics.mean) /
        (n + prior.weight);
    // The sum over features with each spread taken p times is the mean over them.
    const auto features = static_cast<double>(entries.cols());
    return std::make_unique<Manhattan>(std::move(statistics.mean), features * spread);
}
