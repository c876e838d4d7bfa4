#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace {

struct ProgramRun {
    int exitStatus = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the program on a platform that does not exist and with no display: creating a GUI
// application or a window would abort it, so a clean exit shows that it ended before.
ProgramRun runWithoutDisplay(const QStringList& arguments) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("QT_QPA_PLATFORM", "no-such-platform");
    program.setProcessEnvironment(environment);
    program.start(TALLOWEN_PROGRAM, arguments);
    EXPECT_TRUE(program.waitForFinished(30'000));
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            program.readAllStandardOutput(), program.readAllStandardError()};
}

struct CommandLineCase {
    const char* name;
    QStringList arguments;
    int exitStatus;
    QByteArray out;  // the whole of stdout, or its start when it ends in "..."
    QByteArray err;
};

void PrintTo(const CommandLineCase& c, std::ostream* out) {
    *out << c.name;
}

class EndsBeforeAnyWindow : public testing::TestWithParam<CommandLineCase> {};

TEST_P(EndsBeforeAnyWindow, WithItsOutputAndStatus) {
    const CommandLineCase& c = GetParam();
    const ProgramRun run = runWithoutDisplay(c.arguments);
    EXPECT_EQ(run.exitStatus, c.exitStatus) << run.err.toStdString();
    if (c.out.endsWith("...")) {
        EXPECT_TRUE(run.out.startsWith(c.out.chopped(3))) << run.out.toStdString();
    } else {
        EXPECT_EQ(run.out, c.out);
    }
    EXPECT_EQ(run.err, c.err);
}

const QByteArray kTryHelp = "Try 'tallowen --help' for more information.\n";

const CommandLineCase kCommandLineCases[] = {
    {"Version", {"--version"}, 0, "tallowen " TALLOWEN_VERSION "\n", ""},
    {"ShortVersion", {"-v"}, 0, "tallowen " TALLOWEN_VERSION "\n", ""},
    {"Help", {"--help"}, 0, "Usage: " TALLOWEN_PROGRAM " [options]\nA PIN keypad...", ""},
    {"HelpBeforeAnUnknownOption",
     {"--help", "--frobnicate"},
     2,
     "",
     "tallowen: Unknown option 'frobnicate'.\n" + kTryHelp},
    {"UnknownOption",
     {"--frobnicate"},
     2,
     "",
     "tallowen: Unknown option 'frobnicate'.\n" + kTryHelp},
    {"UnknownShortOption", {"-x"}, 2, "", "tallowen: Unknown option 'x'.\n" + kTryHelp},
    {"RecordWithoutItsFile",
     {"--record"},
     2,
     "",
     "tallowen: Missing value after '--record'.\n" + kTryHelp},
    {"SubjectWithoutItsName",
     {"--record", "mine.csv", "--subject"},
     2,
     "",
     "tallowen: Missing value after '--subject'.\n" + kTryHelp},
    {"ProfileWithoutItsFile",
     {"--profile"},
     2,
     "",
     "tallowen: Missing value after '--profile'.\n" + kTryHelp},
    {"StrayArgument",
     {"mine.csv"},
     2,
     "",
     "tallowen: Unexpected argument 'mine.csv'.\n" + kTryHelp},
};

INSTANTIATE_TEST_SUITE_P(CommandLine, EndsBeforeAnyWindow, testing::ValuesIn(kCommandLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, HelpNamesEveryOption) {
    const ProgramRun run = runWithoutDisplay({"-h"});
    ASSERT_EQ(run.exitStatus, 0);
    for (const char* option :
         {"--help", "--version", "--record <FILE>", "--subject <NAME>", "--profile <FILE>"}) {
        EXPECT_TRUE(run.out.contains(option)) << option;
    }
    EXPECT_FALSE(run.out.contains("--help-all")) << "no display options are taken";
}

class RecordFile : public testing::Test {
  protected:
    QString path(const char* name) const { return QDir(folder.path()).filePath(name); }
    static QByteArray contentOf(const QString& file) {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<none>");
    }
    QTemporaryDir folder;
};

TEST_F(RecordFile, AForeignFileIsRefusedAndLeftAlone) {
    const QString file = path("other.csv");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("subject,sessionIndex,rep,H.period\ns002,1,1,0.1\n");
    out.close();

    const ProgramRun run = runWithoutDisplay({"--record", file});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_TRUE(run.err.startsWith("tallowen: " + QFile::encodeName(file) +
                                   ": its first line is not the header"))
        << run.err.toStdString();
    EXPECT_EQ(contentOf(file), "subject,sessionIndex,rep,H.period\ns002,1,1,0.1\n");
}

TEST_F(RecordFile, ASubjectThatDoesNotFitIsRefusedBeforeTheFileIsMade) {
    const QString file = path("mine.csv");
    const ProgramRun run = runWithoutDisplay({"--record", file, "--subject", "lee,ann"});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.err,
              "tallowen: the subject name \"lee,ann\" cannot be recorded: it must not be "
              "empty or hold commas, quotes or control characters\n");
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(RecordFile, IsReadyWithItsHeaderWhenTheWindowsOpen) {
    const QString file = path("mine.csv");
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_DATA_HOME", path("data"));
    environment.insert("XDG_RUNTIME_DIR", folder.path());
    program.setProcessEnvironment(environment);
    program.start(TALLOWEN_PROGRAM, {"--record", file, "--subject", "ann"});
    ASSERT_TRUE(program.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(file) && program.state() == QProcess::Running &&
           waited.elapsed() < 30'000) {
        program.waitForFinished(20);
    }
    EXPECT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
    program.kill();
    program.waitForFinished();
    EXPECT_EQ(contentOf(file),
              "subject,session,entry,latency1,latency2,latency3,latency4,latency5,latency6,"
              "latency7,kind\n");
}

}  // namespace
