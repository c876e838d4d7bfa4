#include "Application.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QInputEvent>
#include <QMessageBox>
#include <exception>

#include "InputStrokes.h"
#include "StrokeListener.h"
#include "TimerService.h"

namespace {

// Input whose moment matters to the keystroke timing: a key press types a character, a
// mouse release completes a click.
bool isTimedInput(const QEvent* event) {
    return event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonRelease;
}

// No window of the program is active any more: keys go to another program.
bool losesTheKeyboard(const QEvent* event) {
    return event->type() == QEvent::ApplicationStateChange &&
           static_cast<const QApplicationStateChangeEvent*>(event)->applicationState() !=
               Qt::ApplicationActive;
}

// Tells the listener that a stroke's handling ends, also when its handler throws.
class StrokeHearing {
  public:
    StrokeHearing(StrokeListener* listener, const std::optional<InputStroke>& stroke)
        : listener_(stroke ? listener : nullptr) {
        if (listener_ != nullptr) {
            listener_->inputBegins(*stroke);
        }
    }
    ~StrokeHearing() {
        if (listener_ != nullptr) {
            listener_->inputEnds();
        }
    }
    StrokeHearing(const StrokeHearing&) = delete;
    StrokeHearing& operator=(const StrokeHearing&) = delete;

  private:
    StrokeListener* listener_;
};

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        if (timers_ != nullptr && isTimedInput(event)) {
            timers_->catchUpToInput(static_cast<QInputEvent*>(event)->timestamp());
        }
        if (strokes_ != nullptr && losesTheKeyboard(event)) {
            strokes_->keyboardLost();
        }
        const std::optional<InputStroke> stroke =
            strokes_ != nullptr && timers_ != nullptr
                ? inputStrokeOf(receiver, event, timers_->timeBase())
                : std::nullopt;
        bool handled = false;
        {
            const StrokeHearing hearing(strokes_, stroke);
            handled = QApplication::notify(receiver, event);
        }
        if (stroke && strokes_ != nullptr) {
            strokes_->inputHandled();
        }
        return handled;
    } catch (const std::exception& error) {
        reportException(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        reportException(QStringLiteral("An unknown error occurred."));
    }
    return true;
}

void Application::reportException(const QString& message) const {
    if (reporter_) {
        reporter_(message);
        return;
    }
    QMessageBox::critical(activeWindow(), applicationDisplayName(), message);
}

int Application::runMainWindow(const std::function<void()>& destroyMainWindow) {
    setQuitOnLastWindowClosed(false);
    const int code = exec();
    destroyMainWindow();
    return code;
}
