// The Mahalanobis detectors, to the training mean and to the nearest training entry, and the
// nearest training entry by Manhattan distance in the whitened space and in the scaled one.

#include "MahalanobisDetectors.h"

#include <cmath>
#include <utility>
#include <vector>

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

ScaledWhitening scaledWhiteningOf(const TrainingStatistics& statistics) {
    const double largest = statistics.deviations.cwiseAbs().maxCoeff();
    const double scale = largest == 0.0 ? 1.0 : std::ldexp(1.0, std::ilogb(largest));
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

// The whitened space of a ScaledWhitening: a deviation d from the mean goes to W' d / c.
struct Whitened {
    ScaledWhitening whitening;

    Eigen::MatrixXd ofRows(const Eigen::MatrixXd& deviations) const {
        return deviations * whitening.whitening.transpose() / whitening.scale;
    }
    Eigen::VectorXd of(const Eigen::VectorXd& deviation) const {
        return (whitening.whitening * deviation) / whitening.scale;
    }
};

// Each feature with a spread a_j > 0 over it: d_j / a_j, divided rather than multiplied by
// 1 / a_j, which a spread of 1e-310 has no finite value for.
struct Scaled {
    std::vector<Eigen::Index> kept;
    Eigen::VectorXd spread;  // of the kept features

    Eigen::MatrixXd ofRows(const Eigen::MatrixXd& deviations) const {
        return deviations(Eigen::all, kept).array().rowwise() / spread.array().transpose();
    }
    Eigen::VectorXd of(const Eigen::VectorXd& deviation) const {
        return deviation(kept).array() / spread.array();
    }
};

// The distance of the test to the nearest training entry in `Space`: the sum over its
// coordinates of `Term` of their difference, squared for nn-mahalanobis, absolute for
// manhattan-nn-whitened and manhattan-nn-scaled.
template <typename Space, typename Term>
class NearestNeighbourIn final : public TrainedDetector {
  public:
    NearestNeighbourIn(Space space, const TrainingStatistics& statistics)
        : TrainedDetector(statistics.mean.size()),
          space_(std::move(space)),
          mean_(statistics.mean),
          entries_(space_.ofRows(statistics.deviations)) {}

  private:
    // Differences taken in full rather than through |z|^2 - 2 z.w + |w|^2, which loses the
    // digits of a small distance between large vectors. Summed a coordinate at a time, over
    // all the entries at once, down the contiguous columns.
    double scoreOf(const Eigen::Ref<const Eigen::VectorXd>& test) const override {
        const Eigen::VectorXd point = space_.of(test - mean_);
        Eigen::ArrayXd distances = Eigen::ArrayXd::Zero(entries_.rows());
        for (Eigen::Index k = 0; k < point.size(); ++k) {
            distances += Term{}(entries_.col(k).array() - point(k));
        }
        return distances.minCoeff();
    }

    Space space_;
    Eigen::VectorXd mean_;
    Eigen::MatrixXd entries_;  // a row an entry, of its deviation from the mean, in the space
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
    return std::make_unique<NearestNeighbourIn<Whitened, Term>>(
        Whitened{scaledWhiteningOf(statistics)}, statistics);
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
    const TrainingStatistics statistics = trainingStatistics(entries);
    const Eigen::VectorXd spread = meanAbsoluteDeviations(statistics);
    std::vector<Eigen::Index> kept;
    for (Eigen::Index j = 0; j < spread.size(); ++j) {
        if (spread(j) > 0.0) {
            kept.push_back(j);
        }
    }
    Eigen::VectorXd keptSpread = spread(kept);
    return std::make_unique<NearestNeighbourIn<Scaled, Absolute>>(
        Scaled{std::move(kept), std::move(keptSpread)}, statistics);
}
