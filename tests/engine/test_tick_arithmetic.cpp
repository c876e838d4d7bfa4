#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <vector>

#include "TickArithmetic.h"

namespace {

struct DifferenceCase {
    std::uint32_t a;
    std::uint32_t b;
    float expected;
};

// Beyond 2^24 the first operand loses its low bits on conversion, and the result is rounded
// once more; subtracting a rounded second operand would give other values.
TEST(TickArithmetic, DifferenceConvertsTheFirstOperandAndRoundsTheResult) {
    const DifferenceCase cases[] = {
        {90, 90, 0.0f},
        {20, 24, -4.0f},
        {16777217, 0, 16777216.0f},
        {0, 16777217, -16777216.0f},
        {1, 16777219, -16777218.0f},  // float(1) - float(16777219) would be -16777220
        {4294967295u, 0, 4294967296.0f},
    };
    for (const DifferenceCase& c : cases) {
        EXPECT_EQ(tickDifference(c.a, c.b), c.expected) << c.a << " - " << c.b;
    }
}

// Both constants of the comparisons and of the verdict follow one rule: the exact product of
// the float and the double constant, rounded once to single precision.
TEST(TickArithmetic, ProductWithAConstantIsRoundedOnce) {
    const struct {
        float x;
        double constant;
        float expected;
    } cases[] = {
        {10.0f, kDeviationFactor, 11.0f},
        {5.0f, kDeviationFactor, 5.5f},
        // The double product is exactly 8388616.5; the exact one lies just above it.
        {7626015.0f, kDeviationFactor, 8388617.0f},
        {2147483648.0f, kDeviationFactor, 2362232064.0f},
        {10.0f, kToleranceFactor, 9.0f},
        {11.0f, kToleranceFactor, 9.9f},
        // The same trap with 0.9: the double product is 8388616.5, the exact one above it.
        {9320685.0f, kToleranceFactor, 8388617.0f},
        {16777216.0f, kToleranceFactor, 15099494.0f},
        {0.0f, kToleranceFactor, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(timesConstant(c.x, c.constant), c.expected) << c.x << " x " << c.constant;
    }
}

// The tabled products of small whole numbers are the rule's own, in the table, at its end
// and past it, up to the midpoint traps and the end of the range, for both constants.
TEST(TickArithmetic, TabledProductsOfWholeNumbersFollowTheRule) {
    std::vector<std::uint32_t> numbers(5000);
    std::iota(numbers.begin(), numbers.end(), 0u);
    numbers.insert(numbers.end(), {7626015u, 9320685u, 16777216u, 4294967295u});
    for (const double constant : {kDeviationFactor, kToleranceFactor}) {
        const WholeTimesConstant times(constant);
        for (const std::uint32_t n : numbers) {
            ASSERT_EQ(times(n), timesConstant(static_cast<float>(n), constant))
                << n << " x " << constant;
        }
    }
}

TEST(TickArithmetic, TruncationRoundsTowardZeroAndSaturates) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const struct {
        double x;
        std::int32_t expected;
    } cases[] = {
        {5.5, 5},
        {-5.5, -5},
        {2147483647.9, kMax},
        {2147483648.0, kMax},
        {1e10, kMax},
        {-2147483648.9, kMin},
        {-2147483649.0, kMin},
        {-1e10, kMin},
        {std::nan(""), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(truncateToInt32(c.x), c.expected) << c.x;
    }
}

}  // namespace
