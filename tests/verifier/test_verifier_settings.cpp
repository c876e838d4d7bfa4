// The names and thresholds that both programs' command lines give the verifier.

#include <gtest/gtest.h>

#include "RhythmVerifier.h"

namespace {

struct ThresholdCase {
    const char* text;
    double value;  // 0 where it is refused
};

void PrintTo(const ThresholdCase& c, std::ostream* out) {
    *out << "'" << c.text << "'";
}

class VerifierThreshold : public testing::TestWithParam<ThresholdCase> {};

TEST_P(VerifierThreshold, IsANumberAboveZero) {
    const ThresholdCase& c = GetParam();
    if (c.value == 0.0) {
        EXPECT_THROW(parseVerifierThreshold(c.text), std::invalid_argument);
    } else {
        EXPECT_EQ(parseVerifierThreshold(c.text), c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, VerifierThreshold,
                         testing::Values(ThresholdCase{"1.9", 1.9}, ThresholdCase{"3", 3.0},
                                         ThresholdCase{"0.001", 0.001}, ThresholdCase{"0", 0},
                                         ThresholdCase{"-1", 0}, ThresholdCase{"", 0},
                                         ThresholdCase{"1.9x", 0}, ThresholdCase{"inf", 0},
                                         ThresholdCase{"nan", 0}, ThresholdCase{" 2", 0}));

TEST(VerifierName, IsOneOfTheListed) {
    for (const std::string_view name : knownVerifierNames()) {
        EXPECT_EQ(parseVerifierName(name), name);
    }
    try {
        parseVerifierName("manhattan");
        FAIL() << "an unknown name was taken";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(),
                     "unknown verifier 'manhattan'; the verifiers are manhattan-scaled");
    }
    EXPECT_THROW(RhythmVerifier(VerifierSettings{"euclidean"}, EntryTimes{}, EntryTimes{}),
                 std::invalid_argument);
}

}  // namespace
