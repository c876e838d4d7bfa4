#include "TickArithmetic.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Whether v lies exactly halfway between two neighbouring single-precision values. In the
// range of normal floats that is a bit pattern: of the 29 mantissa bits that a float lacks,
// the highest set and the rest clear. Elsewhere (subnormal or beyond the float range) the
// neighbours are found and averaged.
bool isSingleMidpoint(double v) {
    const double magnitude = std::fabs(v);
    if (magnitude >= static_cast<double>(std::numeric_limits<float>::min()) &&
        magnitude < static_cast<double>(std::numeric_limits<float>::max())) {
        constexpr std::uint64_t kDroppedBits = (std::uint64_t{1} << 29) - 1;
        constexpr std::uint64_t kHalfway = std::uint64_t{1} << 28;
        return (std::bit_cast<std::uint64_t>(v) & kDroppedBits) == kHalfway;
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

float tickDifference(std::uint32_t a, std::uint32_t b) {
    // Both operands are integers below 2^33 in magnitude, so the double subtraction is exact
    // and the conversion to float is the only rounding after that of a.
    const double first = static_cast<float>(a);
    return static_cast<float>(first - static_cast<double>(b));
}

float timesConstant(float x, double constant) {
    const double product = static_cast<double>(x) * constant;
    // The double product is itself rounded. Where it lands exactly on a single-precision
    // midpoint while the exact product lies to one side (7626015 x 1.1 and 9320685 x 0.9 are
    // such cases), a plain conversion would break the tie instead of rounding the exact
    // product; the exact residual tells which side that is. Midpoints are rare, so the
    // residual is only worked out for them.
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

std::int32_t truncateToInt32(double x) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    if (std::isnan(x)) {
        return 0;
    }
    // Anything above -2^31 - 1 and below 2^31 truncates into the range; converting a value
    // outside it would be undefined.
    if (x <= static_cast<double>(kMin) - 1.0) {
        return kMin;
    }
    if (x >= static_cast<double>(kMax) + 1.0) {
        return kMax;
    }
    return static_cast<std::int32_t>(x);
}
