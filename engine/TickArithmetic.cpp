// The rare cases of the single-precision product (a double product on a midpoint between
// two floats, or one outside the range of normal floats), and the table of small products.

#include "TickArithmetic.h"

namespace {

// Whether v lies exactly halfway between two neighbouring single-precision values. In the
// range of normal floats that is a bit pattern; elsewhere (subnormal or beyond the float
// range) the neighbours are found and averaged.
bool isSingleMidpoint(double v) {
    const double magnitude = std::fabs(v);
    if (magnitude >= static_cast<double>(std::numeric_limits<float>::min()) &&
        magnitude < static_cast<double>(std::numeric_limits<float>::max())) {
        return isNormalSingleMidpoint(v);
    }
    const float nearest = static_cast<float>(v);
    if (static_cast<double>(nearest) == v) {
        return false;
    }
    const float infinity = std::numeric_limits<float>::infinity();
    const float other = std::nextafter(nearest, v > nearest ? infinity : -infinity);
    return (static_cast<double>(nearest) + static_cast<double>(other)) * 0.5 == v;
}

}  // namespace

float timesConstantRare(float x, double constant, double product) {
    // Where the double product lands exactly on a single-precision midpoint while the exact
    // product lies to one side (7626015 x 1.1 and 9320685 x 0.9 are such cases), the exact
    // residual tells which side that is.
    if (!isSingleMidpoint(product)) {
        return static_cast<float>(product);
    }
    const double residual = std::fma(static_cast<double>(x), constant, -product);
    if (residual != 0.0) {
        const double infinity = std::numeric_limits<double>::infinity();
        return static_cast<float>(std::nextafter(product, residual > 0.0 ? infinity : -infinity));
    }
    return static_cast<float>(product);
}

WholeTimesConstant::WholeTimesConstant(double constant) : constant_(constant), table_{} {
    // Whole numbers below 2^24 are exact in single precision.
    for (std::uint32_t n = 0; n < kTabled; ++n) {
        table_[n] = timesConstant(static_cast<float>(n), constant);
    }
}

float WholeTimesConstant::beyondTable(std::uint32_t n) const {
    return timesConstant(static_cast<float>(n), constant_);
}
