#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "MainClassData.h"
#include "TypedEntry.h"
#include "WorkedExample.h"

namespace {

using Slots = std::array<std::uint32_t, 10>;

Slots slots(const std::uint32_t (&values)[10]) {
    Slots copy{};
    std::copy_n(values, 10, copy.begin());
    return copy;
}

// The verify entry has no clearing of its own: it relies on the 8th set key returning the
// clock and the key position to 0, and it fills the area that a test entry uses too.
// compareTest right after the enrolment therefore reports the verify entry's capture.
TEST(Capture, VerifyEntryStartsWhereTheSetEntryLeftOff) {
    MainClassData engine;
    ASSERT_TRUE(enrol(engine, kWorkedSet, kWorkedVerify));
    ASSERT_TRUE(engine.compareTest());

    const TestReport& report = *engine.report();
    EXPECT_EQ(std::string(report.testDigits, 8), "12345678");
    EXPECT_EQ(slots(report.testTimes), (Slots{24, 44, 66, 90, 105, 131, 155, 0, 0, 0}));
    EXPECT_EQ(slots(report.testIntervals), (Slots{20, 22, 24, 15, 26, 24, 0, 0, 0, 0}));
    // The profile is formed from the set entry's capture, which the verify entry left alone.
    EXPECT_EQ(slots(report.storedTimes), kWorkedProfileTimes);
}

struct TestEntryCase {
    const char* name;
    std::array<std::uint32_t, 8> ticks;
    Slots times;
    Slots intervals;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const TestEntryCase& c, std::ostream* out) {
    *out << c.name;
}

class EnrolledEngine : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(enrol(engine, kWorkedSet, kWorkedVerify)); }
    MainClassData engine;
};

class TestEntryCapture : public EnrolledEngine,
                         public testing::WithParamInterface<TestEntryCase> {};

TEST_P(TestEntryCapture, RecordsPressTimesAndIntervals) {
    const TestEntryCase& c = GetParam();
    ASSERT_TRUE(testEntry(engine, {"12345678", c.ticks}));
    EXPECT_EQ(slots(engine.report()->testTimes), c.times);
    EXPECT_EQ(slots(engine.report()->testIntervals), c.intervals);
}

const TestEntryCase kTestEntryCases[] = {
    {"Spaced",
     {0, 20, 45, 60, 90, 110, 130, 150},
     {20, 45, 60, 90, 110, 130, 150, 0, 0, 0},
     {25, 15, 30, 20, 20, 20, 0, 0, 0, 0}},
    {"TwoKeysInOneTick",
     {0, 5, 5, 9, 12, 12, 20, 21},
     {5, 5, 9, 12, 12, 20, 21, 0, 0, 0},
     {0, 4, 3, 0, 8, 1, 0, 0, 0, 0}},
};

INSTANTIATE_TEST_SUITE_P(Entries, TestEntryCapture, testing::ValuesIn(kTestEntryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An entry abandoned part-way leaves the key position and the clock where they were; the
// next begin operation starts afresh.
TEST_F(EnrolledEngine, BeginTestEntryClearsAnAbandonedEntry) {
    engine.beginTestEntry();
    for (const char digit : {'9', '9', '9'}) {
        engine.tick();
        engine.captureTestKey(digit);
    }
    ASSERT_TRUE(testEntry(engine, kWorkedTest));
    EXPECT_EQ(slots(engine.report()->testTimes), (Slots{22, 50, 70, 95, 120, 140, 160, 0, 0, 0}));
}

TEST(Capture, BeginSetEntryClearsAnAbandonedEntry) {
    MainClassData engine;
    engine.beginSetEntry();
    for (const char digit : {'9', '9', '9'}) {
        engine.tick();
        engine.captureSetKey(digit);
    }
    ASSERT_TRUE(enrol(engine, kWorkedSet, kWorkedVerify));
    EXPECT_EQ(engine.getStyleLevel(), 28);
    EXPECT_EQ(engine.getNumericLevel(), 11);
}

// The keys of an entry with the clock moved between them in one step per gap.
void typeInSteps(MainClassData& engine, CaptureKey capture, const TypedEntry& entry) {
    for (std::size_t key = 0; key < entry.ticks.size(); ++key) {
        engine.advanceTicks(entry.ticks[key] - (key == 0 ? 0 : entry.ticks[key - 1]));
        (engine.*capture)(entry.digits[key]);
    }
}

struct StepCase {
    const char* name;
    TypedEntry set;
    TypedEntry verify;
    TypedEntry test;
};

void PrintTo(const StepCase& c, std::ostream* out) {
    *out << c.name;
}

class TicksInOneStep : public testing::TestWithParam<StepCase> {};

// Beyond 2^24 ticks a press time no longer converts to single precision exactly, so the
// levels there depend on the very counts; one step must give the same ones.
TEST_P(TicksInOneStep, LeaveTheSameStateAsSingleTicks) {
    const StepCase& c = GetParam();
    MainClassData single;
    MainClassData stepped;
    ASSERT_TRUE(enrol(single, c.set, c.verify));
    stepped.beginSetEntry();
    typeInSteps(stepped, &MainClassData::captureSetKey, c.set);
    typeInSteps(stepped, &MainClassData::captureVerifyKey, c.verify);
    ASSERT_TRUE(stepped.compareEnrolment());
    EXPECT_EQ(stepped.getStyleLevel(), single.getStyleLevel());
    EXPECT_EQ(stepped.getNumericLevel(), single.getNumericLevel());

    ASSERT_TRUE(testEntry(single, c.test));
    stepped.beginTestEntry();
    typeInSteps(stepped, &MainClassData::captureTestKey, c.test);
    ASSERT_TRUE(stepped.compareTest());
    EXPECT_EQ(slots(stepped.report()->testTimes), slots(single.report()->testTimes));
    EXPECT_EQ(slots(stepped.report()->testIntervals), slots(single.report()->testIntervals));
    EXPECT_EQ(std::memcmp(stepped.report(), single.report(), sizeof(TestReport)), 0);
}

constexpr std::uint32_t k2To24 = 16'777'216;

const StepCase kStepCases[] = {
    {"WorkedExample",
     {"12345678", {0, 20, 45, 60, 90, 110, 130, 150}},
     {"12345678", {0, 24, 44, 66, 90, 105, 131, 155}},
     {"12345678", {0, 22, 50, 70, 95, 120, 140, 160}}},
    {"KeysInOneTick",
     {"12345678", {0, 0, 0, 1, 1, 1, 2, 2}},
     {"12345678", {0, 1, 1, 1, 2, 2, 2, 3}},
     {"12345678", {0, 0, 0, 0, 0, 0, 0, 0}}},
    // 2^24 + 1 is the first count that single precision rounds (to 2^24).
    {"BeyondSinglePrecision",
     {"12345678", {0, 3, 5, 7, 9, 11, 13, k2To24 + 1}},
     {"12345678", {0, 2, 4, 6, 8, 10, 12, k2To24 + 3}},
     {"12345678", {0, 1, 2, 3, 4, 5, 6, k2To24 + 5}}},
};

INSTANTIATE_TEST_SUITE_P(Entries, TicksInOneStep, testing::ValuesIn(kStepCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
