#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "Percentile.h"
#include "WilsonInterval.h"

namespace {

struct WilsonCase {
    const char* name;
    std::size_t count;
    std::size_t tests;
    double lo;
    double hi;
};

void PrintTo(const WilsonCase& c, std::ostream* out) {
    *out << c.name;
}

class Wilson : public testing::TestWithParam<WilsonCase> {};

TEST_P(Wilson, IsTheScoreIntervalAtNinetyFivePerCent) {
    const WilsonCase& c = GetParam();
    const Interval interval = wilsonInterval(c.count, c.tests);
    EXPECT_NEAR(interval.lo, c.lo, 5e-11);
    EXPECT_NEAR(interval.hi, c.hi, 5e-11);
    EXPECT_GE(interval.lo, 0.0);
    EXPECT_LE(interval.hi, 1.0);
}

// The Wilson score interval's values (z = 1.959964), as published tables give them.
const WilsonCase kWilsonCases[] = {
    {"FiveOfTen", 5, 10, 0.2365930905, 0.7634069095},
    {"NoneOfTen", 0, 10, 0.0, 0.2775327999},
    {"AllOfTen", 10, 10, 0.7224672001, 1.0},
    {"OneInAHundred", 1, 100, 0.0017674321, 0.0544861962},
    {"ThreeInAThousand", 3, 1000, 0.0010207839, 0.0087830141},
    {"NoneOfOne", 0, 1, 0.0, 0.7934506856},
    // Where the formula's rounding would carry an end past 0 (-1.2e-17) or 1 (1 + 2^-52).
    {"NoneOfTwentyOne", 0, 21, 0.0, 0.1546390189},
    {"AllOfEleven", 11, 11, 0.7411670330, 1.0},
};

INSTANTIATE_TEST_SUITE_P(Rates, Wilson, testing::ValuesIn(kWilsonCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Wilson, IsUndefinedOverNoTests) {
    const Interval interval = wilsonInterval(0, 0);
    EXPECT_TRUE(std::isnan(interval.lo));
    EXPECT_TRUE(std::isnan(interval.hi));
}

struct PercentileCase {
    const char* name;
    std::vector<double> sorted;
    double q;
    double expected;
};

void PrintTo(const PercentileCase& c, std::ostream* out) {
    *out << c.name;
}

class Percentile : public testing::TestWithParam<PercentileCase> {};

TEST_P(Percentile, InterpolatesLinearlyBetweenOrderStatistics) {
    const PercentileCase& c = GetParam();
    EXPECT_DOUBLE_EQ(percentile(c.sorted, c.q), c.expected);
}

// numpy.percentile([1, 2, 3, 4], 100 q) with its default method, "linear": h = 3 q.
const PercentileCase kPercentileCases[] = {
    {"Lowest", {1, 2, 3, 4}, 0.0, 1.0},
    {"TwoAndAHalfPerCent", {1, 2, 3, 4}, 0.025, 1.075},
    {"Quartile", {1, 2, 3, 4}, 0.25, 1.75},
    {"Median", {1, 2, 3, 4}, 0.5, 2.5},
    {"NinetySevenAndAHalfPerCent", {1, 2, 3, 4}, 0.975, 3.925},
    {"Highest", {1, 2, 3, 4}, 1.0, 4.0},
    {"OnAnOrderStatistic", {0, 10, 20}, 0.5, 10.0},
    {"OneValue", {7}, 0.975, 7.0},
    {"Ties", {0, 0, 0.5, 0.5, 0.5}, 0.4, 0.3},
};

INSTANTIATE_TEST_SUITE_P(Values, Percentile, testing::ValuesIn(kPercentileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Percentile, IsUndefinedForNoValues) {
    EXPECT_TRUE(std::isnan(percentile({}, 0.5)));
}

}  // namespace
