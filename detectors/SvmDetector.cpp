// The one-class SVM: sigma from kernlab's rule, the support vectors and their weights from
// libsvm, and the decision value computed here over the support vectors at once.

#include "SvmDetector.h"

#include <libsvm/svm.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>
#include <vector>

namespace {

constexpr double kNu = 0.5;
constexpr double kTolerance = 0.001;
constexpr double kCacheMegabytes = 40;

// R's quantile of type 7 over sorted values.
double quantileType7(const std::vector<double>& sorted, double p) {
    const double h = static_cast<double>(sorted.size() - 1) * p;
    const auto below = static_cast<std::size_t>(std::floor(h));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (h - std::floor(h)) * (sorted[above] - sorted[below]);
}

std::vector<double> nonZeroDistances(const Eigen::MatrixXd& rows,
                                     const std::vector<Eigen::Index>& first,
                                     const std::vector<Eigen::Index>& second) {
    std::vector<double> distances;
    for (std::size_t k = 0; k < first.size(); ++k) {
        const double d = (rows.row(first[k]) - rows.row(second[k])).squaredNorm();
        if (d != 0.0) {
            distances.push_back(d);
        }
    }
    return distances;
}

// libsvm reports its progress on standard output unless told otherwise, once per process.
void silenceLibsvm() {
    static std::once_flag once;
    std::call_once(once, [] { svm_set_print_string_function([](const char*) {}); });
}

struct ModelDeleter {
    void operator()(svm_model* model) const { svm_free_and_destroy_model(&model); }
};

class Svm final : public TrainedDetector {
  public:
    Svm(Eigen::VectorXd mean, Eigen::VectorXd scale, double sigma, Eigen::MatrixXd supportVectors,
        Eigen::VectorXd alphas, double rho)
        : TrainedDetector(mean.size()),
          mean_(std::move(mean)),
          scale_(std::move(scale)),
          sigma_(sigma),
          supportVectors_(std::move(supportVectors)),
          alphas_(std::move(alphas)),
          rho_(rho) {}

  private:
    double scoreOf(const Eigen::Ref<const Eigen::VectorXd>& test) const override {
        const Eigen::RowVectorXd z = ((test - mean_).array() / scale_.array()).matrix().transpose();
        const Eigen::VectorXd kernel =
            (-sigma_ * (supportVectors_.rowwise() - z).rowwise().squaredNorm()).array().exp();
        return rho_ - alphas_.dot(kernel);
    }

    Eigen::VectorXd mean_;
    Eigen::VectorXd scale_;
    double sigma_;
    Eigen::MatrixXd supportVectors_;  // standardised, a row a vector
    Eigen::VectorXd alphas_;
    double rho_;
};

}  // namespace

double sigmaEstimate(const Eigen::MatrixXd& rows, SplitMix64& random) {
    const auto n = static_cast<std::size_t>(rows.rows());
    const std::size_t pairs = n / 2;
    std::vector<Eigen::Index> first(pairs), second(pairs);
    for (std::vector<Eigen::Index>* indices : {&first, &second}) {
        for (Eigen::Index& index : *indices) {
            index = static_cast<Eigen::Index>(random.below(n));
        }
    }
    std::vector<double> distances = nonZeroDistances(rows, first, second);
    if (distances.empty()) {
        first.clear();
        second.clear();
        for (Eigen::Index i = 0; i < rows.rows(); ++i) {
            for (Eigen::Index j = i + 1; j < rows.rows(); ++j) {
                first.push_back(i);
                second.push_back(j);
            }
        }
        distances = nonZeroDistances(rows, first, second);
    }
    if (distances.empty()) {
        return 1.0;
    }
    std::ranges::sort(distances);
    return (1.0 / quantileType7(distances, 0.9) + 1.0 / quantileType7(distances, 0.1)) / 2.0;
}

std::unique_ptr<TrainedDetector> trainSvm(const TrainingEntries& entries, std::uint64_t seed) {
    silenceLibsvm();
    TrainingStatistics statistics = trainingStatistics(entries);
    const Eigen::VectorXd sd = standardDeviations(statistics);
    Eigen::VectorXd scale = (sd.array() > 0.0).select(sd, 1.0);
    const Eigen::MatrixXd standardised =
        statistics.deviations.array().rowwise() / scale.array().transpose();
    SplitMix64 random(seed);
    const double sigma = sigmaEstimate(standardised, random);

    // libsvm's sparse rows: every feature (index from 1), then an index of -1 to end the row.
    const Eigen::Index n = standardised.rows();
    const Eigen::Index p = standardised.cols();
    std::vector<svm_node> nodes(static_cast<std::size_t>(n * (p + 1)));
    std::vector<svm_node*> rows(static_cast<std::size_t>(n));
    std::vector<double> labels(static_cast<std::size_t>(n), 1.0);
    for (Eigen::Index i = 0; i < n; ++i) {
        svm_node* row = &nodes[static_cast<std::size_t>(i * (p + 1))];
        rows[static_cast<std::size_t>(i)] = row;
        for (Eigen::Index k = 0; k < p; ++k) {
            row[k] = {static_cast<int>(k + 1), standardised(i, k)};
        }
        row[p] = {-1, 0.0};
    }
    const svm_problem problem{static_cast<int>(n), labels.data(), rows.data()};
    svm_parameter parameter{};
    parameter.svm_type = ONE_CLASS;
    parameter.kernel_type = RBF;
    parameter.gamma = sigma;
    parameter.cache_size = kCacheMegabytes;
    parameter.eps = kTolerance;
    parameter.nu = kNu;
    parameter.shrinking = 1;
    const std::unique_ptr<svm_model, ModelDeleter> model(svm_train(&problem, &parameter));

    Eigen::MatrixXd supportVectors(model->l, p);
    Eigen::VectorXd alphas(model->l);
    for (int v = 0; v < model->l; ++v) {
        supportVectors.row(v) = standardised.row(model->sv_indices[v] - 1);
        alphas(v) = model->sv_coef[0][v];
    }
    return std::make_unique<Svm>(std::move(statistics.mean), std::move(scale), sigma,
                                 std::move(supportVectors), std::move(alphas), model->rho[0]);
}
