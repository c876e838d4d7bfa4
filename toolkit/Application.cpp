#include "Application.h"

#include <QCloseEvent>
#include <QInputEvent>
#include <QMessageBox>
#include <exception>

#include "TimerService.h"

namespace {

// Input whose moment matters to the keystroke timing: a key press types a character, a
// mouse release completes a click.
bool isTimedInput(const QEvent* event) {
    return event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonRelease;
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        if (timers_ != nullptr && isTimedInput(event)) {
            timers_->catchUpToInput(static_cast<QInputEvent*>(event)->timestamp());
        }
        return QApplication::notify(receiver, event);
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
