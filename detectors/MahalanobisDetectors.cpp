// The Mahalanobis detectors, to the training mean and to the nearest training entry, and the
// nearest training entry by Manhattan distance in the whitened space and in the scaled one.

#include "MahalanobisDetectors.h"

#include <cmath>
#include <utility>

#include "NormedDistance.h"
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

// c: the power of two within a factor 2 of the largest deviation, 1 where all are 0.
double deviationScale(const TrainingStatistics& statistics) {
    const double largest = statistics.deviations.cwiseAbs().maxCoeff();
    return largest == 0.0 ? 1.0 : std::ldexp(1.0, std::ilogb(largest));
}

ScaledWhitening scaledWhiteningOf(const TrainingStatistics& statistics) {
    const double scale = deviationScale(statistics);
    const TrainingStatistics scaled{statistics.mean, statistics.deviations / scale};
    return {whiteningOf(covariance(scaled)), scale};
}

class Mahalanobis final : public TrainedDetector {
  public:
    Mahalanobis(ScaledWhitening whitening, Eigen::VectorXd mean, bool normed)
        : TrainedDetector(whitening.whitening.cols()),
          whitening_(std::move(whitening)),
          mean_(std::move(mean)),
          meanNorm_(mean_.stableNorm()),
          normed_(normed) {}

  private:
    double scoreOf(const Eigen::Ref<const Eigen::VectorXd>& test) const override {
        const Eigen::VectorXd whitened = (whitening_.whitening * (test - mean_)) / whitening_.scale;
        return normed_ ? normedSquare(whitened.stableNorm(), test.stableNorm(), meanNorm_)
                       : whitened.squaredNorm();
    }

    ScaledWhitening whitening_;
    Eigen::VectorXd mean_;
    double meanNorm_;
    bool normed_;
};

// The distance of the whitened test to the nearest whitened training entry: the sum over the
// whitened features of `Term` of their difference, squared for nn-mahalanobis, absolute for
// manhattan-nn-whitened and manhattan-nn-scaled.
template <typename Term>
class WhitenedNearestNeighbour final : public TrainedDetector {
  public:
    WhitenedNearestNeighbour(ScaledWhitening whitening, const TrainingStatistics& statistics)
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
            distances += Term{}(whitenedEntries_.col(k).array() - whitened(k));
        }
        return distances.minCoeff();
    }

    ScaledWhitening whitening_;
    Eigen::VectorXd mean_;
    Eigen::MatrixXd whitenedEntries_;  // a row an entry, of its deviation from the mean
};

struct Squared {
    auto operator()(const auto& difference) const { return difference.square(); }
};

struct Absolute {
    auto operator()(const auto& difference) const { return difference.abs(); }
};

std::unique_ptr<TrainedDetector> trainMahalanobisTo(const TrainingEntries& entries, bool normed) {
    TrainingStatistics statistics = trainingStatistics(entries);
    return std::make_unique<Mahalanobis>(scaledWhiteningOf(statistics), std::move(statistics.mean),
                                         normed);
}

template <typename Term>
std::unique_ptr<TrainedDetector> trainWhitenedNearestNeighbour(const TrainingEntries& entries) {
    const TrainingStatistics statistics = trainingStatistics(entries);
    return std::make_unique<WhitenedNearestNeighbour<Term>>(scaledWhiteningOf(statistics),
                                                            statistics);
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

// W' = diag(c / a_j) over the features with a_j > 0, c being the power of two of
// scaledWhiteningOf: a spread of 1e-310 has no finite inverse, c / a_j has.
std::unique_ptr<TrainedDetector> trainManhattanNearestNeighbourScaled(
    const TrainingEntries& entries) {
    const TrainingStatistics statistics = trainingStatistics(entries);
    const Eigen::VectorXd spread = meanAbsoluteDeviations(statistics);
    const double scale = deviationScale(statistics);
    Eigen::MatrixXd scaling = Eigen::MatrixXd::Zero((spread.array() > 0.0).count(), spread.size());
    for (Eigen::Index j = 0, row = 0; j < spread.size(); ++j) {
        if (spread(j) > 0.0) {
            scaling(row++, j) = scale / spread(j);
        }
    }
    return std::make_unique<WhitenedNearestNeighbour<Absolute>>(
        ScaledWhitening{std::move(scaling), scale}, statistics);
}
