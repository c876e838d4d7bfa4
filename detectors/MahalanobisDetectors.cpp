// The Mahalanobis detectors, to the training mean and to the nearest training entry.

#include "MahalanobisDetectors.h"

#include <utility>

#include "Whitening.h"

namespace {

class Mahalanobis final : public TrainedDetector {
  public:
    Mahalanobis(Eigen::MatrixXd whitening, const Eigen::VectorXd& mean)
        : TrainedDetector(whitening.cols()),
          whitening_(std::move(whitening)),
          whitenedMean_(whitening_ * mean) {}

  private:
    double scoreOf(const Eigen::Ref<const Eigen::VectorXd>& test) const override {
        return (whitening_ * test - whitenedMean_).squaredNorm();
    }

    Eigen::MatrixXd whitening_;
    Eigen::VectorXd whitenedMean_;
};

class NearestNeighbourMahalanobis final : public TrainedDetector {
  public:
    NearestNeighbourMahalanobis(Eigen::MatrixXd whitening, const TrainingEntries& entries)
        : TrainedDetector(whitening.cols()),
          whitening_(std::move(whitening)),
          whitenedEntries_(entries * whitening_.transpose()) {}

  private:
    // Differences taken in full rather than through |z|^2 - 2 z.w + |w|^2, which loses the
    // digits of a small distance between large vectors. Summed a whitened feature at a time,
    // over all the entries at once, down the contiguous columns.
    double scoreOf(const Eigen::Ref<const Eigen::VectorXd>& test) const override {
        const Eigen::VectorXd whitened = whitening_ * test;
        Eigen::ArrayXd distances = Eigen::ArrayXd::Zero(whitenedEntries_.rows());
        for (Eigen::Index k = 0; k < whitened.size(); ++k) {
            distances += (whitenedEntries_.col(k).array() - whitened(k)).square();
        }
        return distances.minCoeff();
    }

    Eigen::MatrixXd whitening_;
    Eigen::MatrixXd whitenedEntries_;  // a row an entry
};

}  // namespace

std::unique_ptr<TrainedDetector> trainMahalanobis(const TrainingEntries& entries) {
    const TrainingStatistics statistics = trainingStatistics(entries);
    return std::make_unique<Mahalanobis>(whiteningOf(covariance(statistics)), statistics.mean);
}

std::unique_ptr<TrainedDetector> trainNearestNeighbourMahalanobis(const TrainingEntries& entries) {
    return std::make_unique<NearestNeighbourMahalanobis>(
        whiteningOf(covariance(trainingStatistics(entries))), entries);
}
