// The checks that every detector's score makes before its own rule.

#include "Detector.h"

#include <stdexcept>
#include <string>

double TrainedDetector::score(const Eigen::Ref<const Eigen::VectorXd>& test) const {
    if (test.size() != features_) {
        throw std::invalid_argument("a test of " + std::to_string(test.size()) +
                                    " features for a detector trained on " +
                                    std::to_string(features_));
    }
    if (!test.allFinite()) {
        throw std::invalid_argument("a test feature that is not a finite number");
    }
    return scoreOf(test);
}
