// A distance from the training mean divided by the lengths of the test and of the mean.

#include "NormedDistance.h"

#include <limits>

double normedDistance(double distance, const Eigen::Ref<const Eigen::VectorXd>& test,
                      const Eigen::VectorXd& mean) {
    const double norms = test.norm() * mean.norm();
    if (norms == 0.0) {
        return distance == 0.0 ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return distance / norms;
}
