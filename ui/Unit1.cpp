#include "Unit1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "AppIcon.h"
#include "ButtonFace.h"
#include "ClassicFonts.h"
#include "ClickWatcher.h"
#include "ExposeWatcher.h"
#include "Focus.h"
#include "NumLock.h"
#include "ProfileFolder.h"
#include "SliderRanges.h"
#include "TabOrder.h"
#include "TrackBar.h"
#include "Unit2.h"
#include "Unit3.h"
#include "UserDialogs.h"
#include "WindowPlacement.h"

namespace {

// The client area of the 504 x 313 window, less a usual frame.
const QSize kClientSize(496, 286);
constexpr std::int32_t kDefaultStyleLevel = 7;
constexpr std::int32_t kDefaultNumericLevel = 10;
const char* const kLevelSuffix = "%  +/- ";
constexpr int kThumbLength = 20;

QFrame* panel(QWidget* parent, const char* name, QRect geometry, QFrame::Shadow bevel) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setGeometry(geometry);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(bevel);
    return frame;
}

QLineEdit* readOut(QWidget* parent, const char* name, QRect geometry, const QString& accessible) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(geometry);
    edit->setReadOnly(true);
    edit->setEnabled(false);
    edit->setAccessibleName(accessible);
    return edit;
}

QSlider* levelSlider(QWidget* parent, const char* name, QRect geometry, int maximum,
                     const QString& accessible) {
    auto* slider = new TrackBar(kThumbLength, parent);
    slider->setObjectName(name);
    slider->setGeometry(geometry);
    slider->setRange(0, maximum);
    slider->setSelection(0, maximum);
    slider->setPageStep(5);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(1);
    slider->setAccessibleName(accessible);
    return slider;
}

QLabel* boldLabel(QWidget* parent, const char* name, const char* text, QRect geometry) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setFont(classicFont("MS Sans Serif", 13, true));
    return label;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption, QRect geometry) {
    auto* push = new QPushButton(QString::fromLatin1(caption), parent);
    push->setObjectName(name);
    push->setGeometry(geometry);
    return push;
}

bool isNumeric(QChar ch) {
    return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
}

}  // namespace

TForm1::TForm1(FormServices services, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                         Qt::WindowCloseButtonHint),
      Timer1(services.timers, 6000, true),
      Timer2(services.timers, 1, false),
      services(services),
      recording(services.timers, services.dialogs, this) {
    buildComponents();
    pendingState = -1;
    profilePath = services.profileFile.empty() ? profileFolder() / "Temp" / "Profile.bin"
                                               : services.profileFile;
    if (profile.load(profilePath)) {
        styleLevel = profile.getStyleLevel();
        numericLevel = profile.getNumericLevel();
        pinEnrolled = profile.isPinSet();
    } else {
        styleLevel = kDefaultStyleLevel;
        numericLevel = kDefaultNumericLevel;
        pinEnrolled = 0;
        profile.resetPin();
        profile.setStyleLevel(kDefaultStyleLevel);
        profile.setNumericLevel(kDefaultNumericLevel);
    }
    settingPin = 0;
    verifyingPin = 0;
    testing = 0;
    Edit7->move(-(Edit7->width() + 20), -(Edit7->height() + 20));
    Button12->setText(pinEnrolled ? "Start" : "Stop");

    new ExposeWatcher(this, [this] { SetInputFocus(); });
    centreOnScreen(this);
    show();
    setFieldFaces();
}

// The fields' own faces, each a face Qt loads and lays the field's text out in when it is
// set, come just after the window is mapped: the window is first painted only once
// start-up has returned to the event loop, so they are in place for it either way.
void TForm1::setFieldFaces() {
    const QFont readOutFace = classicFont("MS Sans Serif", 11, true);
    Edit1->setFont(readOutFace);
    Edit2->setFont(readOutFace);
    Edit5->setFont(classicFont("Courier New", 12, true));
}

void TForm1::buildComponents() {
    setObjectName("Form1");
    setWindowTitle("Tallowen  [ Level 1 ]");
    setWindowIcon(appIcon());
    setFont(classicFont("MS Sans Serif", 11));
    useButtonFaceBackground(this);
    setFixedSize(kClientSize);

    Label1 = boldLabel(this, "Label1", "S Error Level", {32, 12, 91, 16});
    Label2 = boldLabel(this, "Label2", "N Error Level", {32, 44, 92, 16});
    TrackBar1 = levelSlider(this, "TrackBar1", {128, 8, 249, 25}, kStyleSliderMax, "S error level");
    TrackBar2 =
        levelSlider(this, "TrackBar2", {128, 40, 249, 25}, kNumericSliderMax, "N error level");
    Edit1 = readOut(this, "Edit1", {392, 8, 81, 21}, "S error level read-out");
    Edit2 = readOut(this, "Edit2", {392, 40, 81, 21}, "N error level read-out");
    Panel1 = panel(this, "Panel1", {8, 72, 481, 201}, QFrame::Sunken);
    Panel3 = panel(Panel1, "Panel3", {8, 8, 465, 185}, QFrame::Raised);

    Edit5 = new QLineEdit(Panel3);
    Edit5->setObjectName("Edit5");
    Edit5->setGeometry(8, 10, 449, 24);
    Edit5->setReadOnly(true);
    QPalette status = Edit5->palette();
    status.setColor(QPalette::Base, Qt::black);
    status.setColor(QPalette::Text, QColor(0, 255, 0));
    Edit5->setPalette(status);
    Edit5->setAccessibleName("Status line");
    new ClickWatcher(Edit5, [this] { ResetInput1(); });

    Panel4 = panel(Panel3, "Panel4", {8, 48, 225, 129}, QFrame::Sunken);
    Panel5 = panel(Panel4, "Panel5", {8, 8, 209, 113}, QFrame::Raised);
    Panel6 = panel(Panel3, "Panel6", {256, 48, 201, 129}, QFrame::Sunken);
    Panel7 = panel(Panel6, "Panel7", {8, 8, 185, 113}, QFrame::Raised);
    buildKeypad();
    Button11 = button(Panel7, "Button11", "New PIN", {12, 10, 161, 25});
    Button12 = button(Panel7, "Button12", "Start", {12, 44, 161, 25});
    Button13 = button(Panel7, "Button13", "Exit", {12, 78, 161, 25});
    connect(Button11, &QPushButton::clicked, this, [this] { StartStorage(); });
    connect(Button12, &QPushButton::clicked, this, [this] { StartTesting(); });
    connect(Button13, &QPushButton::clicked, this, [this] { QuitProgram(); });

    Edit7 = new UndoFreeLineEdit(this);
    Edit7->setObjectName("Edit7");
    Edit7->setGeometry(0, 0, 25, 21);
    Edit7->setContextMenuPolicy(Qt::NoContextMenu);
    Edit7->setAccessibleName("Keypad input");
    connect(Edit7, &QLineEdit::textChanged, this, [this] { ReadInput(); });

    connect(TrackBar1, &QSlider::valueChanged, this, [this] { ChangeDataBar(TrackBar1); });
    connect(TrackBar2, &QSlider::valueChanged, this, [this] { ChangeDataBar(TrackBar2); });
    Timer1.setOnTimer([this] { StateMessages(); });
    Timer2.setOnTimer([this] { AddToClock(); });

    // Each parent's tab order: Form1 has Edit1, Edit2, Panel1, Edit7, TrackBar2, TrackBar1;
    // inside Panel1, Panel3 has Edit5, then the keypad (Panel5: Button1 to Button10) and
    // the commands (Panel7: Button11 to Button13).
    setTabChain({Edit1, Edit2, Edit5, Button1, Button2, Button3, Button4, Button5, Button6, Button7,
                 Button8, Button9, Button10, Button11, Button12, Button13, Edit7, TrackBar2,
                 TrackBar1});
}

void TForm1::buildKeypad() {
    struct Key {
        QPushButton*& button;
        const char* name;
        const char* caption;
        int left;
        int top;
    };
    const Key keys[] = {
        {Button7, "Button7", "7", 8, 8},    {Button8, "Button8", "8", 72, 8},
        {Button9, "Button9", "9", 136, 8},  {Button4, "Button4", "4", 8, 32},
        {Button5, "Button5", "5", 72, 32},  {Button6, "Button6", "6", 136, 32},
        {Button1, "Button1", "1", 8, 56},   {Button2, "Button2", "2", 72, 56},
        {Button3, "Button3", "3", 136, 56}, {Button10, "Button10", "0", 72, 80},
    };
    for (const Key& key : keys) {
        key.button = button(Panel5, key.name, key.caption, {key.left, key.top, 65, 25});
        QPushButton* clicked = key.button;
        connect(clicked, &QPushButton::clicked, this, [this, clicked] { Clicked1(clicked); });
    }
}

QString TForm1::statusText(int selector) {
    switch (selector) {
        case 0:
            return "   Initailising System ";
        case 1:
            return "   System Ready [ No PIN Set ]";
        case 2:
            return "   System Ready : Set PIN [ 8 Digits ] = ";
        case 3:
            return "   System Ready : Verify PIN [ 8 Digits ] = ";
        case 4:
            return "   System Ready : Start Test ";
        case 5:
            return "   System Ready : Start Test [ 8 Digits ] = ";
        case 6:
            return "   System Ready : Test Completed ";
        case 100:
            return "   Error : Non-Numeric Input ";
        case 101:
            return "   Error : InValid PIN Number ";
        default:
            return "";
    }
}

void TForm1::showStatus(int selector) {
    Edit5->clear();
    Edit5->setText(statusText(selector));
}

void TForm1::StateMessages() {
    Timer1.setEnabled(false);
    // The first tick always ends the splash phase, whatever code an early entry left.
    if (!splashEnded) {
        splashEnded = true;
        Timer1.setInterval(2500);
        if (Form3 != nullptr) {
            Form3->hide();
        }
    }
    switch (pendingState) {
        case 0:
            showStatus(3);
            verifyingPin = 1;
            break;
        case 1:
        case 101:
            Button12->setText("Start");
            showStatus(4);
            break;
        case 2:
            showStatus(6);
            pendingState = 3;
            Timer1.setEnabled(true);
            break;
        case 3:
            Edit5->clear();
            Button12->setText("Start");
            Edit5->setText(statusText(4));
            if (Form2 != nullptr) {
                Form2->buildReport(profile.report());
                Form2->show();
            }
            break;
        case 4:
        case 5:
            showStatus(101);
            pendingState = pendingState == 4 ? 6 : 1;
            Timer1.setEnabled(true);
            break;
        case 6:
        case 100:
            showStatus(1);
            break;
        default:
            break;
    }
}

void TForm1::SetInputFocus() {
    applyStyleLevel(styleLevel);
    applyNumericLevel(numericLevel);
    if (Form2 == nullptr || !Form2->isVisible()) {
        requestFocus(Edit7);
    }
    showStatus(pinEnrolled || settingPin ? 4 : 1);
}

void TForm1::StaticSize() {
    if (size() != kClientSize) {
        resize(kClientSize);
    }
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    StaticSize();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Closing the main window ends the program; the window stays up for the save question.
    event->ignore();
    QuitProgram();
}

void TForm1::CloseAll() {
    recording.finishWaiting();
    if (!services.dialogs.askYesNo(
            this, " Save Profile ",
            " Do You Wish To Save Profile In \" Windows\\Temp \" Directory ?")) {
        return;
    }
    if (!profile.save(profilePath)) {
        services.dialogs.warn(this, " Save Profile ",
                              QString("The profile could not be saved to %1:\n%2")
                                  .arg(QString::fromStdString(profilePath.string()),
                                       QString::fromStdString(profile.lastSaveError())));
    }
}

void TForm1::QuitProgram() {
    QCoreApplication::exit(0);
}

void TForm1::ResetInput1() {
    requestFocus(Edit7);
}

void TForm1::AddToClock() {
    profile.tick();
}

void TForm1::Clicked1(QObject* sender) {
    QPushButton* const digits[] = {Button1, Button2, Button3, Button4, Button5,
                                   Button6, Button7, Button8, Button9, Button10};
    for (int i = 0; i < 10; ++i) {
        if (sender == digits[i]) {
            Edit7->setText(QString::number((i + 1) % 10));
            break;
        }
    }
    requestFocus(Edit7);
}

bool TForm1::numLockOn() const {
    return services.numLock.isOn();
}

bool TForm1::numLockAccepted() {
    return numLockOn() ||
           services.dialogs.askYesNo(this, " Keypad ", " 'Num Lock' is off - continue ?");
}

void TForm1::StartStorage() {
    if (testing || !numLockAccepted()) {
        return;
    }
    profile.resetPin();
    showStatus(2);
    pinEnrolled = 0;
    settingPin = 1;
    setCount = 0;
    Button12->setText("Stop");
    requestFocus(Edit7);
}

void TForm1::StartTesting() {
    if (!pinEnrolled) {
        setCount = 0;
        pinEnrolled = 0;
        settingPin = 0;
        profile.resetPin();
        showStatus(1);
    } else if (numLockAccepted()) {
        showStatus(5);
        Button12->setText("ReStart");
        testing = 1;
        testCount = 0;
    }
    requestFocus(Edit7);
}

void TForm1::ReadInput() {
    Edit7->selectAll();
    if (Edit7->selectedText().length() < 1) {
        return;
    }
    // Only the first character counts, however many a paste or an input method inserted.
    const QChar ch = Edit7->selectedText().at(0);
    Edit7->clearWithoutUndo();
    Entry entry;
    if (settingPin) {
        entry = Entry::Set;
    } else if (verifyingPin) {
        entry = Entry::Verify;
    } else if (testing) {
        entry = Entry::Test;
    } else {
        return;
    }
    // At most 8 digits: the 8th closes the entry, and a 9th would write past its echo.
    if (fieldsOf(entry).count >= 8) {
        return;
    }
    if (isNumeric(ch)) {
        takeDigit(entry, ch.toLatin1());
    } else {
        abandonEntry(entry);
    }
}

TForm1::EntryFields TForm1::fieldsOf(Entry entry) {
    switch (entry) {
        case Entry::Set:
            return {settingPin, setCount, setEcho, 2, EntryKind::set};
        case Entry::Verify:
            return {verifyingPin, verifyCount, verifyEcho, 3, EntryKind::verify};
        case Entry::Test:
            break;
    }
    return {testing, testCount, testEcho, 5, EntryKind::test};
}

void TForm1::takeDigit(Entry entry, char digit) {
    EntryFields fields = fieldsOf(entry);
    if (fields.count == 0) {
        if (entry == Entry::Set) {
            profile.beginSetEntry();
        } else if (entry == Entry::Test) {
            profile.beginTestEntry();
        }
        Timer2.setEnabled(true);
    }
    captureDigit(entry, digit);
    recording.keyTaken(fields.kind, fields.count);
    QString text = statusText(fields.prefix);
    fields.echo[fields.count] = digit;
    ++fields.count;
    text += QString::fromLatin1(fields.echo, fields.count);
    Edit5->clear();
    Edit5->setText(text);
    if (fields.count == 8) {
        closeEntry(entry);
    }
}

void TForm1::captureDigit(Entry entry, char digit) {
    switch (entry) {
        case Entry::Set:
            profile.captureSetKey(digit);
            break;
        case Entry::Verify:
            profile.captureVerifyKey(digit);
            break;
        case Entry::Test:
            profile.captureTestKey(digit);
            break;
    }
}

void TForm1::closeEntry(Entry entry) {
    bool digitsMatched = true;
    switch (entry) {
        case Entry::Set:
            pendingState = 0;
            verifyCount = 0;
            settingPin = 0;
            Timer2.setEnabled(false);
            break;
        case Entry::Verify:
            Timer2.setEnabled(false);
            digitsMatched = profile.compareEnrolment();
            if (digitsMatched) {
                pendingState = 1;
                pinEnrolled = 1;
                Button12->setText("Start");
                applyStyleLevel(profile.getStyleLevel());
                applyNumericLevel(profile.getNumericLevel());
            } else {
                pendingState = 4;
                pinEnrolled = 0;
            }
            settingPin = 0;
            verifyingPin = 0;
            break;
        case Entry::Test:
            Timer2.setEnabled(false);
            digitsMatched = profile.compareTest();
            pendingState = digitsMatched ? 2 : 5;
            testing = 0;
            break;
    }
    Timer1.setEnabled(true);
    // The levels of the test's report, which the Result window shows as stored.
    const TestReport& report = *profile.report();
    recording.entryClosed(fieldsOf(entry).kind, digitsMatched,
                          {report.storedStyleLevel, report.storedNumericLevel});
}

void TForm1::abandonEntry(Entry entry) {
    if (entry == Entry::Test) {
        pendingState = 101;
        testCount = 0;
        testing = 0;
    } else {
        pendingState = 100;
        setCount = 0;
        verifyCount = 0;
        verifyingPin = 0;
        settingPin = 0;
    }
    Timer2.setEnabled(false);
    Timer1.setEnabled(true);
    if (entry == Entry::Verify) {
        Button12->setText("Stop");
    }
    if (entry != Entry::Test) {
        profile.resetPin();
    }
    showStatus(100);
}

void TForm1::ChangeDataBar(QObject* sender) {
    const bool entryOpen = settingPin || verifyingPin || testing;
    if (sender == TrackBar1) {
        if (!entryOpen) {
            styleLevel = TrackBar1->value();
        }
        applyStyleLevel(styleLevel);
    } else {
        if (!entryOpen) {
            numericLevel = TrackBar2->value();
        }
        applyNumericLevel(numericLevel);
    }
    requestFocus(Edit7);
}

void TForm1::applyStyleLevel(std::int32_t level) {
    applyLevel(styleLevel, TrackBar1, Edit1, &MainClassData::setStyleLevel, level);
}

void TForm1::applyNumericLevel(std::int32_t level) {
    applyLevel(numericLevel, TrackBar2, Edit2, &MainClassData::setNumericLevel, level);
}

void TForm1::applyLevel(std::int32_t& windowLevel, QSlider* slider, QLineEdit* readOut,
                        void (MainClassData::*store)(std::int32_t), std::int32_t level) {
    windowLevel = level;
    slider->setValue(level);  // may run ChangeDataBar, which applies the level again
    slider->update();
    (profile.*store)(level);
    readOut->clear();
    readOut->setText(QString::number(level) + kLevelSuffix);
}
