#pragma once

// A detector's model of one subject, trained on its entries: it scores a test feature vector,
// a low score meaning genuine. Models are immutable once trained, so one may score from any
// number of threads at once.

#include <Eigen/Core>

class TrainedDetector {
  public:
    explicit TrainedDetector(Eigen::Index features) : features_(features) {}
    virtual ~TrainedDetector() = default;
    TrainedDetector(const TrainedDetector&) = delete;
    TrainedDetector& operator=(const TrainedDetector&) = delete;

    // Throws std::invalid_argument for a vector of another length than the training entries'
    // or with a value that is not finite; otherwise the score is never NaN.
    double score(const Eigen::Ref<const Eigen::VectorXd>& test) const;
    Eigen::Index features() const { return features_; }

  private:
    virtual double scoreOf(const Eigen::Ref<const Eigen::VectorXd>& test) const = 0;

    Eigen::Index features_;
};
