#include <QString>
#include <exception>

#include "Application.h"
#include "NumLock.h"
#include "SteadyClock.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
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
        TForm1 form1(FormServices{clock.service(), dialogs, numLock});
        TForm2 form2;
        TForm3 form3;
        form1.setResultWindow(&form2);
        form1.setSplashWindow(&form3);
        form3.showCentred();
        app.runMainWindow([&form1] { form1.CloseAll(); });
        app.setTimerService(nullptr);
    } catch (const std::exception& error) {
        app.reportException(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        app.reportException(QStringLiteral("An unknown error occurred."));
    }
    return 0;
}
