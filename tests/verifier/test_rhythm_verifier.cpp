// The verifier's features, score and update policy on templates worked by hand.

#include <gtest/gtest.h>

#include <cmath>

#include "RhythmVerifier.h"

namespace {

// Every press-to-press time `pressToPress` and every hold `hold`, or no holds for a hold < 0.
EntryTimes uniformEntry(double pressToPress, double hold) {
    EntryTimes entry{};
    entry.pressToPress.fill(pressToPress);
    if (hold >= 0.0) {
        entry.holds.emplace();
        entry.holds->fill(hold);
    }
    return entry;
}

// The template of these tests: holds all 0.1 s, press-to-press times all 0.2 s and then
// 0.4 s. Holds: m = 0.1, â = 0, a = (0 + 5 * 0.15 * 0.1) / 7 = 0.075 / 7. Press-to-press:
// m = 0.3, â = 0.1, a = (2 * 0.1 + 5 * 0.15 * 0.3) / 7 = 0.425 / 7.
RhythmVerifier handTemplate(VerifierSettings settings = {}) {
    return RhythmVerifier(std::move(settings), uniformEntry(0.2, 0.1), uniformEntry(0.4, 0.1));
}

TEST(VerifierFeatures, FollowTheBenchmarkOrderOfHoldAndPressToPress) {
    EntryTimes entry{};
    entry.holds.emplace();
    for (std::size_t i = 0; i < kHoldsPerEntry; ++i) {
        entry.holds->at(i) = 1.0 + static_cast<double>(i);
        if (i < kPressToPressPerEntry) {
            entry.pressToPress[i] = 10.0 + static_cast<double>(i);
        }
    }
    Eigen::VectorXd expected(15);
    expected << 1, 10, 2, 11, 3, 12, 4, 13, 5, 14, 6, 15, 7, 16, 8;
    EXPECT_EQ(featuresOf(entry, true), expected);
    const Eigen::VectorXd pressToPress = expected(Eigen::seqN(1, 7, 2));
    EXPECT_EQ(featuresOf(entry, false), pressToPress);
}

struct ScoreCase {
    const char* situation;
    EntryTimes test;
    double expected;
    bool pressToPressOnly;
};

void PrintTo(const ScoreCase& c, std::ostream* out) {
    *out << c.situation;
}

class VerifierScore : public testing::TestWithParam<ScoreCase> {};

TEST_P(VerifierScore, IsTheHandValue) {
    const ScoreCase& c = GetParam();
    const RhythmDecision decision = handTemplate().check(c.test);
    EXPECT_NEAR(decision.score, c.expected, 1e-12);
    EXPECT_EQ(decision.pressToPressOnly, c.pressToPressOnly);
    EXPECT_EQ(decision.accepted, c.expected <= kDefaultVerifierThreshold);
    EXPECT_EQ(decision.templateSize, 2U);
}

// One hold 0.015 s long and one press-to-press time 0.2 s long: 0.015 / (0.075/7) = 7/5 and
// 0.2 / (0.425/7) = 56/17, over 15 features: 133/425. Without the holds, 56/17 over 7: 8/17.
EntryTimes oneOfEachLong(bool holds) {
    EntryTimes entry = uniformEntry(0.3, holds ? 0.1 : -1.0);
    entry.pressToPress[3] = 0.5;
    if (holds) {
        entry.holds->at(5) = 0.115;
    }
    return entry;
}

// Every time 2.5 spreads off: 2.5 over the threshold.
EntryTimes farOff() {
    return uniformEntry(0.3 + 2.5 * 0.425 / 7, 0.1 + 2.5 * 0.075 / 7);
}

INSTANTIATE_TEST_SUITE_P(
    HandWorked, VerifierScore,
    testing::Values(ScoreCase{"atTheMean", uniformEntry(0.3, 0.1), 0.0, false},
                    ScoreCase{"withHolds", oneOfEachLong(true), 133.0 / 425.0, false},
                    ScoreCase{"withoutHolds", oneOfEachLong(false), 8.0 / 17.0, true},
                    ScoreCase{"farOff", farOff(), 2.5, false}),
    [](const testing::TestParamInfo<ScoreCase>& info) { return info.param.situation; });

TEST(VerifierScore, UsesPressToPressAloneWhenTheTemplateLacksHolds) {
    // Only one of the template's entries has holds: too few to train the holds on.
    RhythmVerifier verifier(VerifierSettings{}, uniformEntry(0.2, -1.0), uniformEntry(0.4, 0.1));
    const RhythmDecision decision = verifier.check(oneOfEachLong(true));
    EXPECT_TRUE(decision.pressToPressOnly);
    EXPECT_NEAR(decision.score, 8.0 / 17.0, 1e-12);
}

TEST(VerifierScore, TrainsTheHoldsOnTheEntriesThatHaveThem) {
    // The entry without holds is left out of the rows, and the two with holds are the hand
    // template's: the same score as there.
    RhythmVerifier verifier(VerifierSettings{}, {uniformEntry(0.2, 0.1), uniformEntry(9.0, -1.0),
                                                 uniformEntry(0.4, 0.1)});
    EXPECT_NEAR(verifier.check(oneOfEachLong(true)).score, 133.0 / 425.0, 1e-12);
}

TEST(VerifierUpdate, AnAcceptedTestJoinsAndARefusedOneNever) {
    RhythmVerifier verifier = handTemplate();
    const RhythmDecision refused = verifier.test(farOff());
    EXPECT_FALSE(refused.accepted);
    EXPECT_EQ(refused.templateSize, 2U);
    EXPECT_EQ(verifier.check(oneOfEachLong(true)).score,
              handTemplate().check(oneOfEachLong(true)).score);

    const RhythmDecision accepted = verifier.test(oneOfEachLong(true));
    EXPECT_TRUE(accepted.accepted);
    EXPECT_EQ(accepted.templateSize, 3U);
    EXPECT_EQ(verifier.entries().back().pressToPress[3], 0.5);
}

TEST(VerifierUpdate, AcceptsAtTheThresholdItself) {
    VerifierSettings settings;
    settings.threshold = handTemplate().check(farOff()).score;
    EXPECT_TRUE(handTemplate(settings).check(farOff()).accepted);
    settings.threshold = std::nextafter(settings.threshold, 0.0);
    EXPECT_FALSE(handTemplate(settings).check(farOff()).accepted);
}

TEST(VerifierUpdate, KeepsTheNewestWindowOfEntries) {
    VerifierSettings settings;
    settings.window = 4;
    RhythmVerifier verifier = handTemplate(settings);
    // Tests at the mean: each accepted, each told apart by its fifth time.
    const std::vector<std::size_t> sizes{3, 4, 4, 4, 4};
    for (std::size_t t = 1; t <= sizes.size(); ++t) {
        EntryTimes entry = uniformEntry(0.3, 0.1);
        entry.pressToPress[4] = 0.3 + 1e-4 * static_cast<double>(t);
        const RhythmDecision decision = verifier.test(entry);
        ASSERT_TRUE(decision.accepted) << "test " << t;
        EXPECT_EQ(decision.templateSize, sizes[t - 1]) << "test " << t;
    }
    // The set and verify entries and the first test have left: the second test is the oldest.
    ASSERT_EQ(verifier.entries().size(), 4U);
    EXPECT_EQ(verifier.entries().front().pressToPress[4], 0.3 + 2e-4);
    EXPECT_EQ(verifier.entries().back().pressToPress[4], 0.3 + 5e-4);
}

TEST(VerifierUpdate, CheckLeavesTheTemplateAsItIs) {
    RhythmVerifier verifier = handTemplate();
    EXPECT_TRUE(verifier.check(uniformEntry(0.3, 0.1)).accepted);
    EXPECT_EQ(verifier.entries().size(), 2U);
}

TEST(SavedTemplate, KeepsTheWindowsNewestAndNeedsTwoEntries) {
    std::vector<EntryTimes> saved;
    for (int e = 0; e < 12; ++e) {
        saved.push_back(uniformEntry(0.1 * (e + 1), 0.1));
    }
    VerifierSettings settings;
    settings.window = 10;
    const RhythmVerifier verifier(settings, saved);
    ASSERT_EQ(verifier.entries().size(), 10U);
    EXPECT_DOUBLE_EQ(verifier.entries().front().pressToPress[0], 0.3);
    EXPECT_THROW(RhythmVerifier(VerifierSettings{}, {uniformEntry(0.2, 0.1)}),
                 std::invalid_argument);
}

}  // namespace
