#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <vector>

#include "NumLock.h"
#include "ProgramWindows.h"
#include "QStringPrinter.h"
#include "UserDialogs.h"
#include "VirtualClock.h"

class QPushButton;

// Questions answered from a script; each question asked is recorded by its caption.
class ScriptedDialogs : public UserDialogs {
  public:
    bool askYesNo(QWidget* parent, const QString& caption, const QString& text) override;
    void warn(QWidget* parent, const QString& caption, const QString& text) override;

    std::deque<bool> answers;  // an unscripted question is answered No
    QStringList asked;
    QStringList warnings;
};

class FixedNumLock : public NumLock {
  public:
    bool isOn() const override { return on; }
    bool on = true;
};

// The three windows on virtual time, with a private profile folder.
class MainWindowFixture : public testing::Test {
  public:
    // A 100-byte profile with a PIN, levels and an all-zero timing profile.
    static std::vector<std::uint8_t> enrolledProfile(const char* pin, std::int32_t styleLevel,
                                                     std::int32_t numericLevel);

  protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the windows as the program does; start() also lets the first exposure run.
    void create() { create(dialogs); }
    void create(UserDialogs& answering);
    void start();
    void destroy();
    // The profile file the windows use: profileFile when set, else the default one.
    std::filesystem::path profilePath() const;
    std::filesystem::path defaultProfilePath() const;
    void writeProfile(const std::vector<std::uint8_t>& bytes) const;
    std::vector<std::uint8_t> readProfile() const;

    QString status() const;
    // Types characters on the keyboard now, to whichever control holds the focus.
    void typeNow(const QString& text);
    // Presses one key whose event carries the virtual time `ms` as its timestamp.
    void typeAt(std::int64_t ms, QChar character);
    // Types an 8-digit entry whose keys 2 to 8 fall `ticks` timer events after the first,
    // the first key at virtual time `startMs`.
    void typeEntry(std::int64_t startMs, const char* digits, const std::uint32_t ticks[7]);
    void click(QWidget* control);
    // Clicks a control with a press and a release whose events carry the virtual time `ms`.
    void clickAt(std::int64_t ms, QWidget* control);
    // Clicks an 8-digit entry on the keypad, timed as typeEntry() types one.
    void clickTimedEntry(std::int64_t startMs, const char* digits, const std::uint32_t ticks[7]);
    void clickDigit(char digit);
    // The keypad button of a digit.
    QPushButton* digitButton(char digit) const;
    // Plays a script of user steps: N clicks "New PIN", S clicks Button12, a dot lets 2.5 s
    // pass, any other character is typed.
    void perform(const char* actions);
    // Hides and shows the main window, which repaints it.
    void repaint();
    std::int64_t nowMs() const { return clock.service().nowUs() / 1000; }
    void advanceTo(std::int64_t ms);
    // Runs the program's event loop until Exit or a close; the destroy handler then runs.
    void runUntilClosed(const std::function<void()>& closeAction);

    QTemporaryDir dataHome;
    std::filesystem::path profileFile;  // given to the windows; empty: the default
    VirtualClock clock;
    ScriptedDialogs dialogs;
    FixedNumLock numLock;
    std::unique_ptr<ProgramWindows> windows;
    TForm1* form1 = nullptr;
    TForm2* form2 = nullptr;
    TForm3* form3 = nullptr;
};

void settle();
