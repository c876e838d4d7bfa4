#include "Scores.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

double factorNeeded(std::int32_t testLevel, std::int32_t storedLevel) {
    const double reduced = reducedLevel(testLevel);
    if (reduced <= 0.0) {
        return 0.0;
    }
    if (storedLevel <= 0) {
        return std::numeric_limits<double>::infinity();
    }
    // Correctly rounded, so reduced <= stored exactly when the quotient is at most 1: the
    // two differ by at least 2^-23, far more than one rounding can hide.
    return reduced / static_cast<double>(storedLevel);
}

std::vector<double> makeFactors() {
    constexpr double kPerDecade = 100.0;
    constexpr auto kUnit = static_cast<double>(kUnitFactorIndex);
    std::vector<double> factors;
    for (std::size_t i = 0; i <= 2 * kUnitFactorIndex; ++i) {
        // pow(10, 0) is exactly 1, so k = 1 lies on the curve.
        factors.push_back(std::pow(10.0, (static_cast<double>(i) - kUnit) / kPerDecade));
    }
    return factors;
}

}  // namespace

double score(Levels test, Levels stored) {
    return std::max(factorNeeded(test.style, stored.style),
                    factorNeeded(test.numeric, stored.numeric));
}

const std::vector<double>& curveFactors() {
    static const std::vector<double> factors = makeFactors();
    return factors;
}

std::size_t acceptingFactor(double score) {
    const std::vector<double>& factors = curveFactors();
    return static_cast<std::size_t>(std::lower_bound(factors.begin(), factors.end(), score) -
                                    factors.begin());
}
