// The program started without a display it can reach: one line naming the display tried,
// and exit status 2, never Qt's abort.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <map>
#include <string>

namespace {

struct DisplayCase {
    const char* name;
    std::map<QString, QString> environment;  // set on top of a display-free environment
    QByteArray err;
};

void PrintTo(const DisplayCase& c, std::ostream* out) {
    *out << c.name;
}

class WithoutADisplay : public testing::TestWithParam<DisplayCase> {};

TEST_P(WithoutADisplay, SaysWhichDisplayItTriedAndExitsWith2) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"}) {
        environment.remove(name);
    }
    for (const auto& [name, value] : GetParam().environment) {
        environment.insert(name, value);
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(TALLOWEN_PROGRAM, {});
    ASSERT_TRUE(program.waitForFinished(30'000));
    const QByteArray err = program.readAllStandardError();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(program.exitCode(), 2);
    EXPECT_EQ(err, GetParam().err);
    EXPECT_EQ(program.readAllStandardOutput(), "");
}

const QByteArray kCannotOpen = "tallowen: cannot open a display: ";

const DisplayCase kDisplayCases[] = {
    {"NoneNamed", {}, kCannotOpen + "no X display is named (DISPLAY is not set)\n"},
    {"X11AskedForButNoneNamed",
     {{"QT_QPA_PLATFORM", "xcb"}},
     kCannotOpen + "no X display is named (DISPLAY is not set)\n"},
    {"AnXDisplayThatIsNotThere",
     {{"DISPLAY", ":4242"}},
     kCannotOpen + "the X display ':4242' (DISPLAY) cannot be reached\n"},
    {"APlatformThatIsNotInstalled",
     {{"QT_QPA_PLATFORM", "no-such-platform"}},
     kCannotOpen + "the platform 'no-such-platform' (QT_QPA_PLATFORM) cannot be started\n"},
};

INSTANTIATE_TEST_SUITE_P(Display, WithoutADisplay, testing::ValuesIn(kDisplayCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
