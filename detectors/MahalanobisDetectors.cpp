// The Mahalanobis detectors, to the training mean and to the nearest training entry.

#include "MahalanobisDetectors.h"

#include <cmath>
#include <utility>

#include "Whitening.h"

namespace {

// The whitening of the covariance of the deviations divided by c, a power of two within a
// factor 2 of the largest deviation: S+ = W'^T W' / c^2, and a distance is |W' (u - v) / c|^2.
// Dividing by a power of two is exact, and it keeps the covariance clear of underflow
// (deviations of 1e-300, whose products are 0) and overflow; W' (u - v) is divided by c
// before it is squared, for the same reason.
struct ScaledWhitening {
    Eigen::MatrixXd whitening;
    double scale;
};

ScaledWhitening scaledWhiteningOf(const TrainingStatistics& statistics) {
    const double largest = statistics.deviations.cwiseAbs().maxCoeff();
    const double scale = largest == 0.0 ? 1.0 : std::ldexp(1.0, std::ilogb(largest));
    const TrainingStatistics scaled{statistics.mean, statistics.deviations / scale};
    return {whiteningOf(covariance(scaled)), scale};
}

class Mahalanobis final : public TrainedDetector {
  public:
    Mahalanobis(ScaledWhitening whitening, Eigen::VectorXd mean)
        : TrainedDetector(whitening.whitening.cols()),
          whitening_(std::move(whitening)),
          mean_(std::move(mean)) {}

  private:
    double scoreOf(const Eigen::Ref<const Eigen::VectorXd>& test) const override {
        return ((whitening_.whitening * (test - mean_)) / whitening_.scale).squaredNorm();
    }

    ScaledWhitening whitening_;
    Eigen::VectorXd mean_;
};

class NearestNeighbourMahalanobis final : public TrainedDetector {
  public:
    NearestNeighbourMahalanobis(ScaledWhitening whitening, const TrainingStatistics& statistics)
        : TrainedDetector(whitening.whitening.cols()),
          whitening_(std::move(whitening)),
          mean_(statistics.mean),
          whitenedEntries_(statistics.deviations * whitening_.whitening.transpose() /
                           whitening_.scale) {}

  private:
    // Differences taken in full rather than through |z|^2 - 2 z.w + |w|^2, which loses the
    // digits of a small distance between large vectors. Summed a whitened feature at a time,
    // over all the entries at once, down the contiguous columns.
    double scoreOf(const Eigen::Ref<const Eigen::VectorXd>& test) const override {
        const Eigen::VectorXd whitened = (whitening_.whitening * (test - mean_)) / whitening_.scale;
        Eigen::ArrayXd distances = Eigen::ArrayXd::Zero(whitenedEntries_.rows());
        for (Eigen::Index k = 0; k < whitened.size(); ++k) {
            distances += (whitenedEntries_.col(k).array() - whitened(k)).square();
        }
        return distances.minCoeff();
    }

    ScaledWhitening whitening_;
    Eigen::VectorXd mean_;
    Eigen::MatrixXd whitenedEntries_;  // a row an entry, of its deviation from the mean
};

}  // namespace

std::unique_ptr<TrainedDetector> trainMahalanobis(const TrainingEntries& entries) {
    TrainingStatistics statistics = trainingStatistics(entries);
    return std::make_unique<Mahalanobis>(scaledWhiteningOf(statistics), std::move(statistics.mean));
}

std::unique_ptr<TrainedDetector> trainNearestNeighbourMahalanobis(const TrainingEntries& entries) {
    const TrainingStatistics statistics = trainingStatistics(entries);
    return std::make_unique<NearestNeighbourMahalanobis>(scaledWhiteningOf(statistics), statistics);
}
