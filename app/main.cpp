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
    try {
        SteadyClock clock;
        MessageBoxDialogs dialogs;
        X11NumLock numLock;
        app.setTimerService(&clock.service());
        ProgramWindows windows(FormServices{clock.service(), dialogs, numLock});
        app.runMainWindow([&windows] { windows.Form1.CloseAll(); });
        app.setTimerService(nullptr);
    } catch (const std::exception& error) {
        app.reportException(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        app.reportException(QStringLiteral("An unknown error occurred."));
    }
    return 0;
}
