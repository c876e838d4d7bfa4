#pragma once

// A detector's model of one subject, trained on its entries: it scores a test feature vector,
// a low score meaning genuine. Models are immutable once trained, so one may score from any
// number of threads at once.

#include <Eigen/Core>
#include <string>

// The largest feature magnitude that a detector takes, in training and in a test: far beyond
// any time, and so far below the largest double (1.8e308) that every difference of features,
// and its product with a whitening (Whitening.h), stays finite. A square or a quotient may
// still overflow: that score is +infinity, the farthest there is, never NaN.
inline constexpr double kLargestFeature = 1e150;

// Why the values are no features that a detector takes (not finite, or beyond
// kLargestFeature), said of `what`; empty when they are.
std::string featureFault(const Eigen::Ref<const Eigen::MatrixXd>& values, const std::string& what);

class TrainedDetector {
  public:
    explicit TrainedDetector(Eigen::Index features) : features_(features) {}
    virtual ~TrainedDetector() = default;
    TrainedDetector(const TrainedDetector&) = delete;
    TrainedDetector& operator=(const TrainedDetector&) = delete;

    // Throws std::invalid_argument for a vector of another length than the training entries'
    // or with a value that featureFault refuses; otherwise the score is never NaN.
    double score(const Eigen::Ref<const Eigen::VectorXd>& test) const;
    Eigen::Index features() const { return features_; }

  private:
    virtual double scoreOf(const Eigen::Ref<const Eigen::VectorXd>& test) const = 0;

    Eigen::Index features_;
};
