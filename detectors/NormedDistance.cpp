// A squared distance from the training mean divided by the lengths of the test and of the mean.

#include "NormedDistance.h"

#include <limits>

double normedSquare(double distance, double testNorm, double meanNorm) {
    if (testNorm == 0.0 || meanNorm == 0.0) {
        return distance == 0.0 ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return distance / testNorm * (distance / meanNorm);
}
