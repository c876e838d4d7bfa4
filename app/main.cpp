#include <QString>
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>

#include "Application.h"
#include "ClassicFonts.h"
#include "CommandLine.h"
#include "DisplayOpening.h"
#include "EntryRecorder.h"
#include "FontConfigWarmUp.h"
#include "FontDatabaseWarmUp.h"
#include "NumLock.h"
#include "ProgramWindows.h"
#include "SteadyClock.h"
#include "UserDialogs.h"

int main(int argc, char** argv) {
    // A file-size limit (ulimit -f) that a save or a recorded row would pass makes that write
    // fail with EFBIG, which the user is told, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    Application::setApplicationVersion(TALLOWEN_VERSION);
    int exitStatus = 0;
    const std::optional<ProgramOptions> options = readCommandLine(argc, argv, exitStatus);
    if (!options) {
        return exitStatus;
    }
    // A file that cannot take the rows is refused before any window opens. One that does
    // not exist yet is made only once the display is open, so that a program that cannot
    // start leaves nothing behind.
    std::unique_ptr<EntryRecorder> recorder;
    const auto openRecorder = [&](EntryRecorder::IfMissing ifMissing) {
        std::string refusal;
        recorder = EntryRecorder::open(options->recordFile, options->subject, refusal, ifMissing,
                                       options->verifier.has_value());
        if (!refusal.empty()) {
            std::fprintf(stderr, "tallowen: %s\n", refusal.c_str());
        }
        return refusal.empty();
    };
    const bool recording = !options->recordFile.empty();
    if (recording && !openRecorder(EntryRecorder::IfMissing::wait)) {
        return 2;
    }

    // The font configuration is read while the application object connects to the display
    // (and only once the command line is accepted: a refused one leaves nothing to free).
    FontConfigWarmUp fontConfig;
    std::optional<DisplayOpening> opening(std::in_place);
    Application app(argc, argv);
    opening.reset();
    if (recording && !recorder && !openRecorder(EntryRecorder::IfMissing::create)) {
        return 2;
    }
    // Qt's font database is read while the main window is built, up to its first text.
    FontDatabaseWarmUp fontDatabase;
    Application::setApplicationName("Tallowen");
    Application::setDesktopFileName("org.tallowen.Tallowen");
    fontConfig.wait();
    // The windows' face as the default too: a line edit lays its text out once in the
    // default font before it takes its own, which would load a face no window draws with.
    Application::setFont(classicFont(QStringLiteral("MS Sans Serif"), 11));
    // The clock outlives the try block: an exception's message box still runs events, and
    // input events reach the clock's timer service.
    SteadyClock clock;
    app.setTimerService(&clock.service());
    try {
        MessageBoxDialogs dialogs;
        X11NumLock numLock;
        ProgramWindows windows(FormServices{clock.service(), dialogs, numLock, options->profileFile,
                                            options->verifier});
        windows.Form1.recordEntriesTo(recorder.get());
        // Key releases are heard only for what uses the holds: without --record and
        // --verifier every event is handled as it always was.
        std::optional<StrokeListening> strokes;
        if (recording || options->verifier) {
            strokes.emplace(app, windows.Form1.strokeListener());
        }
        app.runMainWindow([&windows] { windows.Form1.CloseAll(); });
    } catch (const std::exception& error) {
        app.reportException(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        app.reportException(QStringLiteral("An unknown error occurred."));
    }
    app.setTimerService(nullptr);
    return 0;
}
