// The outlier-count (z-score) detector: how many features lie outside the middle 95 % of a
// normal distribution fitted to the training values.

#include "OutlierCountDetector.h"

#include <utility>

namespace {

constexpr double kOutlierZ = 1.96;

class OutlierCount final : public TrainedDetector {
  public:
    OutlierCount(Eigen::VectorXd mean, Eigen::VectorXd sd)
        : TrainedDetector(mean.size()), mean_(std::move(mean)), sd_(std::move(sd)) {}

  private:
    double scoreOf(const Eigen::Ref<const Eigen::VectorXd>& test) const override {
        const auto z = (test - mean_).array().abs() / sd_.array();
        return static_cast<double>((sd_.array() > 0.0 && z > kOutlierZ).count());
    }

    Eigen::VectorXd mean_;
    Eigen::VectorXd sd_;
};

}  // namespace

std::unique_ptr<TrainedDetector> trainOutlierCount(const TrainingEntries& entries) {
    TrainingStatistics statistics = trainingStatistics(entries);
    Eigen::VectorXd sd = standardDeviations(statistics);
    return std::make_unique<OutlierCount>(std::move(statistics.mean), std::move(sd));
}
