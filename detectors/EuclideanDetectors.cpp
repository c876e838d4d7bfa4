// The Euclidean detectors: the squared distance from the training mean, plain and normed.

#include "EuclideanDetectors.h"

#include <limits>
#include <utility>

namespace {

class Euclidean final : public TrainedDetector {
  public:
    Euclidean(Eigen::VectorXd mean, bool normed)
        : TrainedDetector(mean.size()), mean_(std::move(mean)), normed_(normed) {}

  private:
    double scoreOf(const Eigen::Ref<const Eigen::VectorXd>& test) const override {
        const double distance = (test - mean_).squaredNorm();
        if (!normed_) {
            return distance;
        }
        const double norms = test.norm() * mean_.norm();
        if (norms == 0.0) {
            return distance == 0.0 ? 0.0 : std::numeric_limits<double>::infinity();
        }
        return distance / norms;
    }

    Eigen::VectorXd mean_;
    bool normed_;
};

}  // namespace

std::unique_ptr<TrainedDetector> trainEuclidean(const TrainingEntries& entries) {
    return std::make_unique<Euclidean>(trainingStatistics(entries).mean, false);
}

std::unique_ptr<TrainedDetector> trainEuclideanNormed(const TrainingEntries& entries) {
    return std::make_unique<Euclidean>(trainingStatistics(entries).mean, true);
}
