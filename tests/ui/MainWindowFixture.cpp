#include "MainWindowFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "Application.h"
#include "TimerResolution.h"

namespace {

Application& app() {
    return *static_cast<Application*>(QCoreApplication::instance());
}

void putLittleEndian(std::vector<std::uint8_t>& bytes, std::size_t offset, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
}

}  // namespace

void settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
}

bool ScriptedDialogs::askYesNo(QWidget*, const QString& caption, const QString&) {
    asked << caption;
    if (answers.empty()) {
        return false;
    }
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

void ScriptedDialogs::warn(QWidget*, const QString&, const QString& text) {
    warnings << text;
}

void MainWindowFixture::SetUp() {
    ASSERT_TRUE(dataHome.isValid());
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    app().setTimerService(&clock.service());
}

void MainWindowFixture::TearDown() {
    destroy();
    app().setTimerService(nullptr);
    qunsetenv("XDG_DATA_HOME");
}

void MainWindowFixture::create(UserDialogs& answering) {
    windows = std::make_unique<ProgramWindows>(
        FormServices{clock.service(), answering, numLock, profileFile});
    form1 = &windows->Form1;
    form2 = &windows->Form2;
    form3 = &windows->Form3;
    app().setStrokeListener(&form1->strokeListener());
}

void MainWindowFixture::destroy() {
    app().setStrokeListener(nullptr);
    windows.reset();
}

void MainWindowFixture::start() {
    create();
    settle();
}

std::filesystem::path MainWindowFixture::profilePath() const {
    return profileFile.empty() ? defaultProfilePath() : profileFile;
}

std::filesystem::path MainWindowFixture::defaultProfilePath() const {
    return std::filesystem::path(dataHome.path().toStdString()) / "Tallowen" / "Temp" /
           "Profile.bin";
}

void MainWindowFixture::writeProfile(const std::vector<std::uint8_t>& bytes) const {
    std::filesystem::create_directories(profilePath().parent_path());
    std::ofstream out(profilePath(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> MainWindowFixture::readProfile() const {
    std::ifstream in(profilePath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::uint8_t> MainWindowFixture::enrolledProfile(const char* pin,
                                                             std::int32_t styleLevel,
                                                             std::int32_t numericLevel) {
    std::vector<std::uint8_t> bytes(100, 0);
    bytes[0] = 1;
    for (int i = 0; i < 8; ++i) {
        bytes[1 + i] = static_cast<std::uint8_t>(pin[i]);
    }
    putLittleEndian(bytes, 92, styleLevel);
    putLittleEndian(bytes, 96, numericLevel);
    return bytes;
}

QString MainWindowFixture::status() const {
    return form1->Edit5->text();
}

void MainWindowFixture::typeNow(const QString& text) {
    for (const QChar ch : text) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "no control holds the keyboard focus";
        QTest::keyClick(target, ch.toLatin1());
    }
}

void MainWindowFixture::typeAt(std::int64_t ms, QChar character) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "no control holds the keyboard focus";
    const int key = character.isDigit() ? Qt::Key_0 + character.digitValue()
                                        : Qt::Key_A + (character.toLower().unicode() - 'a');
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier, QString(character));
        event.setTimestamp(VirtualClock::eventTimestampAt(ms));
        QApplication::sendEvent(target, &event);
    }
}

namespace {

// The moment of key `key` (0 to 7) of an entry whose keys 2 to 8 fall `ticks` timer events
// after the first: half a period after the tick boundary, so that millisecond stamps stay
// inside it.
std::int64_t keyMomentMs(std::int64_t startMs, const std::uint32_t ticks[7], int key) {
    if (key == 0) {
        return startMs;
    }
    const std::int64_t offsetUs = ticks[key - 1] * kTimerResolutionUs + kTimerResolutionUs / 2;
    return startMs + offsetUs / 1000;
}

}  // namespace

void MainWindowFixture::typeEntry(std::int64_t startMs, const char* digits,
                                  const std::uint32_t ticks[7]) {
    for (int key = 0; key < 8; ++key) {
        typeAt(keyMomentMs(startMs, ticks, key), QLatin1Char(digits[key]));
    }
}

void MainWindowFixture::clickTimedEntry(std::int64_t startMs, const char* digits,
                                        const std::uint32_t ticks[7]) {
    for (int key = 0; key < 8; ++key) {
        clickAt(keyMomentMs(startMs, ticks, key), digitButton(digits[key]));
    }
}

void MainWindowFixture::click(QWidget* control) {
    QTest::mouseClick(control, Qt::LeftButton);
}

void MainWindowFixture::clickAt(std::int64_t ms, QWidget* control) {
    const QPointF centre = QRectF(control->rect()).center();
    const QPointF global = control->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    for (QMouseEvent* event : {&press, &release}) {
        event->setTimestamp(VirtualClock::eventTimestampAt(ms));
        QApplication::sendEvent(control, event);
    }
}

QPushButton* MainWindowFixture::digitButton(char digit) const {
    const QString name = digit == '0' ? "Button10" : QString("Button%1").arg(digit);
    return form1->findChild<QPushButton*>(name);
}

void MainWindowFixture::clickDigit(char digit) {
    QPushButton* button = digitButton(digit);
    ASSERT_NE(button, nullptr) << digit;
    click(button);
}

void MainWindowFixture::perform(const char* actions) {
    for (const char* a = actions; *a != '\0'; ++a) {
        if (*a == 'N') {
            click(form1->Button11);
        } else if (*a == 'S') {
            click(form1->Button12);
        } else if (*a == '.') {
            clock.advance(2500);
        } else {
            typeNow(QString(QChar(*a)));
        }
    }
}

void MainWindowFixture::repaint() {
    form1->hide();
    settle();
    form1->show();
    settle();
}

void MainWindowFixture::advanceTo(std::int64_t ms) {
    if (ms * 1000 > clock.service().nowUs()) {
        clock.advanceUs(ms * 1000 - clock.service().nowUs());
    }
}

void MainWindowFixture::runUntilClosed(const std::function<void()>& closeAction) {
    QTimer::singleShot(0, closeAction);
    app().runMainWindow([this] { form1->CloseAll(); });
}
