// The auto-associative and the standard network: one hidden logistic layer, trained entry by
// entry, each step a few matrix-vector products and rank-one updates.

#include "NeuralNetworkDetectors.h"

#include <cmath>
#include <utility>

#include "SplitMix64.h"

namespace {

constexpr int kEpochs = 500;
constexpr double kRate = 1e-4;
constexpr double kAutoAssociativeMomentum = 3e-4;
constexpr double kStandardWeight = 0.1;

Eigen::VectorXd logistic(const Eigen::VectorXd& a) {
    return (1.0 + (-a.array()).exp()).inverse().matrix();
}

// Weights or biases with the change of their last step, for the momentum.
struct Parameters {
    Eigen::MatrixXd values;
    Eigen::MatrixXd step;

    Parameters(Eigen::Index rows, Eigen::Index cols)
        : values(rows, cols), step(Eigen::MatrixXd::Zero(rows, cols)) {}

    // D = momentum D' - rate G, then V += D; without momentum that is V -= rate G exactly.
    template <typename Gradient>
    void descend(const Gradient& gradient, double momentum) {
        if (momentum == 0.0) {
            values.noalias() -= kRate * gradient;
            return;
        }
        step = momentum * step - kRate * gradient;
        values += step;
    }

    // Uniform in [-r, r), a row at a time.
    void draw(SplitMix64& random, double r) {
        for (Eigen::Index i = 0; i < values.rows(); ++i) {
            for (Eigen::Index j = 0; j < values.cols(); ++j) {
                values(i, j) = random.symmetric(r);
            }
        }
    }
};

struct Network {
    Parameters w1, b1, w2, b2;
    bool logisticOutput;

    Network(Eigen::Index inputs, Eigen::Index hidden, Eigen::Index outputs, bool logisticOut)
        : w1(hidden, inputs),
          b1(hidden, 1),
          w2(outputs, hidden),
          b2(outputs, 1),
          logisticOutput(logisticOut) {}

    // sqrt(3 / W), W the count of every weight and bias.
    double initialBound() const {
        return std::sqrt(3.0 / static_cast<double>(w1.values.size() + b1.values.size() +
                                                   w2.values.size() + b2.values.size()));
    }

    Eigen::VectorXd output(const Eigen::VectorXd& hidden) const {
        Eigen::VectorXd a = w2.values * hidden + b2.values.col(0);
        return logisticOutput ? logistic(a) : a;
    }

    Eigen::VectorXd hidden(const Eigen::Ref<const Eigen::VectorXd>& x) const {
        return logistic(w1.values * x + b1.values.col(0));
    }

    Eigen::VectorXd operator()(const Eigen::Ref<const Eigen::VectorXd>& x) const {
        return output(hidden(x));
    }

    void learn(const Eigen::Ref<const Eigen::VectorXd>& x, const Eigen::VectorXd& target,
               double momentum) {
        const Eigen::VectorXd h = hidden(x);
        const Eigen::VectorXd o = output(h);
        Eigen::VectorXd d2 = o - target;
        if (logisticOutput) {
            d2.array() *= o.array() * (1.0 - o.array());
        }
        const Eigen::VectorXd d1 =
            ((w2.values.transpose() * d2).array() * h.array() * (1.0 - h.array())).matrix();
        w2.descend(d2 * h.transpose(), momentum);
        b2.descend(d2, momentum);
        w1.descend(d1 * x.transpose(), momentum);
        b1.descend(d1, momentum);
    }

    // Entry by entry, in their order, for every epoch; `target` of an entry.
    template <typename Target>
    void train(const TrainingEntries& entries, const Target& target, double momentum) {
        const Eigen::MatrixXd columns = entries.transpose();  // an entry a contiguous column
        for (int epoch = 0; epoch < kEpochs; ++epoch) {
            for (Eigen::Index e = 0; e < columns.cols(); ++e) {
                learn(columns.col(e), target(columns.col(e)), momentum);
            }
        }
    }
};

class NetworkDetector final : public TrainedDetector {
  public:
    NetworkDetector(Network network, bool autoAssociative)
        : TrainedDetector(network.w1.values.cols()),
          network_(std::move(network)),
          autoAssociative_(autoAssociative) {}

  private:
    double scoreOf(const Eigen::Ref<const Eigen::VectorXd>& test) const override {
        const Eigen::VectorXd output = network_(test);
        return autoAssociative_ ? (test - output).norm() : 1.0 - output(0);
    }

    Network network_;
    bool autoAssociative_;
};

}  // namespace

std::unique_ptr<TrainedDetector> trainAutoAssociativeNetwork(const TrainingEntries& entries,
                                                             std::uint64_t seed) {
    const Eigen::Index p = entries.cols();
    Network network(p, p, p, false);
    SplitMix64 random(seed);
    const double bound = network.initialBound();
    for (Parameters* parameters : {&network.w1, &network.b1, &network.w2, &network.b2}) {
        parameters->draw(random, bound);
    }
    network.train(
        entries, [](const Eigen::Ref<const Eigen::VectorXd>& x) { return Eigen::VectorXd(x); },
        kAutoAssociativeMomentum);
    return std::make_unique<NetworkDetector>(std::move(network), true);
}

std::unique_ptr<TrainedDetector> trainStandardNetwork(const TrainingEntries& entries,
                                                      std::uint64_t seed) {
    const Eigen::Index p = entries.cols();
    const auto hidden = std::max<Eigen::Index>(1, std::lround(2.0 * static_cast<double>(p) / 3.0));
    Network network(p, hidden, 1, true);
    network.w1.values.setConstant(kStandardWeight);
    network.w2.values.setConstant(kStandardWeight);
    SplitMix64 random(seed);
    const double bound = network.initialBound();
    network.b1.draw(random, bound);
    network.b2.draw(random, bound);
    const Eigen::VectorXd one = Eigen::VectorXd::Ones(1);
    network.train(
        entries, [&one](const Eigen::Ref<const Eigen::VectorXd>&) { return one; }, 0.0);
    return std::make_unique<NetworkDetector>(std::move(network), false);
}
