#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <fstream>

#include "MainWindowFixture.h"
#include "StatusTexts.h"

namespace {

using MainWindowStartTest = MainWindowFixture;

TEST_F(MainWindowStartTest, WithoutAProfileTheDefaultsShowAtTheFirstExposure) {
    create();
    EXPECT_EQ(status(), "");  // nothing until the window is exposed
    settle();
    EXPECT_EQ(status(), kNoPin);
    EXPECT_EQ(form1->Edit1->text(), "7%  +/- ");
    EXPECT_EQ(form1->Edit2->text(), "10%  +/- ");
    EXPECT_EQ(form1->TrackBar1->value(), 7);
    EXPECT_EQ(form1->TrackBar2->value(), 10);
    EXPECT_EQ(form1->Button12->text(), "Stop");
    EXPECT_EQ(form1->windowTitle(), "Tallowen  [ Level 1 ]");
    EXPECT_EQ(form1->size(), QSize(496, 286));
    EXPECT_EQ(form1->Edit7->geometry(), QRect(-45, -41, 25, 21));
    EXPECT_TRUE(form1->Edit7->hasFocus());
}

TEST_F(MainWindowStartTest, AnEnrolledProfileOffersTheTest) {
    writeProfile(enrolledProfile("12345678", 28, 11));
    start();
    EXPECT_EQ(status(), kStartTest);
    EXPECT_EQ(form1->Button12->text(), "Start");
    EXPECT_EQ(form1->Edit1->text(), "28%  +/- ");
    EXPECT_EQ(form1->Edit2->text(), "11%  +/- ");
    EXPECT_FALSE(form2->isVisible());
}

TEST_F(MainWindowStartTest, TheSplashGoesAtSixSecondsAndNotBefore) {
    start();
    EXPECT_TRUE(form3->isVisible());
    clock.advance(5999);
    EXPECT_TRUE(form3->isVisible());
    clock.advance(1);
    EXPECT_FALSE(form3->isVisible());
    clock.advance(60'000);
    EXPECT_FALSE(form3->isVisible());
}

TEST_F(MainWindowStartTest, ResizingIsUndone) {
    start();
    // As if a window manager ignored the size constraints.
    form1->setMinimumSize(0, 0);
    form1->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    form1->resize(700, 500);
    EXPECT_EQ(form1->size(), QSize(496, 286));
}

// The timed status changes, from the step that stores a code: the status line right after
// it and at each 2.5 s step that follows, once the splash phase is over.
struct TimedCase {
    const char* name;
    bool enrolled;                  // start with the PIN 12345678 enrolled
    const char* actions;            // N = New PIN, S = Button12, digits and letters typed
    std::vector<QString> statuses;  // right after the actions, then every 2.5 s
    const char* button12;           // caption at the end
};

void PrintTo(const TimedCase& c, std::ostream* out) {
    *out << c.name;
}

class TimedStatusTest : public MainWindowFixture, public testing::WithParamInterface<TimedCase> {};

TEST_P(TimedStatusTest, ShowsEachTextForTwoAndAHalfSeconds) {
    const TimedCase& c = GetParam();
    if (c.enrolled) {
        writeProfile(enrolledProfile("12345678", 28, 11));
    }
    start();
    clock.advance(6000);  // the splash phase ends; later changes come every 2.5 s
    perform(c.actions);
    for (std::size_t i = 0; i < c.statuses.size(); ++i) {
        EXPECT_EQ(status(), c.statuses[i]) << "step " << i;
        clock.advance(2499);
        if (i + 1 < c.statuses.size()) {
            EXPECT_EQ(status(), c.statuses[i]) << "step " << i << " held for 2.5 s";
        }
        clock.advance(1);
    }
    EXPECT_EQ(form1->Button12->text(), c.button12);
}

INSTANTIATE_TEST_SUITE_P(
    PendingStates, TimedStatusTest,
    testing::Values(TimedCase{"SetDoneThenVerifyPrompt",
                              false,
                              "N12345678",
                              {kSetPrompt + "12345678", kVerifyPrompt},
                              "Stop"},
                    TimedCase{"EnrolledThenReady",
                              false,
                              "N12345678.12345678",
                              {kVerifyPrompt + "12345678", kStartTest},
                              "Start"},
                    TimedCase{"WrongVerifyThenInvalidThenNoPin",
                              false,
                              "N12345678.12345670",
                              {kVerifyPrompt + "12345670", kInvalid, kNoPin},
                              "Stop"},
                    TimedCase{"TestMatchedThenCompletedThenReady",
                              true,
                              "S12345678",
                              {kTestPrompt + "12345678", kCompleted, kStartTest},
                              "Start"},
                    TimedCase{"TestFailedThenInvalidThenReady",
                              true,
                              "S87654321",
                              {kTestPrompt + "87654321", kInvalid, kStartTest},
                              "Start"},
                    TimedCase{"LetterInSetEntry", false, "N12a", {kNonNumeric, kNoPin}, "Stop"},
                    TimedCase{
                        "LetterInTestEntry", true, "S12a", {kNonNumeric, kStartTest}, "Start"}),
    [](const testing::TestParamInfo<TimedCase>& info) { return info.param.name; });

TEST_F(MainWindowStartTest, AnEntryClosedBeforeTheFirstTickStillEndsTheSplash) {
    start();
    click(form1->Button11);
    typeNow("12345678");
    clock.advance(6000);
    EXPECT_FALSE(form3->isVisible());
    EXPECT_EQ(status(), kVerifyPrompt);
    typeNow("12345678");
    clock.advance(2500);  // the interval is 2.5 s from now on
    EXPECT_EQ(status(), kStartTest);
}

TEST_F(MainWindowStartTest, ARepaintReplacesTheEchoButTheEntryGoesOn) {
    start();
    click(form1->Button11);
    typeNow("123");
    repaint();
    EXPECT_EQ(status(), kStartTest);  // a repaint during a set entry shows the test prompt
    typeNow("4");
    EXPECT_EQ(status(), kSetPrompt + "1234");
}

using SliderTest = MainWindowFixture;

TEST_F(SliderTest, MovingASliderWithNoEntryOpenSetsTheLevel) {
    start();
    form1->TrackBar1->setValue(20);
    EXPECT_EQ(form1->Edit1->text(), "20%  +/- ");
    EXPECT_EQ(form1->profileData().getStyleLevel(), 20);
    EXPECT_TRUE(form1->Edit7->hasFocus());
}

TEST_F(SliderTest, AMoveDuringAnEntryIsUndone) {
    writeProfile(enrolledProfile("12345678", 28, 11));
    start();
    for (const char opener : {'S', 'N'}) {  // a test first: New PIN discards the PIN
        click(opener == 'N' ? form1->Button11 : form1->Button12);
        typeNow("1");
        form1->TrackBar2->setValue(40);
        EXPECT_EQ(form1->TrackBar2->value(), 11) << opener;
        EXPECT_EQ(form1->profileData().getNumericLevel(), 11) << opener;
        typeNow("x");  // abandon the entry
        clock.advance(2500);
    }
}

TEST_F(SliderTest, AMoveWhileAChangeIsPendingTakesEffect) {
    writeProfile(enrolledProfile("12345678", 28, 11));
    start();
    click(form1->Button12);
    typeNow("12345678");
    form1->TrackBar1->setValue(30);
    EXPECT_EQ(form1->Edit1->text(), "30%  +/- ");
    clock.advance(5000);  // the Result window opens and the main window repaints
    EXPECT_EQ(form1->Edit1->text(), "30%  +/- ");
    EXPECT_EQ(form1->profileData().getStyleLevel(), 30);
}

TEST_F(SliderTest, LevelsOutsideTheRangesFollowTheNesting) {
    writeProfile(enrolledProfile("12345678", 150, -3));
    start();
    EXPECT_EQ(form1->Edit1->text(), "150%  +/- ");
    EXPECT_EQ(form1->TrackBar1->value(), 100);
    EXPECT_EQ(form1->profileData().getStyleLevel(), 150);
    EXPECT_EQ(form1->Edit2->text(), "-3%  +/- ");
    EXPECT_EQ(form1->TrackBar2->value(), 0);
    repaint();
    EXPECT_EQ(form1->Edit1->text(), "100%  +/- ");
    EXPECT_EQ(form1->profileData().getStyleLevel(), 100);
    EXPECT_EQ(form1->Edit2->text(), "-3%  +/- ");
    EXPECT_EQ(form1->profileData().getNumericLevel(), -3);
}

using ClosingTest = MainWindowFixture;

TEST_F(ClosingTest, ExitAndTheFrameEachAskOnceAndYesWritesTheRecord) {
    for (const bool byFrame : {false, true}) {
        std::filesystem::remove(profilePath());
        dialogs.asked.clear();
        dialogs.answers = {true};
        start();
        form1->TrackBar1->setValue(33);
        runUntilClosed([this, byFrame] {
            if (byFrame) {
                form1->close();
            } else {
                click(form1->Button13);
            }
        });
        EXPECT_EQ(dialogs.asked, QStringList{" Save Profile "}) << byFrame;
        const std::vector<std::uint8_t> bytes = readProfile();
        ASSERT_EQ(bytes.size(), 100u) << byFrame;
        EXPECT_EQ(bytes[0], 0);
        EXPECT_EQ(bytes[92], 33);
        EXPECT_EQ(bytes[96], 10);
    }
}

TEST_F(ClosingTest, NoLeavesTheFileAsItWas) {
    const std::vector<std::uint8_t> before = enrolledProfile("12345678", 28, 11);
    writeProfile(before);
    start();
    form1->TrackBar1->setValue(5);
    dialogs.answers = {false};
    runUntilClosed([this] { click(form1->Button13); });
    EXPECT_EQ(readProfile(), before);
}

TEST_F(ClosingTest, AFailedSaveWarnsWithTheFileName) {
    start();
    // A plain file where the profile's folder should be.
    std::filesystem::create_directories(profilePath().parent_path().parent_path());
    std::ofstream(profilePath().parent_path()) << "in the way";
    dialogs.answers = {true};
    runUntilClosed([this] { click(form1->Button13); });
    ASSERT_EQ(dialogs.warnings.size(), 1);
    EXPECT_TRUE(dialogs.warnings[0].contains(QString::fromStdString(profilePath().string())));
}

}  // namespace
