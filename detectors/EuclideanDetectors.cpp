// The Euclidean detectors: the squared distance from the training mean, plain and normed.

#include "EuclideanDetectors.h"

#include <limits>
#include <utility>

namespace {

class Euclidean final : public TrainedDetector {
  public:
    Euclidean(Eigen::VectorXd mean, bool normed)
        : TrainedDetector(mean.size()),
          mean_(std::move(mean)),
          meanNorm_(mean_.stableNorm()),
          normed_(normed) {}

  private:
    double scoreOf(const Eigen::Ref<const Eigen::VectorXd>& test) const override {
        if (!normed_) {
            return (test - mean_).squaredNorm();
        }
        // As (|y - m| / |y|) (|y - m| / |m|), of norms that Eigen scales: the squares of
        // features of 1e-200 are 0 and of 1e200 infinite, though their quotient is not.
        const double distance = (test - mean_).stableNorm();
        const double testNorm = test.stableNorm();
        if (testNorm == 0.0 || meanNorm_ == 0.0) {
            return distance == 0.0 ? 0.0 : std::numeric_limits<double>::infinity();
        }
        return distance / testNorm * (distance / meanNorm_);
    }

    Eigen::VectorXd mean_;
    double meanNorm_;
    bool normed_;
};

}  // namespace

std::unique_ptr<TrainedDetector> trainEuclidean(const TrainingEntries& entries) {
    return std::make_unique<Euclidean>(trainingStatistics(entries).mean, false);
}

std::unique_ptr<TrainedDetector> trainEuclideanNormed(const TrainingEntries& entries) {
    return std::make_unique<Euclidean>(trainingStatistics(entries).mean, true);
}
