// In a Wayland session without QT_QPA_PLATFORM the program runs on the session's X server,
// as it must for its key timestamps and Num Lock, without Qt's warning that its Wayland
// plugin is missing. Run inside a private X display (tests/e2e/desktop-session.sh).
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <memory>

// Last: its macros (None, Bool, Status) clash with names in the headers above.
#include <X11/Xlib.h>

namespace {

// Whether some top-level window of the display is shown.
bool aWindowIsShown(Display* display) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
        return false;
    }
    bool shown = false;
    for (unsigned i = 0; i < count && !shown; ++i) {
        XWindowAttributes attributes;
        shown = XGetWindowAttributes(display, children[i], &attributes) != 0 &&
                attributes.map_state == IsViewable;
    }
    XFree(children);
    return shown;
}

TEST(WaylandSession, RunsOnItsXServerWithoutAWaylandWarning) {
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    ASSERT_NE(display, nullptr) << "run this test inside an X display";
    ASSERT_FALSE(aWindowIsShown(display.get())) << "the display is not a fresh one";

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QT_QPA_PLATFORM");
    environment.insert("XDG_SESSION_TYPE", "wayland");
    environment.insert("WAYLAND_DISPLAY", "wayland-0");
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(TALLOWEN_PROGRAM, {"--profile", home.filePath("Profile.bin")});
    ASSERT_TRUE(program.waitForStarted());

    // Qt's messages of the start are passed on once the display is open, before any window.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool shown = false;
    while (!shown && program.state() == QProcess::Running &&
           std::chrono::steady_clock::now() < deadline) {
        QThread::msleep(50);
        shown = aWindowIsShown(display.get());
    }
    program.kill();
    program.waitForFinished();
    const QByteArray err = program.readAllStandardError();
    EXPECT_TRUE(shown) << "no window on the X display\n" << err.toStdString();
    EXPECT_FALSE(err.contains("wayland")) << err.toStdString();
}

}  // namespace
