#pragma once

#include <QApplication>
#include <QString>
#include <functional>
#include <utility>

class StrokeListener;
class TimerService;

// The program's application object. An exception escaping any event handler is shown in a
// message box and the event loop goes on. Key presses and mouse releases are delivered at
// their own timestamps on the timer service, when one is attached; a stroke listener, when
// one is attached too, hears every key and mouse button stroke around its handling.
class Application : public QApplication {
  public:
    using ExceptionReporter = std::function<void(const QString& message)>;

    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
    void setTimerService(TimerService* service) { timers_ = service; }
    void setStrokeListener(StrokeListener* listener) { strokes_ = listener; }
    // Replaces the message box, for tests.
    void setExceptionReporter(ExceptionReporter reporter) { reporter_ = std::move(reporter); }
    void reportException(const QString& message) const;

    // Runs the event loop; the main window's close and its destroy handler run once after it.
    int runMainWindow(const std::function<void()>& destroyMainWindow);

  private:
    TimerService* timers_ = nullptr;
    StrokeListener* strokes_ = nullptr;
    ExceptionReporter reporter_;
};

// Keeps a stroke listener attached to the application while it lives.
class StrokeListening {
  public:
    StrokeListening(Application& application, StrokeListener& listener)
        : application_(application) {
        application_.setStrokeListener(&listener);
    }
    ~StrokeListening() { application_.setStrokeListener(nullptr); }
    StrokeListening(const StrokeListening&) = delete;
    StrokeListening& operator=(const StrokeListening&) = delete;

  private:
    Application& application_;
};
