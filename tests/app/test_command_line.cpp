#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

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
    // An empty name would quietly mean no file at all.
    {"RecordToAnEmptyName",
     {"--record", ""},
     2,
     "",
     "tallowen: Empty file name after '--record'.\n" + kTryHelp},
    {"RecordToAnEmptyNameAfterAnEqualsSign",
     {"--record=", "--subject", "ann"},
     2,
     "",
     "tallowen: Empty file name after '--record'.\n" + kTryHelp},
    {"ProfileInAnEmptyName",
     {"--profile", ""},
     2,
     "",
     "tallowen: Empty file name after '--profile'.\n" + kTryHelp},
    {"SubjectWithoutRecord",
     {"--subject", "ann"},
     2,
     "",
     "tallowen: '--subject' names the subject of recorded entries: it needs '--record'.\n" +
         kTryHelp},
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

TEST_F(RecordFile, ASubjectThatBreaksTheRuleForNamesIsRefusedBeforeTheFileIsMade) {
    const QString file = path("mine.csv");
    for (const char* subject : {" ", "bob ", ""}) {
        const ProgramRun run = runWithoutDisplay({"--record", file, "--subject", subject});
        EXPECT_EQ(run.exitStatus, 2) << subject;
        EXPECT_TRUE(run.err.startsWith(QByteArray("tallowen: the subject name \"") + subject +
                                       "\" cannot be recorded: "))
            << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(file));
    }
}

// The name's own bytes meet the rule, not Qt's decoding of them, which would turn the Latin-1
// byte into U+FFFD and record a name that was never typed.
TEST_F(RecordFile, ASubjectThatIsNotUtf8IsRefused) {
    const QString file = path("mine.csv");
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "no-such-platform");
    program.setProcessEnvironment(environment);
    program.start("/bin/sh",
                  {"-c", "exec \"$0\" --record \"$1\" --subject \"$(printf 'J\\370rgen')\"",
                   TALLOWEN_PROGRAM, file});
    ASSERT_TRUE(program.waitForFinished(30'000));
    EXPECT_EQ(program.exitCode(), 2);
    EXPECT_EQ(program.readAllStandardError(),
              "tallowen: the subject name \"J\xf8rgen\" cannot be recorded: subject name is not "
              "valid UTF-8 (at byte 2)\n");
    EXPECT_FALSE(QFile::exists(file));
}

// `flock mine.csv sleep 20 & tallowen --record mine.csv`: the program gives up after its
// patience with the reason, instead of waiting with no window and no message.
TEST_F(RecordFile, AFileThatAnotherProgramKeepsLockedIsRefused) {
    const QString file = path("mine.csv");
    const int held =
        ::open(QFile::encodeName(file).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const ProgramRun run = runWithoutDisplay({"--record", file});
    ::close(held);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.err, "tallowen: " + QFile::encodeName(file) +
                           ": another program has held the file's lock for more than 2 s\n");
    EXPECT_EQ(contentOf(file), "");
}

// A program that cannot start (here, with no display) leaves no file behind: the file is made
// only once the display is open.
TEST_F(RecordFile, IsNotMadeByAProgramThatCannotStart) {
    const QString file = path("mine.csv");
    const ProgramRun run = runWithoutDisplay({"--record", file});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_TRUE(run.err.startsWith("tallowen: cannot open a display: ")) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(file));
}

// Under a file-size limit (ulimit -f) the header's write to an empty file fails with EFBIG,
// which is told: SIGXFSZ, whose default ends the process, is ignored.
TEST_F(RecordFile, AFileSizeLimitIsToldAndDoesNotEndTheProgram) {
    const QString file = path("mine.csv");
    QFile empty(file);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    QProcess program;
    program.setChildProcessModifier([] {
        ::signal(SIGXFSZ, SIG_DFL);
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &none);
    });
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "no-such-platform");
    program.setProcessEnvironment(environment);
    program.start(TALLOWEN_PROGRAM, {"--record", file});
    ASSERT_TRUE(program.waitForFinished(30'000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "ended by a signal";
    EXPECT_EQ(program.exitCode(), 2);
    EXPECT_EQ(program.readAllStandardError(),
              "tallowen: " + QFile::encodeName(file) + ": File too large\n");
    EXPECT_EQ(contentOf(file), "");
}

TEST_F(RecordFile, IsMadeWithItsHeaderAtStartWhileTheProgramRuns) {
    const QString file = path("mine.csv");
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_DATA_HOME", path("data"));
    environment.insert("XDG_RUNTIME_DIR", folder.path());
    program.setProcessEnvironment(environment);
    program.start(TALLOWEN_PROGRAM, {"--record", file, "--subject", "ann"});
    ASSERT_TRUE(program.waitForStarted());
    // The file exists from its open(O_CREAT) on, and its header is written only after, under
    // its lock and with an fsync: the wait is for the whole header, not for the file, which
    // a loaded machine showed empty now and then.
    const QByteArray header =
        "subject,session,entry,latency1,latency2,latency3,latency4,latency5,latency6,latency7,"
        "kind,style_level,numeric_level,hold1,hold2,hold3,hold4,hold5,hold6,hold7,hold8\n";
    QElapsedTimer waited;
    waited.start();
    while (contentOf(file) != header && program.state() == QProcess::Running &&
           waited.elapsed() < 30'000) {
        program.waitForFinished(20);
    }
    EXPECT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
    program.kill();
    program.waitForFinished();
    EXPECT_EQ(contentOf(file), header);
}

}  // namespace
