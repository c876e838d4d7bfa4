#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <string>

#include "MainWindowFixture.h"
#include "StatusTexts.h"

namespace {

// How the digits reach the hidden field before an undo or redo key is pressed: typed,
// clicked on the keypad, pasted, or committed by an input method.
enum class Arrival { Typed, Clicked, Pasted, Composed };

struct UndoKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

const Arrival kArrivals[] = {Arrival::Typed, Arrival::Clicked, Arrival::Pasted, Arrival::Composed};

const UndoKey kUndoKeys[] = {
    {"CtrlZ", Qt::Key_Z, Qt::ControlModifier},
    {"CtrlShiftZ", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
    {"CtrlY", Qt::Key_Y, Qt::ControlModifier},
    {"UndoKey", Qt::Key_Undo, Qt::NoModifier},
    {"RedoKey", Qt::Key_Redo, Qt::NoModifier},
};

// Qt's test keyboard knows no text for the Undo and Redo keys, so the events are built here.
void pressAndRelease(const UndoKey& undo) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, undo.key, undo.modifiers);
        QApplication::sendEvent(target, &event);
    }
}

const char* nameOf(Arrival arrival) {
    switch (arrival) {
        case Arrival::Typed:
            return "Typed";
        case Arrival::Clicked:
            return "Clicked";
        case Arrival::Pasted:
            return "Pasted";
        case Arrival::Composed:
            break;
    }
    return "Composed";
}

void PrintTo(Arrival arrival, std::ostream* out) {
    *out << nameOf(arrival);
}

void PrintTo(const UndoKey& undo, std::ostream* out) {
    *out << undo.name;
}

using UndoCase = std::tuple<Arrival, UndoKey>;

class UndoInTheKeypadField : public MainWindowFixture,
                             public testing::WithParamInterface<UndoCase> {
  protected:
    void deliver(Arrival arrival, char digit) {
        switch (arrival) {
            case Arrival::Typed:
                typeNow(QString(QLatin1Char(digit)));
                break;
            case Arrival::Clicked:
                clickDigit(digit);
                break;
            case Arrival::Pasted:
                QApplication::clipboard()->setText(QString(QLatin1Char(digit)));
                QTest::keySequence(QApplication::focusWidget(), QKeySequence::Paste);
                break;
            case Arrival::Composed: {
                QInputMethodEvent composed;
                composed.setCommitString(QString(QLatin1Char(digit)));
                QApplication::sendEvent(QApplication::focusWidget(), &composed);
                break;
            }
        }
    }
};

// Emptying the field after each character must leave nothing that an undo or redo key could
// bring back as a new character: the echo and the captured digits stay as they were.
TEST_P(UndoInTheKeypadField, ChangesNeitherTheEchoNorTheCapture) {
    const auto& [arrival, undo] = GetParam();
    writeProfile(enrolledProfile("12345678", 28, 11));
    start();
    clock.advance(6000);
    click(form1->Button12);
    ASSERT_EQ(status(), kTestPrompt);
    deliver(arrival, '1');
    deliver(arrival, '2');
    ASSERT_EQ(status(), kTestPrompt + "12");
    ASSERT_TRUE(form1->Edit7->hasFocus());

    for (int press = 0; press < 3; ++press) {
        pressAndRelease(undo);
        EXPECT_EQ(status(), kTestPrompt + "12") << "after press " << press + 1;
    }
    EXPECT_EQ(form1->Edit7->text(), "");
    EXPECT_FALSE(form1->Edit7->isUndoAvailable());
    EXPECT_FALSE(form1->Edit7->isRedoAvailable());

    // The capture holds 1 and 2 only: six more digits complete a matching test.
    typeNow("345678");
    EXPECT_EQ(status(), kTestPrompt + "12345678");
    clock.advance(5000);
    ASSERT_TRUE(form2->isVisible());
    EXPECT_EQ(form2->ListBox1->item(2)->text(), "                ---- PIN ( 12345678 ) ----");
}

INSTANTIATE_TEST_SUITE_P(ArrivalsAndKeys, UndoInTheKeypadField,
                         testing::Combine(testing::ValuesIn(kArrivals),
                                          testing::ValuesIn(kUndoKeys)),
                         [](const testing::TestParamInfo<UndoCase>& info) {
                             return std::string(nameOf(std::get<0>(info.param))) +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
