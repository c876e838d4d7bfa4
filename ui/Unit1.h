#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <filesystem>

#include "ClassicTimer.h"
#include "EntryRecording.h"
#include "FormServices.h"
#include "MainClassData.h"
#include "UndoFreeLineEdit.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class TForm2;
class TForm3;

// The main keypad window: the status line, the keypad and keyboard entries of a new PIN
// and of a test, the timed status changes, and the two error-level sliders.
class TForm1 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm1(FormServices services, QWidget* owner = nullptr);

    // The Result and splash windows are created after this one.
    void setResultWindow(TForm2* form) { Form2 = form; }
    void setSplashWindow(TForm3* form) { Form3 = form; }
    // Records every entry that closes with its digits accepted; none by default.
    void recordEntriesTo(EntryRecorder* recorder) { recording.setRecorder(recorder); }
    // Hands on each entry that is recorded (or would be), with its keys' strokes where they
    // were all seen, once they are settled: at most a second after the entry closed.
    void handOnEntriesTo(EntryRecording::EntryListener listener) {
        recording.setEntryListener(std::move(listener));
    }
    // What hears the key and button strokes, to tie them to the digits they give.
    StrokeListener& strokeListener() { return recording; }

    static QString statusText(int selector);
    const MainClassData& profileData() const { return profile; }

    QLabel* Label1;
    QLabel* Label2;
    QSlider* TrackBar1;
    QSlider* TrackBar2;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QFrame* Panel1;
    QFrame* Panel3;
    QLineEdit* Edit5;
    QFrame* Panel4;
    QFrame* Panel5;
    QFrame* Panel6;
    QFrame* Panel7;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button5;
    QPushButton* Button6;
    QPushButton* Button7;
    QPushButton* Button8;
    QPushButton* Button9;
    QPushButton* Button10;
    QPushButton* Button11;
    QPushButton* Button12;
    QPushButton* Button13;
    UndoFreeLineEdit* Edit7;
    ClassicTimer Timer1;
    ClassicTimer Timer2;

    void StartStorage();
    void StartTesting();
    void Clicked1(QObject* sender);
    void ResetInput1();
    void ReadInput();
    void AddToClock();
    void ChangeDataBar(QObject* sender);
    void StateMessages();
    void SetInputFocus();
    void StaticSize();
    // The destroy handler: asks whether to save the profile. The program runs it once,
    // after the event loop has ended.
    void CloseAll();
    void QuitProgram();

    void applyStyleLevel(std::int32_t level);
    void applyNumericLevel(std::int32_t level);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    enum class Entry { Set, Verify, Test };
    struct EntryFields {
        std::uint8_t& open;
        std::int32_t& count;
        char (&echo)[8];
        int prefix;
        EntryKind kind;
    };

    void buildComponents();
    void buildKeypad();
    void setFieldFaces();
    EntryFields fieldsOf(Entry entry);
    void takeDigit(Entry entry, char digit);
    void captureDigit(Entry entry, char digit);
    void closeEntry(Entry entry);
    void abandonEntry(Entry entry);
    void openSetEntry();
    bool numLockOn() const;
    bool numLockAccepted();
    void showStatus(int selector);
    void applyLevel(std::int32_t& windowLevel, QSlider* slider, QLineEdit* readOut,
                    void (MainClassData::*store)(std::int32_t), std::int32_t level);

    FormServices services;
    TForm2* Form2 = nullptr;
    TForm3* Form3 = nullptr;
    bool splashEnded = false;
    EntryRecording recording;

    MainClassData profile;
    std::filesystem::path profilePath;
    std::int32_t styleLevel = 0;
    std::int32_t numericLevel = 0;
    std::uint8_t pinEnrolled = 0;
    std::uint8_t settingPin = 0;
    std::uint8_t verifyingPin = 0;
    std::uint8_t testing = 0;
    std::int32_t setCount = 0;
    std::int32_t verifyCount = 0;
    std::int32_t testCount = 0;
    char setEcho[8] = {};
    char verifyEcho[8] = {};
    char testEcho[8] = {};
    std::int32_t pendingState = 0;
};
