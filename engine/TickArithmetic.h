#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

// The number rules of the comparisons. Tick counts are unsigned 32-bit; their differences,
// and the values scaled from them, are held in single precision, so beyond 2^24 ticks these
// rules rather than integer arithmetic decide the levels. The rules are inline: the replay of
// recorded entries runs them some twenty times for each of a million tests.

// a - b: a is converted to single precision, b is subtracted from that exactly, and the
// result is rounded once to single precision.
inline float tickDifference(std::uint32_t a, std::uint32_t b) {
    // Both operands are integers below 2^33 in magnitude, so the double subtraction is exact
    // and the conversion to float is the only rounding after that of a.
    const double first = static_cast<float>(a);
    return static_cast<float>(first - static_cast<double>(b));
}

// The double constants of the comparisons (a deviation is scaled up by 1.1) and of the
// verdict (a measured level is reduced by 10 %).
inline constexpr double kDeviationFactor = 1.1;
inline constexpr double kToleranceFactor = 0.9;

// Whether a normal double v, of a magnitude inside the range of normal floats, lies exactly
// halfway between two neighbouring single-precision values: of the 29 mantissa bits that a
// float lacks, the highest set and the rest clear.
inline bool isNormalSingleMidpoint(double v) {
    constexpr std::uint64_t kDroppedBits = (std::uint64_t{1} << 29) - 1;
    constexpr std::uint64_t kHalfway = std::uint64_t{1} << 28;
    return (std::bit_cast<std::uint64_t>(v) & kDroppedBits) == kHalfway;
}

// The product x times constant rounded to single precision where the double product lies
// on a single-precision midpoint or outside the range of normal floats.
float timesConstantRare(float x, double constant, double product);

// x times a double constant, the exact product rounded once to single precision.
inline float timesConstant(float x, double constant) {
    const double product = static_cast<double>(x) * constant;
    // The double product is itself rounded, and where it lands exactly on a midpoint a plain
    // conversion would break the tie instead of rounding the exact product. Midpoints are
    // rare, so the plain conversion serves every other product of normal magnitude, and 0
    // (an equal slot, a level of 0), which is exact.
    const double magnitude = std::fabs(product);
    if (magnitude == 0.0 || (magnitude >= static_cast<double>(std::numeric_limits<float>::min()) &&
                             magnitude < static_cast<double>(std::numeric_limits<float>::max()) &&
                             !isNormalSingleMidpoint(product))) {
        return static_cast<float>(product);
    }
    return timesConstantRare(x, constant, product);
}

// timesConstant(n, constant) for whole numbers n, with the results for the small ones, which
// nearly every entry has, worked out once in advance by timesConstant itself.
class WholeTimesConstant {
  public:
    explicit WholeTimesConstant(double constant);
    float operator()(std::uint32_t n) const { return n < kTabled ? table_[n] : beyondTable(n); }

  private:
    static constexpr std::uint32_t kTabled = 4096;
    float beyondTable(std::uint32_t n) const;

    double constant_;
    std::array<float, kTabled> table_;
};

// Conversion to a signed 32-bit integer, rounding toward zero. Values beyond the range
// saturate at its ends and NaN gives 0, so every input has a defined result.
inline std::int32_t truncateToInt32(double x) {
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
