#include <QAbstractSlider>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <filesystem>
#include <string>

#include "Application.h"
#include "DeltaDebugging.h"
#include "MainWindowFixture.h"
#include "SoakEvents.h"
#include "UserDialogs.h"
#include "VirtualClock.h"
#include "WindowInvariants.h"

namespace {

std::uint64_t fromEnvironment(const char* name, std::uint64_t fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::strtoull(value, nullptr, 10) : fallback;
}

Application& app() {
    return *static_cast<Application*>(QCoreApplication::instance());
}

// What a profile file holds, decoded from its bytes here rather than by the engine's load,
// which the checks would otherwise take on trust: the enrolled byte first, the two levels
// little-endian at 92 and 96. A short file ends in zeros, as a fresh record does.
struct FileProfile {
    std::uint8_t pinSet;
    std::int32_t styleLevel;
    std::int32_t numericLevel;
};

FileProfile decodeBytes(std::vector<std::uint8_t> bytes) {
    bytes.resize(100, 0);
    const auto littleEndian = [&bytes](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = 4; i-- > 0;) {
            value = value << 8 | bytes[at + i];
        }
        return static_cast<std::int32_t>(value);
    };
    return {bytes[0], littleEndian(92), littleEndian(96)};
}

bool holds(const MainClassData& profile, const FileProfile& file) {
    return profile.isPinSet() == file.pinSet && profile.getStyleLevel() == file.styleLevel &&
           profile.getNumericLevel() == file.numericLevel;
}

// The first two words of a finding name its kind, whatever the values in it.
std::string kindOf(const std::string& finding) {
    const std::size_t first = finding.find(' ');
    return finding.substr(0, first == std::string::npos ? first : finding.find(' ', first + 1));
}

// Questions answered from the script once virtual time has run on for a while: the timers
// tick while a modal question is open, as they do in its nested event loop.
class PatientDialogs : public UserDialogs {
  public:
    struct Answer {
        bool yes;
        std::int64_t openUs;
    };

    explicit PatientDialogs(VirtualClock& clock) : clock(clock) {}

    bool askYesNo(QWidget*, const QString&, const QString&) override {
        if (answers.empty()) {
            return false;  // an unscripted question is answered No at once
        }
        const Answer answer = answers.front();
        answers.pop_front();
        clock.advanceUs(answer.openUs);
        return answer.yes;
    }
    void warn(QWidget*, const QString&, const QString& text) override { warnings << text; }

    std::deque<Answer> answers;
    QStringList warnings;

  private:
    VirtualClock& clock;
};

struct Failure {
    std::size_t index;  // of the event after which it showed
    std::string what;
};

// What a run reached, to show that it went through the states that matter.
struct Tally {
    int enrolments = 0;
    int reports = 0;
    int saves = 0;
    int relaunches = 0;
};

class SoakTest : public MainWindowFixture {
  protected:
    void TearDown() override {
        app().setExceptionReporter({});
        MainWindowFixture::TearDown();
    }

    // Plays the scenario on a fresh program and checks the invariants after every event.
    std::optional<Failure> play(const SoakScenario& scenario, Tally& tally) {
        freshStart(scenario.profile);
        for (std::size_t i = 0; i < scenario.events.size(); ++i) {
            const bool enrolled = form1->profileData().isPinSet() != 0;
            const bool reportShown = form2->isVisible();
            std::optional<std::string> broken;
            try {
                broken = perform(scenario.events[i], tally);
            } catch (const std::exception& error) {
                broken = std::string("exception escaped: ") + error.what();
            } catch (...) {
                broken = "exception escaped";
            }
            if (!broken && !exceptions.isEmpty()) {
                broken = "exception reported: " + exceptions.front().toStdString();
            }
            if (!broken) {
                broken = brokenInvariant(*form1, *form2);
            }
            if (broken) {
                return Failure{i, *broken};
            }
            const SoakEvent::Kind kind = scenario.events[i].kind;
            if (kind != SoakEvent::Kind::Relaunch) {
                tally.enrolments += !enrolled && form1->profileData().isPinSet() != 0 ? 1 : 0;
                tally.reports += !reportShown && form2->isVisible() ? 1 : 0;
            }
        }
        return std::nullopt;
    }

    void freshStart(const std::optional<std::vector<std::uint8_t>>& profile) {
        closeWindows();
        std::filesystem::remove_all(profilePath().parent_path().parent_path());
        if (profile) {
            writeProfile(*profile);
        }
        numLock.on = true;
        questions.answers.clear();
        questions.warnings.clear();
        exceptions.clear();
        QApplication::clipboard()->clear();
        // Every run starts on a whole second, so that the timer periods fall alike.
        clock.advanceUs(1'000'000 - clock.service().nowUs() % 1'000'000);
        app().setExceptionReporter([this](const QString& message) { exceptions << message; });
        launch();
    }

    // The three windows as the program creates them, asking their questions through the
    // patient dialogs.
    void launch() {
        create(questions);
        settle();
    }

    void closeWindows() { windows.reset(); }

    std::optional<std::string> perform(const SoakEvent& event, Tally& tally) {
        using Kind = SoakEvent::Kind;
        QSlider* slider = event.slider == 0 ? form1->TrackBar1 : form1->TrackBar2;
        switch (event.kind) {
            case Kind::Type:
                sendKey(keyOf(event.text.at(0)), Qt::NoModifier, event.text);
                break;
            case Kind::Click:
                press(keypadKey(static_cast<int>(event.number)));
                break;
            case Kind::Paste:
                QApplication::clipboard()->setText(event.text);
                sendKey(Qt::Key_V, Qt::ControlModifier, QString());
                break;
            case Kind::Compose:
                compose(event.text);
                break;
            case Kind::NewPin:
                press(form1->Button11);
                break;
            case Kind::Button12:
                press(form1->Button12);
                break;
            case Kind::StatusClick:
                press(form1->Edit5);
                break;
            case Kind::ResultOk:
                if (form2->isVisible()) {
                    press(form2->Button1);
                }
                break;
            case Kind::SliderTo:
                slider->setValue(static_cast<int>(event.number));
                break;
            case Kind::SliderStep:
                slider->triggerAction(static_cast<QAbstractSlider::SliderAction>(event.number));
                break;
            case Kind::Repaint:
                repaint();
                break;
            case Kind::Settle:
                QCoreApplication::processEvents();
                break;
            case Kind::NumLock:
                numLock.on = event.number != 0;
                break;
            case Kind::Answer:
                questions.answers = {{event.number != 0, event.openUs}};
                break;
            case Kind::Save:
                tally.saves += event.number != 0 ? 1 : 0;
                return saveQuestion({event.number != 0, event.openUs});
            case Kind::Relaunch:
                ++tally.relaunches;
                return relaunch();
            case Kind::Advance:
                clock.advanceUs(event.number);
                break;
        }
        return std::nullopt;
    }

    static int keyOf(QChar ch) {
        if (ch.unicode() >= 0x20 && ch.unicode() < 0x7f) {
            return ch.toUpper().unicode();  // Qt's key codes are the upper-case characters
        }
        return Qt::Key_unknown;
    }

    QPushButton* keypadKey(int digit) const {
        QPushButton* const keys[] = {
            form1->Button10, form1->Button1, form1->Button2, form1->Button3, form1->Button4,
            form1->Button5,  form1->Button6, form1->Button7, form1->Button8, form1->Button9};
        return keys[digit];
    }

    // Input events carry the virtual present as their timestamp, as real ones would.
    unsigned long now() const { return VirtualClock::eventTimestampAt(nowMs()); }

    void sendKey(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
        QWidget* target = QApplication::focusWidget();
        if (target == nullptr) {
            return;  // no window is active: the key goes nowhere
        }
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key, modifiers, text);
            event.setTimestamp(now());
            QApplication::sendEvent(target, &event);
        }
    }

    void compose(const QString& text) {
        QWidget* target = QApplication::focusWidget();
        if (target == nullptr) {
            return;
        }
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(target, &event);
    }

    void press(QWidget* control) { clickAt(nowMs(), control); }

    // The destroy handler's question, asked mid-run: Yes must write exactly the record that
    // the window holds, No must leave the file as it was.
    std::optional<std::string> saveQuestion(PatientDialogs::Answer answer) {
        const std::vector<std::uint8_t> before = readProfile();
        const qsizetype warnings = questions.warnings.size();
        questions.answers.push_front(answer);
        form1->CloseAll();
        if (questions.warnings.size() != warnings) {
            return "save warned: " + questions.warnings.back().toStdString();
        }
        const std::vector<std::uint8_t> after = readProfile();
        if (!answer.yes) {
            return after == before ? std::nullopt
                                   : std::optional<std::string>("save answered No wrote");
        }
        if (after.size() != 100 || !holds(form1->profileData(), decodeBytes(after))) {
            return "saved record differs from the window's profile";
        }
        return std::nullopt;
    }

    // The program starts again on what the file holds: nothing saved may be lost.
    std::optional<std::string> relaunch() {
        closeWindows();
        // With no file the window starts on the defaults 7 and 10.
        const FileProfile expected = std::filesystem::is_regular_file(profilePath())
                                         ? decodeBytes(readProfile())
                                         : FileProfile{0, 7, 10};
        launch();
        if (!holds(form1->profileData(), expected)) {
            return "relaunched window lost the saved profile";
        }
        return std::nullopt;
    }

    PatientDialogs questions{clock};
    QStringList exceptions;
};

TEST_F(SoakTest, EveryInvariantHoldsAfterEveryEvent) {
    const std::uint64_t seed = fromEnvironment("TALLOWEN_SOAK_SEED", 1);
    const std::size_t count = fromEnvironment("TALLOWEN_SOAK_EVENTS", 100'000);
    const SoakScenario scenario = generateSoak(seed, count);

    Tally tally;
    const auto started = std::chrono::steady_clock::now();
    const std::optional<Failure> failure = play(scenario, tally);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;

    if (failure) {
        const std::string kind = kindOf(failure->what);
        const std::function<bool(const std::vector<SoakEvent>&)> stillFails =
            [&](const std::vector<SoakEvent>& events) {
                Tally ignored;
                const std::optional<Failure> again = play({scenario.profile, events}, ignored);
                return again && kindOf(again->what) == kind;
            };
        const std::vector<SoakEvent> shortest =
            shrinkFailing(std::vector<SoakEvent>(scenario.events.begin(),
                                                 scenario.events.begin() + failure->index + 1),
                          stillFails, 400);
        std::string listing;
        for (std::size_t i = 0; i < shortest.size(); ++i) {
            listing += "  " + std::to_string(i + 1) + ". " + describe(shortest[i]) + "\n";
        }
        FAIL() << "seed " << seed << " (TALLOWEN_SOAK_SEED): " << failure->what << " after event "
               << failure->index + 1 << " of " << count << ".\nShortest failing run found, from "
               << describeProfile(scenario.profile) << ":\n"
               << listing;
    }
    std::printf(
        "seed %llu: %zu events in %.1f s (%.0f events/s); %d enrolments, %d reports, "
        "%d saves, %d relaunches\n",
        static_cast<unsigned long long>(seed), count, took.count(),
        static_cast<double>(count) / took.count(), tally.enrolments, tally.reports, tally.saves,
        tally.relaunches);
    // A run that never enrols, reports or saves has not exercised the program.
    EXPECT_GT(tally.enrolments, 0);
    EXPECT_GT(tally.reports, 0);
    EXPECT_GT(tally.saves, 0);
}

}  // namespace
