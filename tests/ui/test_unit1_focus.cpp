#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <functional>

#include "MainWindowFixture.h"
#include "StatusTexts.h"

namespace {

// A control that the user works with the mouse takes the keyboard focus; its handler must
// give the focus back to the hidden field, or the next typed digit would be lost.
struct FocusCase {
    const char* name;
    std::function<QWidget*(TForm1&)> control;
    QPointF at;  // where it is clicked, as fractions of its width and height
};

void PrintTo(const FocusCase& c, std::ostream* out) {
    *out << c.name;
}

class FocusReturnTest : public MainWindowFixture, public testing::WithParamInterface<FocusCase> {};

TEST_P(FocusReturnTest, TheNextTypedDigitCounts) {
    start();
    clock.advance(6000);
    click(form1->Button11);
    typeNow("1");
    QWidget* control = GetParam().control(*form1);
    // A slider's groove lies in the upper part of its box, above the tick marks; a click
    // there pages the slider, and in an entry the move is undone.
    const QPointF at = GetParam().at;
    QTest::mouseClick(control, Qt::LeftButton, {},
                      QPoint(int(control->width() * at.x()), int(control->height() * at.y())));
    EXPECT_TRUE(form1->Edit7->hasFocus())
        << QApplication::focusWidget()->objectName().toStdString();
    typeNow("2");
    const QString clickedDigit = control == form1->Button5 ? "5" : "";
    EXPECT_EQ(status(), kSetPrompt + "1" + clickedDigit + "2");
}

INSTANTIATE_TEST_SUITE_P(
    Controls, FocusReturnTest,
    testing::Values(FocusCase{"DigitKey", [](TForm1& f) { return f.Button5; }, {0.5, 0.5}},
                    FocusCase{"StyleSlider", [](TForm1& f) { return f.TrackBar1; }, {0.75, 0.25}},
                    FocusCase{"NumericSlider", [](TForm1& f) { return f.TrackBar2; }, {0.75, 0.25}},
                    FocusCase{"StatusLine", [](TForm1& f) { return f.Edit5; }, {0.5, 0.5}}),
    [](const testing::TestParamInfo<FocusCase>& info) { return info.param.name; });

using ResultFocusTest = MainWindowFixture;

TEST_F(ResultFocusTest, ARepaintWhileTheResultIsShownLeavesTheFocusThere) {
    writeProfile(enrolledProfile("12345678", 28, 11));
    start();
    clock.advance(6000);
    click(form1->Button12);
    typeNow("12345678");
    clock.advance(5000);
    ASSERT_TRUE(form2->isVisible());
    settle();  // the report takes the focus when it is exposed
    QWidget* const reading = QApplication::focusWidget();
    ASSERT_NE(reading, nullptr);
    ASSERT_EQ(reading->window(), form2);
    form1->SetInputFocus();  // the main window's paint handler, as when it is uncovered
    settle();                // an activation would reach the windows through the queue
    EXPECT_EQ(QApplication::focusWidget(), reading);
    EXPECT_EQ(status(), kStartTest);  // the rest of the handler still ran

    click(form2->Button1);  // OK hides the report; the next repaint takes the focus back
    form1->SetInputFocus();
    settle();
    EXPECT_TRUE(form1->Edit7->hasFocus());
}

}  // namespace
