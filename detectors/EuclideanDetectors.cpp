// The Euclidean detectors: the squared distance from the training mean, plain and normed.

#include "EuclideanDetectors.h"

#include <utility>

#include "NormedDistance.h"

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
        return normedSquare((test - mean_).stableNorm(), test.stableNorm(), meanNorm_);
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
