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

// 1 / (1 + exp(-a)), in place.
void makeLogistic(Eigen::VectorXd& a) {
    a = (1.0 + (-a.array()).exp()).inverse().matrix();
}

// Weights or biases with the change of their last step, for the momentum.
struct Parameters {
    Eigen::MatrixXd values;
    Eigen::MatrixXd step;
    Eigen::MatrixXd gradient;  // working space

    Parameters(Eigen::Index rows, Eigen::Index cols)
        : values(rows, cols), step(Eigen::MatrixXd::Zero(rows, cols)), gradient(rows, cols) {}

    // The gradient d u^T (u = 1 for biases): D = momentum D' - rate d u^T, then V += D; without
    // momentum that is V -= rate d u^T exactly, as a rank-one update.
    void descend(const Eigen::VectorXd& d, const Eigen::Ref<const Eigen::VectorXd>& u,
                 double momentum) {
        if (momentum == 0.0) {
            values.noalias() -= (kRate * d) * u.transpose();
            return;
        }
        gradient.noalias() = d * u.transpose();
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

// What the output layer gives, which is all that tells the two networks apart once built:
// the auto-associative one's linear outputs reproduce the entry, the standard one's single
// logistic output says how genuine it is. The shape cannot tell them: with 1 feature both
// have 1 input, 1 hidden neuron and 1 output.
enum class Output { reproduction, genuineness };

struct Network {
    Parameters w1, b1, w2, b2;
    Output output;

    Network(Eigen::Index inputs, Eigen::Index hidden, Eigen::Index outputs, Output kind)
        : w1(hidden, inputs), b1(hidden, 1), w2(outputs, hidden), b2(outputs, 1), output(kind) {}

    // sqrt(3 / W), W the count of every weight and bias.
    double initialBound() const {
        return std::sqrt(3.0 / static_cast<double>(w1.values.size() + b1.values.size() +
                                                   w2.values.size() + b2.values.size()));
    }

    void forward(const Eigen::Ref<const Eigen::VectorXd>& x, Eigen::VectorXd& h,
                 Eigen::VectorXd& o) const {
        h.noalias() = w1.values * x;
        h += b1.values.col(0);
        makeLogistic(h);
        o.noalias() = w2.values * h;
        o += b2.values.col(0);
        if (output == Output::genuineness) {
            makeLogistic(o);
        }
    }

    Eigen::VectorXd operator()(const Eigen::Ref<const Eigen::VectorXd>& x) const {
        Eigen::VectorXd h(w1.values.rows()), o(w2.values.rows());
        forward(x, h, o);
        return o;
    }

    // Entry by entry, in their order, for every epoch, the targets a column an entry.
    void train(const TrainingEntries& entries, const Eigen::MatrixXd& targets, double momentum) {
        const Eigen::MatrixXd columns = entries.transpose();  // an entry a contiguous column
        const Eigen::VectorXd one = Eigen::VectorXd::Ones(1);
        Eigen::VectorXd h(w1.values.rows()), o(w2.values.rows()), d1(h.size()), d2(o.size());
        for (int epoch = 0; epoch < kEpochs; ++epoch) {
            for (Eigen::Index e = 0; e < columns.cols(); ++e) {
                const auto x = columns.col(e);
                forward(x, h, o);
                d2 = o - targets.col(e);
                if (output == Output::genuineness) {
                    d2.array() *= o.array() * (1.0 - o.array());
                }
                d1.noalias() = w2.values.transpose() * d2;
                d1.array() *= h.array() * (1.0 - h.array());
                w2.descend(d2, h, momentum);
                b2.descend(d2, one, momentum);
                w1.descend(d1, x, momentum);
                b1.descend(d1, one, momentum);
            }
        }
    }
};

class NetworkDetector final : public TrainedDetector {
  public:
    explicit NetworkDetector(Network network)
        : TrainedDetector(network.w1.values.cols()), network_(std::move(network)) {}

  private:
    double scoreOf(const Eigen::Ref<const Eigen::VectorXd>& test) const override {
        const Eigen::VectorXd output = network_(test);
        return network_.output == Output::reproduction ? (test - output).norm() : 1.0 - output(0);
    }

    Network network_;
};

}  // namespace

std::unique_ptr<TrainedDetector> trainAutoAssociativeNetwork(const TrainingEntries& entries,
                                                             std::uint64_t seed) {
    const Eigen::Index p = entries.cols();
    Network network(p, p, p, Output::reproduction);
    SplitMix64 random(seed);
    const double bound = network.initialBound();
    for (Parameters* parameters : {&network.w1, &network.b1, &network.w2, &network.b2}) {
        parameters->draw(random, bound);
    }
    network.train(entries, entries.transpose(), kAutoAssociativeMomentum);
    return std::make_unique<NetworkDetector>(std::move(network));
}

std::unique_ptr<TrainedDetector> trainStandardNetwork(const TrainingEntries& entries,
                                                      std::uint64_t seed) {
    const Eigen::Index p = entries.cols();
    const auto hidden = std::max<Eigen::Index>(1, std::lround(2.0 * static_cast<double>(p) / 3.0));
    Network network(p, hidden, 1, Output::genuineness);
    network.w1.values.setConstant(kStandardWeight);
    network.w2.values.setConstant(kStandardWeight);
    SplitMix64 random(seed);
    const double bound = network.initialBound();
    network.b1.draw(random, bound);
    network.b2.draw(random, bound);
    network.train(entries, Eigen::MatrixXd::Ones(1, entries.rows()), 0.0);
    return std::make_unique<NetworkDetector>(std::move(network));
}
