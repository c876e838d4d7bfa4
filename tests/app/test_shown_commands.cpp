// Every command that the README, the evaluation guide and the manual pages show runs as
// written, on the shipped data, so that a renamed option or file breaks this test and not a
// reader's first try.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const QString kSource = QStringLiteral(TALLOWEN_SOURCE_DIR);

struct ShownCommand {
    int line;
    QString text;
};

QStringList linesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split('\n');
}

// Commands are a page's indented code blocks; fenced blocks hold output or file layouts. A
// line that ends in a backslash goes on in the next.
std::vector<ShownCommand> commandsOfMarkdown(const QStringList& lines) {
    std::vector<ShownCommand> commands;
    bool fenced = false;
    bool inBlock = false;
    bool continued = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.startsWith("```")) {
            fenced = !fenced;
            continue;
        }
        const bool indented = line.startsWith("    ");
        if (fenced || (!indented && !line.trimmed().isEmpty())) {
            inBlock = false;
            continued = false;
            continue;
        }
        if (line.trimmed().isEmpty()) {
            continue;
        }
        const bool afterBlank = i == 0 || lines[i - 1].trimmed().isEmpty();
        if (!inBlock && !afterBlank) {
            continue;  // a paragraph's wrapped line, not code
        }
        inBlock = true;
        QString text = line.trimmed();
        const bool goesOn = text.endsWith('\\');
        text = goesOn ? text.chopped(1).trimmed() : text;
        if (continued) {
            commands.back().text += ' ' + text;
        } else {
            commands.push_back({i + 1, text});
        }
        continued = goesOn;
    }
    return commands;
}

// Commands are the example lines (.EX to .EE) of the page's EXAMPLES section, with the
// formatter's escapes for a hyphen, a font and a break point taken out.
std::vector<ShownCommand> commandsOfManualPage(const QStringList& lines) {
    std::vector<ShownCommand> commands;
    bool inExamples = false;
    bool inExample = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.startsWith(".SH")) {
            inExamples = line == ".SH EXAMPLES";
        } else if (line == ".EX") {
            inExample = inExamples;
        } else if (line == ".EE") {
            inExample = false;
        } else if (inExample && !line.trimmed().isEmpty()) {
            QString text = line;
            text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
            text.remove(QRegularExpression(R"(\\f[BIRP]|\\%)"));
            commands.push_back({i + 1, text.trimmed()});
        }
    }
    return commands;
}

// What is done with a command, known by its first words.
enum class Treatment {
    Run,            // run as written, on the shipped data and the stand-ins below
    WithoutWindow,  // the keypad: run without a display, which must be all it refuses
    NotRun,         // set-up, build and install commands: the reason says why
};

struct CommandRule {
    const char* start;
    Treatment treatment;
    const char* reason;
};

const CommandRule kRules[] = {
    {"tallowen-eval ", Treatment::Run, ""},
    {"tallowen ", Treatment::WithoutWindow,
     "the keypad's windows need a display and someone typing; without a display it must "
     "refuse only that, after accepting every option"},
    {"bash scripts/setup.sh ", Treatment::NotRun,
     "sets up the machine as root and runs the whole suite, this test among it"},
    {"cmake ", Treatment::NotRun, "builds or installs the program, as the suite's own build does"},
    {"cd build-release && cpack ", Treatment::NotRun,
     "builds the package, as the package test does"},
    {"sudo ", Treatment::NotRun, "installs into the system, as the package test does"},
};

const CommandRule* ruleFor(const QString& command) {
    for (const CommandRule& rule : kRules) {
        if (command.startsWith(QLatin1String(rule.start))) {
            return &rule;
        }
    }
    return nullptr;
}

// The folder the commands run in: the source tree's data as `data/`, and stand-ins for the
// files a reader brings. DSL-StrongPasswordData.csv is downloaded, never shipped: IIITBh, in
// the same layout and with sessions beyond the benchmark's four of training, stands in.
// my-entries.csv and their-entries.csv stand for two `tallowen --record` files; scores.csv for
// the --scores file of those two with --detectors keypad,manhattan, and their-scores.txt for
// another system's bob file of the same tests (manhattan's scores negated).
bool prepareFolder(const QDir& folder) {
    const QString standIns = kSource + "/tests/app/shown-commands/";
    if (!QFile::link(kSource + "/data", folder.filePath("data")) ||
        !QFile::link(kSource + "/data/IIITBh/IIITBh-Big.csv",
                     folder.filePath("DSL-StrongPasswordData.csv"))) {
        return false;
    }
    for (const char* name :
         {"my-entries.csv", "their-entries.csv", "scores.csv", "their-scores.txt"}) {
        if (!QFile::copy(standIns + name, folder.filePath(name))) {
            return false;
        }
    }
    return true;
}

// The words of a command, with the installed data set's folder read from the source tree.
QStringList argumentsOf(const QString& command) {
    QStringList words = command.split(' ', Qt::SkipEmptyParts);
    words.removeFirst();
    for (QString& word : words) {
        word.replace(QStringLiteral("/usr/share/tallowen/IIITBh/"), kSource + "/data/IIITBh/");
    }
    return words;
}

struct Ran {
    bool finished;
    int exitCode;
    QString out;
    QString err;
};

Ran run(const char* program, const QStringList& arguments, const QDir& folder,
        const QProcessEnvironment& environment) {
    QProcess process;
    process.setWorkingDirectory(folder.path());
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(300'000);
    return {finished && process.exitStatus() == QProcess::NormalExit, process.exitCode(),
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QProcessEnvironment withoutADisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"}) {
        environment.remove(name);
    }
    return environment;
}

struct PageCase {
    const char* name;
    const char* path;  // in the source tree
    bool manualPage;
};

void PrintTo(const PageCase& c, std::ostream* out) {
    *out << c.name;
}

class ShownCommands : public testing::TestWithParam<PageCase> {};

TEST_P(ShownCommands, EachRunsAsWritten) {
    const PageCase& page = GetParam();
    const QStringList lines = linesOf(kSource + '/' + page.path);
    ASSERT_FALSE(lines.isEmpty()) << page.path;
    const std::vector<ShownCommand> commands =
        page.manualPage ? commandsOfManualPage(lines) : commandsOfMarkdown(lines);
    ASSERT_FALSE(commands.empty()) << page.path << " shows no command: is its layout still read?";
    for (const ShownCommand& command : commands) {
        const std::string where = std::string(page.path) + ":" + std::to_string(command.line) +
                                  ": " + command.text.toStdString();
        const CommandRule* rule = ruleFor(command.text);
        if (rule == nullptr) {
            ADD_FAILURE() << where << "\n  no rule says how to run this command: add one";
            continue;
        }
        if (rule->treatment == Treatment::NotRun) {
            continue;
        }
        ASSERT_FALSE(command.text.contains(QRegularExpression(R"(["'`$|&;<>*])")))
            << where << "\n  the shell would read this command otherwise than its words";
        QTemporaryDir scratch;
        ASSERT_TRUE(scratch.isValid());
        const QDir folder(scratch.path());
        ASSERT_TRUE(prepareFolder(folder));
        if (rule->treatment == Treatment::Run) {
            if (*TALLOWEN_EVAL_PROGRAM == '\0') {
                continue;  // the evaluation is not built
            }
            const Ran ran = run(TALLOWEN_EVAL_PROGRAM, argumentsOf(command.text), folder,
                                QProcessEnvironment::systemEnvironment());
            EXPECT_TRUE(ran.finished && ran.exitCode == 0) << where << "\n"
                                                           << ran.err.toStdString();
            EXPECT_FALSE(ran.out.isEmpty()) << where << "\n  printed no table";
        } else {
            const Ran ran =
                run(TALLOWEN_PROGRAM, argumentsOf(command.text), folder, withoutADisplay());
            EXPECT_TRUE(ran.finished && ran.exitCode == 2) << where;
            EXPECT_TRUE(ran.err.startsWith("tallowen: cannot open a display: "))
                << where << "\n  " << rule->reason << "\n"
                << ran.err.toStdString();
        }
    }
}

// The package that the README installs is the one this version's build makes.
TEST(ShownPackage, IsTheOneThisVersionMakes) {
    const QString package = QStringLiteral("./tallowen_%1-").arg(TALLOWEN_VERSION);
    const QStringList lines = linesOf(kSource + "/README.md");
    const std::vector<ShownCommand> commands = commandsOfMarkdown(lines);
    const auto install = std::find_if(commands.begin(), commands.end(), [](const auto& c) {
        return c.text.startsWith("sudo apt-get install ");
    });
    ASSERT_NE(install, commands.end());
    EXPECT_TRUE(install->text.contains(package)) << install->text.toStdString();
}

const PageCase kPages[] = {
    {"Readme", "README.md", false},
    {"EvaluationGuide", "docs/evaluation.md", false},
    {"KeypadManual", "packaging/man/tallowen.1", true},
    {"EvaluationManual", "packaging/man/tallowen-eval.1", true},
};

INSTANTIATE_TEST_SUITE_P(Pages, ShownCommands, testing::ValuesIn(kPages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
