#include <QString>
#include <exception>

#include "Application.h"
#include "NumLock.h"
#include "ProgramWindows.h"
#include "SteadyClock.h"
#include "UserDialogs.h"

int main(int argc, char** argv) {
    Application app(argc, argv);
    Application::setApplicationName("Tallowen");
    Application::setDesktopFileName("org.tallowen.Tallowen");
    // The clock outlives the try block: an exception's message box still runs events, and
    // input events reach the clock's timer service.
    SteadyClock clock;
    app.setTimerService(&clock.service());
    try {
        MessageBoxDialogs dialogs;
        X11NumLock numLock;
        ProgramWindows windows(FormServices{clock.service(), dialogs, numLock});
        app.runMainWindow([&windows] { windows.Form1.CloseAll(); });
    } catch (const std::exception& error) {
        app.reportException(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        app.reportException(QStringLiteral("An unknown error occurred."));
    }
    app.setTimerService(nullptr);
    return 0;
}
