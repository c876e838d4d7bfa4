// The Mahalanobis detectors, to the training mean and to the nearest training entry, and the
// nearest training entry by Manhattan distance in the same whitened space.

#include "MahalanobisDetectors.h"

#include <utility>

#include "NormedDistance.h"
#include "Whitening.h"

namespace {

class Mahalanobis final : public TrainedDetector {
  public:
    Mahalanobis(Eigen::MatrixXd whitening, Eigen::VectorXd mean, bool normed)
        : TrainedDetector(whitening.cols()),
          whitening_(std::move(whitening)),
          mean_(std::move(mean)),
          whitenedMean_(whitening_ * mean_),
          normed_(normed) {}

  private:
    double scoreOf(const Eigen::Ref<const Eigen::VectorXd>& test) const override {
        const double distance = (whitening_ * test - whitenedMean_).squaredNorm();
        return normed_ ? normedDistance(distance, test, mean_) : distance;
    }

    Eigen::MatrixXd whitening_;
    Eigen::VectorXd mean_;
    Eigen::VectorXd whitenedMean_;
    bool normed_;
};

// The distance of the whitened test to the nearest whitened training entry: the sum over the
// whitened features of `Term` of their difference, squared for nn-mahalanobis, absolute for
// manhattan-nn-whitened.
template <typename Term>
class WhitenedNearestNeighbour final : public TrainedDetector {
  public:
    WhitenedNearestNeighbour(Eigen::MatrixXd whitening, const TrainingEntries& entries)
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
            distances += Term{}(whitenedEntries_.col(k).array() - whitened(k));
        }
        return distances.minCoeff();
    }

    Eigen::MatrixXd whitening_;
    Eigen::MatrixXd whitenedEntries_;  // a row an entry
};

struct Squared {
    auto operator()(const auto& difference) const { return difference.square(); }
};

struct Absolute {
    auto operator()(const auto& difference) const { return difference.abs(); }
};

std::unique_ptr<TrainedDetector> trainMahalanobisTo(const TrainingEntries& entries, bool normed) {
    TrainingStatistics statistics = trainingStatistics(entries);
    return std::make_unique<Mahalanobis>(whiteningOf(covariance(statistics)),
                                         std::move(statistics.mean), normed);
}

template <typename Term>
std::unique_ptr<TrainedDetector> trainWhitenedNearestNeighbour(const TrainingEntries& entries) {
    return std::make_unique<WhitenedNearestNeighbour<Term>>(
        whiteningOf(covariance(trainingStatistics(entries))), entries);
}

}  // namespace

std::unique_ptr<TrainedDetector> trainMahalanobis(const TrainingEntries& entries) {
    return trainMahalanobisTo(entries, false);
}

std::unique_ptr<TrainedDetector> trainMahalanobisNormed(const TrainingEntries& entries) {
    return trainMahalanobisTo(entries, true);
}

std::unique_ptr<TrainedDetector> trainNearestNeighbourMahalanobis(const TrainingEntries& entries) {
    return trainWhitenedNearestNeighbour<Squared>(entries);
}

std::unique_ptr<TrainedDetector> trainManhattanNearestNeighbourWhitened(
    const TrainingEntries& entries) {
    return trainWhitenedNearestNeighbour<Absolute>(entries);
}

std::unique_ptr<TrainedDetector> trainManhattanNearestNeighbourScaled(
    const TrainingEntries& entries) {
    const Eigen::VectorXd spread = meanAbsoluteDeviations(trainingStatistics(entries));
    Eigen::MatrixXd scaling = Eigen::MatrixXd::Zero((spread.array() > 0.0).count(), spread.size());
    for (Eigen::Index j = 0, row = 0; j < spread.size(); ++j) {
        if (spread(j) > 0.0) {
            scaling(row++, j) = 1.0 / spread(j);
        }
    }
    return std::make_unique<WhitenedNearestNeighbour<Absolute>>(std::move(scaling), entries);
}
