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
    if (std::string fault = featureFault(test, "a test feature"); !fault.empty()) {
        throw std::invalid_argument(fault);
    }
    return scoreOf(test);
}

std::string featureFault(const Eigen::Ref<const Eigen::MatrixXd>& values, const std::string& what) {
    // False for NaN too.
    if ((values.array().abs() <= kLargestFeature).all()) {
        return {};
    }
    return what +
           (values.allFinite() ? " beyond 1e150 either way" : " that is not a finite number");
}
