#include <QLineEdit>
#include <QPushButton>

#include "MainWindowFixture.h"
#include "StatusTexts.h"
#include "WorkedTicks.h"

namespace {

// Every timed status change comes 2.5 s after the step that armed it, wherever that step
// falls: a timer left running on the grid of its first arming would show the verify prompt
// early and wipe the echo of a slow entry.
class OffGridTest : public MainWindowFixture, public testing::WithParamInterface<int> {};

TEST_P(OffGridTest, TimedChangesCountFromTheStepThatArmedThem) {
    start();
    clock.advance(6000 + GetParam());  // the splash phase ends at 6000 ms
    click(form1->Button11);
    typeNow("12345678");
    clock.advance(2499);
    EXPECT_EQ(status(), kSetPrompt + "12345678");
    clock.advance(1);
    EXPECT_EQ(status(), kVerifyPrompt);

    // A slow verify entry: more than 2.5 s pass between its keys.
    typeNow("1234");
    clock.advance(2600);
    EXPECT_EQ(status(), kVerifyPrompt + "1234");
    clock.advance(2600);
    typeNow("5678");
    clock.advance(2499);
    EXPECT_EQ(status(), kVerifyPrompt + "12345678");
    clock.advance(1);
    EXPECT_EQ(status(), kStartTest);
    clock.advance(7500);
    EXPECT_EQ(status(), kStartTest);
}

INSTANTIATE_TEST_SUITE_P(MomentsAfterTheSplash, OffGridTest, testing::Values(1, 1234, 2499),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "ms";
                         });

// The keystroke clock runs from an entry's first digit to its 8th or to a non-digit; the
// buttons that abandon or restart an entry leave it as it was.
struct KeyClockCase {
    const char* name;
    bool enrolled;        // start with the PIN 12345678 enrolled
    const char* actions;  // N = New PIN, S = Button12, . = 2.5 s pass, other keys typed
    bool running;         // the clock runs afterwards
};

void PrintTo(const KeyClockCase& c, std::ostream* out) {
    *out << c.name;
}

class KeyClockTest : public MainWindowFixture, public testing::WithParamInterface<KeyClockCase> {};

TEST_P(KeyClockTest, RunsFromTheFirstDigitToTheEndOfTheEntry) {
    const KeyClockCase& c = GetParam();
    if (c.enrolled) {
        writeProfile(enrolledProfile("12345678", 28, 11));
    }
    start();
    clock.advance(6000);
    perform(c.actions);
    EXPECT_EQ(form1->Timer2.enabled(), c.running);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, KeyClockTest,
    testing::Values(KeyClockCase{"FirstSetDigit", false, "N1", true},
                    KeyClockCase{"EighthSetDigit", false, "N12345678", false},
                    KeyClockCase{"LetterInSetEntry", false, "N12a", false},
                    KeyClockCase{"LetterInVerifyEntry", false, "N12345678.12a", false},
                    KeyClockCase{"LetterInTestEntry", true, "S12a", false},
                    KeyClockCase{"StopInSetEntry", false, "N12S", true},
                    KeyClockCase{"StopInVerifyEntry", false, "N12345678.12S", true},
                    KeyClockCase{"ReStartInTestEntry", true, "S12S", true},
                    KeyClockCase{"NewPinInSetEntry", false, "N12N", true},
                    KeyClockCase{"NewPinInVerifyEntry", false, "N12345678.12N", true},
                    KeyClockCase{"StopBeforeAnyDigit", false, "NS", false},
                    KeyClockCase{"ReStartBeforeAnyDigit", true, "SS", false}),
    [](const testing::TestParamInfo<KeyClockCase>& info) { return info.param.name; });

using InputTimingTest = MainWindowFixture;

// Clicks are timed like key presses, by their events' timestamps: every click here is
// handled before virtual time moves, so only the timestamps carry the rhythm.
TEST_F(InputTimingTest, ClickTimesComeFromTheEventsNotFromHandling) {
    start();
    clock.advance(6000);
    click(form1->Button11);
    clickTimedEntry(nowMs() + 500, "24681357", kSetTicks);
    clock.advance(2500);
    EXPECT_EQ(status(), kVerifyPrompt);
    clickTimedEntry(nowMs() + 500, "24681357", kVerifyTicks);
    EXPECT_EQ(status(), kVerifyPrompt + "24681357");
    EXPECT_EQ(form1->Edit1->text(), "28%  +/- ");
    EXPECT_EQ(form1->Edit2->text(), "11%  +/- ");
}

}  // namespace
