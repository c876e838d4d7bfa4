#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "MainClassData.h"
#include "ScratchFiles.h"
#include "TypedEntry.h"
#include "WorkedExample.h"

namespace {

using Times = std::array<std::uint32_t, 8>;
using Intervals = std::array<std::uint32_t, 7>;

// The meaningful slots of the enrolled profile, as compareTest copies them into the report.
Times storedTimes(const TestReport& report) {
    Times times{};
    std::copy_n(report.storedTimes, times.size(), times.begin());
    return times;
}

Intervals storedIntervals(const TestReport& report) {
    Intervals intervals{};
    std::copy_n(report.storedIntervals, intervals.size(), intervals.begin());
    return intervals;
}

struct EnrolmentCase {
    const char* name;
    std::array<std::uint32_t, 8> setTicks;
    std::array<std::uint32_t, 8> verifyTicks;
    std::int32_t styleLevel;
    std::int32_t numericLevel;
    Times profileTimes;
    Intervals profileIntervals;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const EnrolmentCase& c, std::ostream* out) {
    *out << c.name;
}

class Enrolment : public testing::TestWithParam<EnrolmentCase> {};

TEST_P(Enrolment, FormsTheProfileAndTheLevels) {
    const EnrolmentCase& c = GetParam();
    MainClassData engine;
    ASSERT_TRUE(enrol(engine, {"12345678", c.setTicks}, {"12345678", c.verifyTicks}));
    EXPECT_EQ(engine.isPinSet(), 1);
    EXPECT_EQ(engine.getStyleLevel(), c.styleLevel);
    EXPECT_EQ(engine.getNumericLevel(), c.numericLevel);

    // The enrolled PIN is the entry's, and the report shows the profile it formed.
    ASSERT_TRUE(engine.compareTest());
    EXPECT_EQ(storedTimes(*engine.report()), c.profileTimes);
    EXPECT_EQ(storedIntervals(*engine.report()), c.profileIntervals);
}

constexpr std::uint32_t kBeyondSingle = 16777217;  // 2^24 + 1, not a float
constexpr std::array<std::uint32_t, 8> kSetTicks{0, 20, 45, 60, 90, 110, 130, 150};

const EnrolmentCase kEnrolmentCases[] = {
    {"WorkedExample",
     kSetTicks,
     {0, 24, 44, 66, 90, 105, 131, 155},
     28,
     11,
     {22, 44, 63, 90, 107, 130, 152, 0},
     {22, 18, 27, 17, 23, 22, 0}},
    {"IdenticalTiming",
     kSetTicks,
     kSetTicks,
     1,
     1,
     {20, 45, 60, 90, 110, 130, 150, 0},
     {25, 15, 30, 20, 20, 20, 0}},
    {"VerifySlowerAtEveryKey",
     kSetTicks,
     {0, 22, 48, 64, 95, 116, 137, 158},
     36,
     2,
     {21, 46, 62, 92, 113, 133, 154, 0},
     {25, 15, 30, 20, 20, 20, 0}},
    {"VerifyFasterAtEveryKey",
     kSetTicks,
     {0, 18, 42, 56, 85, 104, 123, 142},
     37,
     3,
     {19, 43, 58, 87, 107, 126, 146, 0},
     {24, 14, 29, 19, 19, 19, 0}},
    // Each difference is float(16777217) - 0 = 16777216, not 16777217: the midpoints come out
    // one above the integer ones, and the S level 7 below.
    {"BeyondSinglePrecision",
     {0, kBeyondSingle, kBeyondSingle, kBeyondSingle, kBeyondSingle, kBeyondSingle, kBeyondSingle,
      kBeyondSingle},
     {0, 0, 0, 0, 0, 0, 0, 0},
     7 * 16777216 + 2,
     1,
     {8388609, 8388609, 8388609, 8388609, 8388609, 8388609, 8388609, 0},
     {0, 0, 0, 0, 0, 0, 0}},
};

INSTANTIATE_TEST_SUITE_P(Entries, Enrolment, testing::ValuesIn(kEnrolmentCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Enrolment, DifferentFifthDigitChangesNothing) {
    MainClassData engine;
    ASSERT_TRUE(enrol(engine, kWorkedSet, kWorkedVerify));

    EXPECT_FALSE(enrol(engine, {"87654321", kSetTicks}, {"87659321", kSetTicks}));
    EXPECT_EQ(engine.isPinSet(), 1);
    EXPECT_EQ(engine.getStyleLevel(), 28);
    EXPECT_EQ(engine.getNumericLevel(), 11);
    ASSERT_TRUE(testEntry(engine, kWorkedTest));
    EXPECT_EQ(storedTimes(*engine.report()), (Times{22, 44, 63, 90, 107, 130, 152, 0}));
}

TEST(Test, ReportsTheEntryBesideTheProfile) {
    MainClassData engine;
    ASSERT_TRUE(enrol(engine, kWorkedSet, kWorkedVerify));
    ASSERT_TRUE(testEntry(engine, kWorkedTest));

    const TestReport& report = *engine.report();
    EXPECT_EQ(std::string(report.testDigits, 8), "12345678");
    EXPECT_EQ(report.testStyleLevel, 24);
    EXPECT_EQ(report.testNumericLevel, 8);
    EXPECT_EQ(report.storedStyleLevel, 28);
    EXPECT_EQ(report.storedNumericLevel, 11);
    EXPECT_TRUE(std::equal(report.storedIntervals, report.storedIntervals + 10,
                           kWorkedProfileIntervals.begin()));
    EXPECT_EQ(engine.getStyleLevel(), 28);
    EXPECT_EQ(engine.getNumericLevel(), 11);
}

TEST(Test, DifferentFifthDigitLeavesTheReport) {
    MainClassData engine;
    ASSERT_TRUE(enrol(engine, kWorkedSet, kWorkedVerify));
    ASSERT_TRUE(testEntry(engine, kWorkedTest));

    EXPECT_FALSE(testEntry(engine, {"12349678", {0, 1, 2, 3, 4, 5, 6, 7}}));
    const TestReport& report = *engine.report();
    EXPECT_EQ(std::string(report.testDigits, 8), "12345678");
    EXPECT_EQ(report.testStyleLevel, 24);
    EXPECT_EQ(report.testNumericLevel, 8);
    EXPECT_EQ(report.testTimes[6], 160u);
}

struct TestCase {
    const char* name;
    std::array<std::uint32_t, 10> profileTimes;
    std::array<std::uint32_t, 10> profileIntervals;
    std::array<std::uint32_t, 8> ticks;
    std::int32_t testStyleLevel;
    std::int32_t testNumericLevel;
};

void PrintTo(const TestCase& c, std::ostream* out) {
    *out << c.name;
}

class TestAgainstProfile : public testing::TestWithParam<TestCase> {};

// The profile comes from a file, as a later run would find it.
TEST_P(TestAgainstProfile, MeasuresTheDeviations) {
    const TestCase& c = GetParam();
    ProfileRecord record = workedProfile();
    std::copy(c.profileTimes.begin(), c.profileTimes.end(), record.profileTimes);
    std::copy(c.profileIntervals.begin(), c.profileIntervals.end(), record.profileIntervals);
    const ProfileBytes bytes = encodeProfile(record);
    ScratchFolder folder;
    writeBytes(folder.path() / "Profile.bin", {bytes.begin(), bytes.end()});
    MainClassData engine;
    ASSERT_TRUE(engine.load(folder.path() / "Profile.bin"));

    ASSERT_TRUE(testEntry(engine, {"12345678", c.ticks}));
    EXPECT_EQ(engine.report()->testStyleLevel, c.testStyleLevel);
    EXPECT_EQ(engine.report()->testNumericLevel, c.testNumericLevel);
    // The same entry's capture, measured again without a test: the same levels.
    const EntryLevels measured = engine.measureEntry(engine.capturedEntry());
    EXPECT_EQ(measured.style, c.testStyleLevel);
    EXPECT_EQ(measured.numeric, c.testNumericLevel);
}

constexpr std::array<std::uint32_t, 8> kAtProfileTimes{0, 22, 44, 63, 90, 107, 130, 152};
constexpr std::array<std::uint32_t, 8> kOneTickApart{0, 1, 2, 3, 4, 5, 6, 7};
constexpr std::array<std::uint32_t, 10> kOneTickTimes{1, 2, 3, 4, 5, 6, 7, 0, 0, 0};
constexpr std::array<std::uint32_t, 10> kOneTickIntervals{1, 1, 1, 1, 1, 1, 0, 0, 0, 0};

const TestCase kTestCases[] = {
    {"WorkedExample", kWorkedProfileTimes, kWorkedProfileIntervals, kWorkedTest.ticks, 24, 8},
    // Both midpoints round down, so the entry's 2nd interval is 19 against the profile's 18.
    {"AtProfilePressTimes", kWorkedProfileTimes, kWorkedProfileIntervals, kAtProfileTimes, 0, 1},
    // 10 ticks late at the last key: 0.55 * 10 adds 5; the last interval is 10 longer: 11.
    {"TenTicksLateAtTheLastKey",
     kWorkedProfileTimes,
     kWorkedProfileIntervals,
     {0, 22, 44, 63, 90, 107, 130, 162},
     5,
     11},
    // Time slots 8 and 9 and interval slots 6 to 9 carry no meaning and are not read.
    {"SlotsWithoutMeaning",
     {22, 44, 63, 90, 107, 130, 152, 0, 999, 999},
     {22, 18, 27, 17, 23, 22, 777, 777, 777, 777},
     kAtProfileTimes,
     0,
     1},
    // Time slot 7 is 0 in every enrolled profile, but a file may say otherwise.
    {"TimeSlotSevenIsCompared",
     {22, 44, 63, 90, 107, 130, 152, 10, 0, 0},
     kWorkedProfileIntervals,
     kAtProfileTimes,
     5,
     1},
    // float(2^31) - 1 rounds back to 2^31; times 1.1 rounds to 2362232064; half of it is
    // 1181116032 where 0.55 * (2^31 - 1) would give 1181116005.
    {"PressTimeBeyondSinglePrecision",
     {2147483648u, 2, 3, 4, 5, 6, 7, 0, 0, 0},
     kOneTickIntervals,
     kOneTickApart,
     1181116032,
     0},
    {"IntervalBeyondTheLevelRange",
     kOneTickTimes,
     {2147483648u, 1, 1, 1, 1, 1, 0, 0, 0, 0},
     kOneTickApart,
     0,
     std::numeric_limits<std::int32_t>::max()},
    // The products of small distances are worked out in advance, up to 4095 ticks.
    {"IntervalDistanceAtTheEndOfTheTable",
     kOneTickTimes,
     {4096, 1, 1, 1, 1, 1, 0, 0, 0, 0},
     kOneTickApart,
     0,
     4504},
    {"IntervalDistanceAfterTheTable",
     kOneTickTimes,
     {4097, 1, 1, 1, 1, 1, 0, 0, 0, 0},
     kOneTickApart,
     0,
     4505},
    // float(16777217) - 1 = 16777215, times 1.1 is 18454936.5, rounded to 18454936; the
    // whole distance 16777216 would give 18454938.
    {"IntervalBeyondSinglePrecision",
     kOneTickTimes,
     {16777217, 1, 1, 1, 1, 1, 0, 0, 0, 0},
     kOneTickApart,
     0,
     18454936},
    // 1.1 * 7626015 is just above 8388616.5 and rounds once, up.
    {"ProductRoundedOnce",
     kOneTickTimes,
     {7626016, 1, 1, 1, 1, 1, 0, 0, 0, 0},
     kOneTickApart,
     0,
     8388617},
};

INSTANTIATE_TEST_SUITE_P(Entries, TestAgainstProfile, testing::ValuesIn(kTestCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
