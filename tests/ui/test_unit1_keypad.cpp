#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "MainWindowFixture.h"
#include "StatusTexts.h"

namespace {

using KeypadTest = MainWindowFixture;

TEST_F(KeypadTest, EachKeyTypesItsCaption) {
    start();
    clock.advance(6000);
    for (const char digit : QByteArray("1234567890")) {
        click(form1->Button11);  // a fresh set entry for each key
        clickDigit(digit);
        EXPECT_EQ(status(), kSetPrompt + QChar(digit)) << digit;
        EXPECT_EQ(digitButton(digit)->text(), QString(QChar(digit)));
    }
}

TEST_F(KeypadTest, NewPinFromTheEnrolledStateOffersStop) {
    writeProfile(enrolledProfile("12345678", 28, 11));
    start();
    ASSERT_EQ(form1->Button12->text(), "Start");
    click(form1->Button11);
    EXPECT_EQ(form1->Button12->text(), "Stop");
    EXPECT_EQ(status(), kSetPrompt);
    click(form1->Button12);  // Stop, not a test: the PIN was discarded
    EXPECT_EQ(status(), kNoPin);
    EXPECT_EQ(form1->profileData().isPinSet(), 0);
}

// An enrolment applies its levels while the verify entry is still open, so a level beyond
// its slider's range stays whole while the slider rests at its end, through later paints,
// until the user moves the slider.
TEST_F(KeypadTest, AnEnrolledLevelBeyondTheSliderKeepsIt) {
    constexpr std::uint32_t kSet[7] = {20, 45, 60, 90, 110, 130, 150};
    constexpr std::uint32_t kSlowLastKey[7] = {20, 45, 60, 90, 110, 130, 230};
    start();
    clock.advance(6000);
    click(form1->Button11);
    typeEntry(nowMs() + 10, "12345678", kSet);
    clock.advance(2500);
    typeEntry(nowMs() + 10, "12345678", kSlowLastKey);
    const QString beyond = "82%  +/- ";
    EXPECT_EQ(form1->Edit2->text(), beyond);
    EXPECT_EQ(form1->TrackBar2->value(), 50);
    EXPECT_EQ(form1->profileData().getNumericLevel(), 82);
    clock.advance(2500);
    for (int paint = 0; paint < 2; ++paint) {
        repaint();
        EXPECT_EQ(form1->Edit2->text(), beyond) << "paint " << paint;
        EXPECT_EQ(form1->TrackBar2->value(), 50) << "paint " << paint;
        EXPECT_EQ(form1->profileData().getNumericLevel(), 82) << "paint " << paint;
    }
    form1->TrackBar2->setValue(49);
    EXPECT_EQ(form1->Edit2->text(), "49%  +/- ");
    EXPECT_EQ(form1->profileData().getNumericLevel(), 49);
}

}  // namespace
