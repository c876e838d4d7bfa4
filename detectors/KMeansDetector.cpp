// k-means++ centres refined by Lloyd's steps, and the distance to the nearest of them.

#include "KMeansDetector.h"

#include <utility>
#include <vector>

namespace {

constexpr int kMaximumSteps = 100;

// The squared distance of every entry to every centre, an entry a row.
Eigen::MatrixXd squaredDistances(const TrainingEntries& entries, const Eigen::MatrixXd& centres) {
    Eigen::MatrixXd distances(entries.rows(), centres.rows());
    for (Eigen::Index c = 0; c < centres.rows(); ++c) {
        distances.col(c) = (entries.rowwise() - centres.row(c)).rowwise().squaredNorm();
    }
    return distances;
}

Eigen::MatrixXd seedCentres(const TrainingEntries& entries, Eigen::Index clusters,
                            SplitMix64& random) {
    const auto n = static_cast<std::size_t>(entries.rows());
    std::vector<Eigen::Index> picked{static_cast<Eigen::Index>(random.below(n))};
    while (static_cast<Eigen::Index>(picked.size()) < clusters) {
        const Eigen::VectorXd nearest =
            squaredDistances(entries, entries(picked, Eigen::all)).rowwise().minCoeff();
        const double total = nearest.sum();
        if (total == 0.0) {
            break;
        }
        const double target = random.unit() * total;
        double sum = 0.0;
        Eigen::Index next = entries.rows() - 1;  // should rounding leave the sum short
        for (Eigen::Index i = 0; i < entries.rows(); ++i) {
            sum += nearest(i);
            if (sum > target) {
                next = i;
                break;
            }
        }
        picked.push_back(next);
    }
    return entries(picked, Eigen::all);
}

class KMeans final : public TrainedDetector {
  public:
    explicit KMeans(Eigen::MatrixXd centres)
        : TrainedDetector(centres.cols()), centres_(std::move(centres)) {}

  private:
    double scoreOf(const Eigen::Ref<const Eigen::VectorXd>& test) const override {
        return std::sqrt(
            (centres_.rowwise() - test.transpose()).rowwise().squaredNorm().minCoeff());
    }

    Eigen::MatrixXd centres_;
};

}  // namespace

Eigen::MatrixXd kMeansCentres(const TrainingEntries& entries, Eigen::Index clusters,
                              SplitMix64& random) {
    Eigen::MatrixXd centres = seedCentres(entries, clusters, random);
    std::vector<Eigen::Index> cluster(static_cast<std::size_t>(entries.rows()), -1);
    for (int step = 0; step < kMaximumSteps; ++step) {
        const Eigen::MatrixXd distances = squaredDistances(entries, centres);
        bool changed = false;
        for (Eigen::Index i = 0; i < entries.rows(); ++i) {
            Eigen::Index nearest = 0;
            distances.row(i).minCoeff(&nearest);
            changed = changed || cluster[static_cast<std::size_t>(i)] != nearest;
            cluster[static_cast<std::size_t>(i)] = nearest;
        }
        if (!changed) {
            break;
        }
        // Each mean taken about the cluster's first entry, as in TrainingStatistics.h, so
        // that equal entries have exactly their value as their centre.
        std::vector<Eigen::Index> first(static_cast<std::size_t>(centres.rows()), -1);
        Eigen::MatrixXd sums = Eigen::MatrixXd::Zero(centres.rows(), centres.cols());
        Eigen::VectorXd counts = Eigen::VectorXd::Zero(centres.rows());
        for (Eigen::Index i = 0; i < entries.rows(); ++i) {
            const Eigen::Index c = cluster[static_cast<std::size_t>(i)];
            Eigen::Index& f = first[static_cast<std::size_t>(c)];
            f = f < 0 ? i : f;
            sums.row(c) += entries.row(i) - entries.row(f);
            counts(c) += 1.0;
        }
        for (Eigen::Index c = 0; c < centres.rows(); ++c) {
            if (counts(c) > 0.0) {
                centres.row(c) =
                    entries.row(first[static_cast<std::size_t>(c)]) + sums.row(c) / counts(c);
            }
        }
    }
    return centres;
}

std::unique_ptr<TrainedDetector> trainKMeans(const TrainingEntries& entries, std::uint64_t seed) {
    SplitMix64 random(seed);
    return std::make_unique<KMeans>(kMeansCentres(entries, kKMeansClusters, random));
}
