#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Probit.h"

namespace {

struct ProbitCase {
    const char* name;
    double p;
    double deviate;
};

void PrintTo(const ProbitCase& c, std::ostream* out) {
    *out << c.name;
}

class Probit : public testing::TestWithParam<ProbitCase> {};

TEST_P(Probit, IsTheStandardNormalQuantile) {
    const ProbitCase& c = GetParam();
    EXPECT_NEAR(probit(c.p), c.deviate, 1e-14 * std::max(1.0, std::abs(c.deviate)));
}

// Published quantiles of the standard normal distribution, to 16 digits; each region of the
// approximation (low tail, centre, high tail and their borders at 0.02425) has a row.
const ProbitCase kProbitCases[] = {
    {"NinetySevenAndAHalfPerCent", 0.975, 1.959963984540054},
    {"Median", 0.5, 0.0},
    {"FortyPerCent", 0.4, -0.2533471031357998},
    {"FivePerCent", 0.05, -1.644853626951473},
    {"OnePerCent", 0.01, -2.326347874040841},
    {"OneInAThousand", 0.001, -3.090232306167813},
    {"HighTail", 0.999, 3.090232306167813},
    {"LowBorder", 0.02425, -1.972961051311884},
    {"HighBorder", 0.97575, 1.972961051311885},
    {"FarTail", 1e-10, -6.361340902404056},
    {"FarthestTail", 1e-300, -37.0470962993612},
};

INSTANTIATE_TEST_SUITE_P(Rates, Probit, testing::ValuesIn(kProbitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Probit, IsInfiniteAtTheEndsAndUndefinedBeyondThem) {
    EXPECT_EQ(probit(0.0), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(probit(1.0), std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(probit(-0.1)));
    EXPECT_TRUE(std::isnan(probit(1.1)));
    EXPECT_TRUE(std::isnan(probit(std::numeric_limits<double>::quiet_NaN())));
}

// Each DET tick is labelled with its own rate in per cent, at 0.01, 0.02, 0.05, 0.1, 0.2,
// 0.5, 1, 2, 5, 10, 20 and 40 %.
TEST(DetTicks, AreLabelledWithTheirOwnRates) {
    const double percents[] = {0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 40};
    ASSERT_EQ(detTicks().size(), std::size(percents));
    for (std::size_t i = 0; i < std::size(percents); ++i) {
        const DetTick& tick = detTicks()[i];
        EXPECT_EQ(std::stod(std::string(tick.percent)), percents[i]) << tick.percent;
        EXPECT_DOUBLE_EQ(tick.rate * 100.0, percents[i]) << tick.percent;
    }
}

}  // namespace
