#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "EvalFixtures.h"
#include "ScratchFiles.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct ProgramRun {
    int status;
    std::string out;
    std::string err;
};

// The program in a folder of its own, so that every file it leaves can be listed.
class CommandLine : public testing::Test {
  protected:
    void SetUp() override {
        std::ofstream(folder / "three.csv") << kThreeSubjects;
        // Qt warns on stderr where a session would have given its runtime folder.
        ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    }

    ProgramRun run(const std::vector<std::string>& arguments) const {
        std::vector<std::string> all = {TALLOWEN_EVAL_PROGRAM};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& argument : all) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        posix_spawn_file_actions_addopen(&actions, 1, (folder / ".out").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, (folder / ".err").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(spawned, 0);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ProgramRun result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, textOf(folder / ".out"),
                          textOf(folder / ".err")};
        fs::remove(folder / ".out");
        fs::remove(folder / ".err");
        return result;
    }

    // Everything in the folder but the input.
    std::vector<std::string> outputs() const {
        std::set<std::string> names = scratch.entries();
        names.erase("three.csv");
        return {names.begin(), names.end()};
    }

    ScratchFolder scratch;
    ScratchFolder runtime;
    const fs::path& folder = scratch.path();
};

TEST_F(CommandLine, WritesTheTableAndEveryOutputFile) {
    const ProgramRun result =
        run({"three.csv", "--tick-ms", "10", "--json", "r.json", "--curve", "c.csv", "--plot",
             "p.svg", "--suggest-frr", "0.5", "--threads", "2"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_NE(result.out.find("Subjects: 3 (skipped 0), tick 10 ms"), std::string::npos)
        << result.out;
    EXPECT_EQ(outputs(), (std::vector<std::string>{"c.csv", "p.svg", "r.json"}));
    const auto json = nlohmann::json::parse(textOf(folder / "r.json"));
    EXPECT_EQ(
        json.at("genuine"),
        (nlohmann::json{{"tests", 7}, {"within", 4}, {"outwith_one", 3}, {"outwith_all", 0}}));
    EXPECT_EQ(json.at("tick_ms"), 10.0);
    EXPECT_EQ(textOf(folder / "c.csv").substr(0, 10), "k,far,frr\n");
    EXPECT_NE(textOf(folder / "p.svg").find("<svg"), std::string::npos);
}

TEST_F(CommandLine, HelpAndVersionSucceed) {
    const ProgramRun help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--impostor-entries <K>"), std::string::npos) << help.out;
    const ProgramRun version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "tallowen-eval " TALLOWEN_VERSION "\n");
}

struct FailureCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string message;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class CommandLineFailure : public CommandLine, public testing::WithParamInterface<FailureCase> {};

// Every failure says why on stderr, prints no table and leaves no output file behind.
TEST_P(CommandLineFailure, SaysWhyAndWritesNothing) {
    const FailureCase& c = GetParam();
    std::ofstream(folder / "bad.csv") << "subject,sessionIndex,rep,DD.a,DD.b,DD.c,DD.d,DD.e,DD.f,"
                                         "DD.g\ns1,1,1,0.1,0.1,0.1,0.1,0.1,0.1\n";
    // Before the case's own arguments, whose last option may lack its value.
    std::vector<std::string> arguments = {"--json=r.json", "--curve=c.csv", "--plot=p.png"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ProgramRun result = run(arguments);
    fs::remove(folder / "bad.csv");
    EXPECT_EQ(result.status, c.status);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(outputs(), (std::vector<std::string>{}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineFailure,
    testing::Values(
        FailureCase{"unknown option", {"three.csv", "--colour"}, 2, "Unknown option 'colour'"},
        FailureCase{"missing value", {"three.csv", "--tick-ms"}, 2, "Missing value after"},
        FailureCase{"no file", {}, 2, "no data file given"},
        FailureCase{"bad tick", {"three.csv", "--tick-ms", "0"}, 2, "--tick-ms needs"},
        FailureCase{"tick too long", {"three.csv", "--tick-ms", "1000001"}, 2, "--tick-ms needs"},
        FailureCase{"one file for two outputs",
                    {"three.csv", "--curve", "./out", "--plot", "out.svg", "--json", "out"},
                    2,
                    "one file named for two outputs: 'out'"},
        FailureCase{"bad enrolment", {"three.csv", "--enrol", "2,2"}, 2, "--enrol needs"},
        FailureCase{"bad threads", {"three.csv", "--threads", "0"}, 2, "--threads needs"},
        FailureCase{"bad fraction", {"three.csv", "--suggest-frr", "1"}, 2, "--suggest-frr needs"},
        FailureCase{"bad impostor count",
                    {"three.csv", "--impostor-entries", "x"},
                    2,
                    "--impostor-entries needs"},
        FailureCase{"bad plot name", {"three.csv", "--plot", "p.pdf"}, 2, "--plot needs"},
        FailureCase{"missing file", {"three.csv", "none.csv"}, 2, "none.csv: cannot open"},
        FailureCase{"folder", {"three.csv", "."}, 2, ".: is a folder, not a data file"},
        FailureCase{"bad row",
                    {"three.csv", "bad.csv"},
                    2,
                    "bad.csv:2: wrong number of columns: 9, expected 10"},
        FailureCase{
            "too few subjects", {"three.csv", "--enrol", "1,6"}, 2, "no subject left to evaluate"},
        FailureCase{"unwritable output",
                    {"three.csv", "--json", "no/such/folder/r.json"},
                    1,
                    "no/such/folder/r.json: cannot create a temporary file"}));

// A user's own entries are one subject: slider levels, and no FAR. Subject a of the three
// alone: its genuine tests need the whole levels (0, 1), (4, 9) and (31, 1) against S 5 and
// N 4, so accepting all of them takes k = 31 / 5 and the levels 31 and ceil(24.8).
TEST_F(CommandLine, OneSubjectGetsItsSliderLevels) {
    std::ofstream(folder / "mine.csv") << kThreeSubjects.substr(0, kThreeSubjects.find("\nb,") + 1);
    const ProgramRun result =
        run({"mine.csv", "--tick-ms", "10", "--suggest-frr", "0", "--plot", "p.png"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Subjects: 1 (skipped 0)"), std::string::npos) << result.out;
    EXPECT_NE(
        result.out.find("\na                      31     25      6.200     0.00 %        -  \n"),
        std::string::npos)
        << result.out;
    EXPECT_EQ(outputs(), (std::vector<std::string>{"mine.csv", "p.png"}));
}

TEST_F(CommandLine, ASkippedSubjectIsNamedInAWarning) {
    std::ofstream(folder / "more.csv")
        << "subject,session,entry,latency1,latency2,latency3,latency4,latency5,latency6,latency7\n"
           "d,1,1,1,1,1,1,1,1,1\n";
    const ProgramRun result = run({"three.csv", "more.csv"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err,
              "tallowen-eval: warning: subject 'd' has 1 entry, fewer than 3: skipped\n");
    EXPECT_NE(result.out.find("Subjects: 3 (skipped 1)"), std::string::npos);
}

// The plot is drawn off screen whatever platform the environment names, and Qt's notice of
// a missing runtime folder does not reach stderr.
TEST_F(CommandLine, ThePlotNeedsNoDisplayWhateverThePlatformNamed) {
    const std::vector<std::pair<const char*, const char*>> session = {{"QT_QPA_PLATFORM", "xcb"},
                                                                      {"DISPLAY", nullptr},
                                                                      {"WAYLAND_DISPLAY", nullptr},
                                                                      {"XDG_RUNTIME_DIR", nullptr}};
    std::vector<std::optional<std::string>> saved;
    for (const auto& [name, value] : session) {
        const char* old = std::getenv(name);
        saved.push_back(old ? std::optional<std::string>(old) : std::nullopt);
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    const ProgramRun result = run({"three.csv", "--tick-ms", "10", "--plot", "p.png"});
    for (std::size_t i = 0; i < session.size(); ++i) {
        saved[i] ? ::setenv(session[i].first, saved[i]->c_str(), 1) : ::unsetenv(session[i].first);
    }
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(outputs(), std::vector<std::string>{"p.png"});
}

}  // namespace
