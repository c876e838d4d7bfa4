#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "MainWindowFixture.h"
#include "StatusTexts.h"
#include "TimerResolution.h"
#include "WorkedTicks.h"

namespace {

class EntryTest : public MainWindowFixture {
  protected:
    // Starts the program and lets the splash phase end, after which every timed change
    // comes 2.5 s after the step that armed it.
    void startPastSplash() {
        start();
        clock.advance(6000);
    }
    // Clicks the keypad, advancing virtual time to each key's moment before its click.
    void clickEntry(const char* digits, const std::uint32_t ticks[7]) {
        const std::int64_t startUs = clock.service().nowUs();
        clickDigit(digits[0]);
        for (int key = 1; key < 8; ++key) {
            const std::int64_t atUs = startUs + ticks[key - 1] * kTimerResolutionUs + 1000;
            clock.advanceUs(atUs - clock.service().nowUs());
            clickDigit(digits[key]);
        }
    }
    void enrol(const char* pin) {
        click(form1->Button11);
        typeNow(pin);
        clock.advance(2500);
        typeNow(pin);
        clock.advance(2500);
    }
};

TEST_F(EntryTest, TheWorkedEnrolmentAndTestGiveItsReport) {
    startPastSplash();
    click(form1->Button11);
    EXPECT_EQ(status(), kSetPrompt);
    EXPECT_EQ(form1->Button12->text(), "Stop");
    typeEntry(nowMs() + 100, "24681357", kSetTicks);  // timestamps ahead of virtual time
    EXPECT_EQ(status(), kSetPrompt + "24681357");
    clock.advance(2500);
    EXPECT_EQ(status(), kVerifyPrompt);
    clickEntry("24681357", kVerifyTicks);
    EXPECT_EQ(status(), kVerifyPrompt + "24681357");
    EXPECT_EQ(form1->Button12->text(), "Start");
    EXPECT_EQ(form1->Edit1->text(), "28%  +/- ");
    EXPECT_EQ(form1->Edit2->text(), "11%  +/- ");
    EXPECT_EQ(form1->TrackBar1->value(), 28);
    clock.advance(2500);
    EXPECT_EQ(status(), kStartTest);

    click(form1->Button12);
    EXPECT_EQ(status(), kTestPrompt);
    EXPECT_EQ(form1->Button12->text(), "ReStart");
    typeEntry(nowMs() + 40, "24681357", kTestTicks);
    EXPECT_EQ(status(), kTestPrompt + "24681357");
    clock.advance(2500);
    EXPECT_EQ(status(), kCompleted);
    EXPECT_FALSE(form2->isVisible());
    clock.advance(2500);
    EXPECT_EQ(status(), kStartTest);
    EXPECT_EQ(form1->Button12->text(), "Start");
    ASSERT_TRUE(form2->isVisible());
    ASSERT_EQ(form2->ListBox1->count(), 18);
    EXPECT_EQ(form2->ListBox1->item(2)->text(), "                ---- PIN ( 24681357 ) ----");
    EXPECT_EQ(form2->ListBox1->item(4)->text(),
              "       STYLE :    Test Level : 24       Set Level : 28");
    EXPECT_EQ(form2->ListBox1->item(5)->text(),
              " NUMERIC :    Test Level : 8       Set Level : 11");
    EXPECT_EQ(form2->ListBox1->item(7)->text(), " SUMMARY : Within parameters - would accept");
}

TEST_F(EntryTest, TheSavedProfileHoldsThePinAndTheTimingProfile) {
    startPastSplash();
    click(form1->Button11);
    typeEntry(nowMs() + 10, "24681357", kSetTicks);
    clock.advance(2500);
    typeEntry(nowMs() + 10, "24681357", kVerifyTicks);
    dialogs.answers = {true};
    runUntilClosed([this] { click(form1->Button13); });
    const std::vector<std::uint8_t> bytes = readProfile();
    ASSERT_EQ(bytes.size(), 100u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 9), "24681357");
    const std::uint8_t profileTimes[7] = {22, 44, 63, 90, 107, 130, 152};
    for (int slot = 0; slot < 7; ++slot) {
        EXPECT_EQ(bytes[12 + 4 * slot], profileTimes[slot]) << "slot " << slot;
    }
    EXPECT_EQ(bytes[92], 28);
    EXPECT_EQ(bytes[96], 11);
}

TEST_F(EntryTest, TwoTestsInARowLeaveOneReport) {
    startPastSplash();
    click(form1->Button11);
    typeEntry(nowMs() + 10, "24681357", kSetTicks);
    clock.advance(2500);
    typeEntry(nowMs() + 10, "24681357", kVerifyTicks);
    clock.advance(2500);
    // Two tests of different rhythm; the first report is still shown when the second ends.
    struct Round {
        const std::uint32_t* ticks;
        const char* style;
        const char* numeric;
    };
    for (const Round& round :
         {Round{kTestTicks, "       STYLE :    Test Level : 24       Set Level : 28",
                " NUMERIC :    Test Level : 8       Set Level : 11"},
          Round{kSetTicks, "       STYLE :    Test Level : 4       Set Level : 28",
                " NUMERIC :    Test Level : 3       Set Level : 11"}}) {
        click(form1->Button12);
        typeEntry(nowMs() + 10, "24681357", round.ticks);
        clock.advance(5000);
        ASSERT_TRUE(form2->isVisible());
        ASSERT_EQ(form2->ListBox1->count(), 18);
        EXPECT_EQ(form2->ListBox1->item(4)->text(), QString(round.style));
        EXPECT_EQ(form2->ListBox1->item(5)->text(), QString(round.numeric));
    }
}

TEST_F(EntryTest, ALetterDuringTheVerifyEntryDiscardsTheEnrolment) {
    writeProfile(enrolledProfile("12345678", 28, 11));
    startPastSplash();
    click(form1->Button11);
    typeNow("12345678");
    clock.advance(2500);
    typeNow("12q");
    EXPECT_EQ(status(), kNonNumeric);
    EXPECT_EQ(form1->Button12->text(), "Stop");
    clock.advance(2500);
    EXPECT_EQ(status(), kNoPin);
    typeNow("345678");  // no entry is open: dropped
    EXPECT_EQ(status(), kNoPin);
    EXPECT_EQ(form1->profileData().isPinSet(), 0);
}

TEST_F(EntryTest, ALetterDuringATestKeepsThePin) {
    startPastSplash();
    enrol("12345678");
    click(form1->Button12);
    typeNow("1x");
    clock.advance(2500);
    EXPECT_EQ(status(), kStartTest);
    EXPECT_EQ(form1->Button12->text(), "Start");
    EXPECT_NE(form1->profileData().isPinSet(), 0);
}

TEST_F(EntryTest, DigitsBeforeTheVerifyPromptAreDropped) {
    startPastSplash();
    click(form1->Button11);
    typeNow("12345678");
    typeNow("999");
    EXPECT_EQ(status(), kSetPrompt + "12345678");
    clock.advance(2500);
    typeNow("1234");
    EXPECT_EQ(status(), kVerifyPrompt + "1234");
}

TEST_F(EntryTest, APasteOrAnInputMethodCountsAsItsFirstCharacter) {
    startPastSplash();
    click(form1->Button11);
    QApplication::clipboard()->setText("12ab");
    QTest::keySequence(form1->Edit7, QKeySequence::Paste);
    EXPECT_EQ(status(), kSetPrompt + "1");
    QInputMethodEvent composed;
    composed.setCommitString("98");
    QApplication::sendEvent(form1->Edit7, &composed);
    EXPECT_EQ(status(), kSetPrompt + "19");
    EXPECT_EQ(form1->Edit7->text(), "");
}

TEST_F(EntryTest, KeysWithoutACharacterChangeNothing) {
    startPastSplash();
    click(form1->Button11);
    typeNow("12");
    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_F5, Qt::Key_Home, Qt::Key_Backspace}) {
        QTest::keyClick(form1->Edit7, key);
    }
    EXPECT_EQ(status(), kSetPrompt + "12");
}

TEST_F(EntryTest, StopAfterTheSetEntryStillOpensTheVerifyEntry) {
    startPastSplash();
    click(form1->Button11);
    typeNow("12345678");
    click(form1->Button12);
    EXPECT_EQ(status(), kNoPin);
    clock.advance(2500);
    EXPECT_EQ(status(), kVerifyPrompt);
    typeNow("12345678");
    clock.advance(2500);
    EXPECT_EQ(status(), kStartTest);
}

TEST_F(EntryTest, StopDuringTheVerifyEntryLeavesItOpen) {
    startPastSplash();
    click(form1->Button11);
    typeNow("12345678");
    clock.advance(2500);
    typeNow("123");
    click(form1->Button12);
    EXPECT_EQ(status(), kNoPin);
    typeNow("4");
    EXPECT_EQ(status(), kVerifyPrompt + "1234");
}

TEST_F(EntryTest, ReStartBeginsTheTestAfresh) {
    startPastSplash();
    enrol("12345678");
    click(form1->Button12);
    typeNow("999");
    click(form1->Button12);
    EXPECT_EQ(status(), kTestPrompt);
    typeNow("12345678");
    clock.advance(5000);
    EXPECT_TRUE(form2->isVisible());
}

TEST_F(EntryTest, NewPinDuringATestDoesNothing) {
    startPastSplash();
    enrol("12345678");
    click(form1->Button12);
    typeNow("12");
    numLock.on = false;
    click(form1->Button11);
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_EQ(status(), kTestPrompt + "12");
    click(form1->Edit5);  // the ignored click left the focus on the button
    typeNow("3");
    EXPECT_EQ(status(), kTestPrompt + "123");
}

TEST_F(EntryTest, TheNumLockQuestionGuardsBothEntries) {
    startPastSplash();
    numLock.on = false;
    dialogs.answers = {false};
    click(form1->Button11);
    EXPECT_EQ(dialogs.asked, QStringList{" Keypad "});
    EXPECT_EQ(status(), kNoPin);
    EXPECT_TRUE(form1->Button11->hasFocus());  // No leaves the focus where the click put it
    dialogs.answers = {true};
    click(form1->Button11);
    EXPECT_EQ(status(), kSetPrompt);
    EXPECT_TRUE(form1->Edit7->hasFocus());
    typeNow("12345678");
    clock.advance(2500);
    typeNow("12345678");
    clock.advance(2500);
    dialogs.asked.clear();
    dialogs.answers = {false, true};
    click(form1->Button12);
    EXPECT_EQ(status(), kStartTest);
    click(form1->Button12);
    EXPECT_EQ(status(), kTestPrompt);
    EXPECT_EQ(dialogs.asked, (QStringList{" Keypad ", " Keypad "}));
}

TEST_F(EntryTest, ClickingTheStatusLineGivesTheFocusBack) {
    startPastSplash();
    form1->Button13->setFocus();
    click(form1->Edit5);
    EXPECT_TRUE(form1->Edit7->hasFocus());
}

TEST_F(EntryTest, KeyTimesComeFromTheEventsNotFromHandling) {
    startPastSplash();
    click(form1->Button11);
    // All eight keys are handled before virtual time moves at all.
    typeEntry(nowMs() + 500, "12345678", kSetTicks);
    clock.advance(2500);
    typeEntry(nowMs() + 500, "12345678", kVerifyTicks);
    // Only the stamped moments give the worked levels; keys timed on handling would all
    // fall at zero ticks.
    EXPECT_EQ(form1->Edit1->text(), "28%  +/- ");
    EXPECT_EQ(form1->Edit2->text(), "11%  +/- ");
}

}  // namespace
