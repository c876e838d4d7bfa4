#include <gtest/gtest.h>

#include <array>
#include <cstdint>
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

}  // namespace
