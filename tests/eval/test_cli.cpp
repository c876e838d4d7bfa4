#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "EvalFixtures.h"
#include "FileSizeLimit.h"
#include "ProgramRun.h"
#include "ScratchFiles.h"

namespace fs = std::filesystem;

namespace {

// The program in a folder of its own, so that every file it leaves can be listed.
class CommandLine : public testing::Test {
  protected:
    void SetUp() override {
        std::ofstream(folder / "three.csv") << kThreeSubjects;
        // Qt warns on stderr where a session would have given its runtime folder.
        ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    }

    // Standard input and output may be given files, the output replaced or appended to;
    // stdout is captured otherwise.
    ProgramRun run(const std::vector<std::string>& arguments, const std::string& input = {},
                   const std::string& output = {}, bool append = false) const {
        return runProgram(program, arguments, folder, input, output, append);
    }

    // The program with its address space limited to `kilobytes` (ulimit -v).
    ProgramRun runWithin(std::size_t kilobytes, const std::vector<std::string>& arguments) const {
        std::vector<std::string> all = {
            "-c", "ulimit -v " + std::to_string(kilobytes) + " && exec \"$@\"", "sh", program};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return runProgram("/bin/sh", all, folder);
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
    std::string program = TALLOWEN_EVAL_PROGRAM;
};

// The verdict counts of one group in the JSON, parsed and written on one line; empty when
// the text is no JSON or has no such group.
std::string jsonCounts(const std::string& text, const std::string& group) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.contains(group)) {
        return "";
    }
    const nlohmann::json& counts = json.at(group);
    // Appended piece by piece: a literal before a string draws a false GCC 12 warning in
    // Release.
    std::string line = nlohmann::json(group).dump();
    line += ": {";
    const char* separator = "";
    for (const char* key : {"tests", "within", "outwith_one", "outwith_all"}) {
        line += separator;
        line += nlohmann::json(key).dump();
        line += ": ";
        line += counts.at(key).dump();
        separator = ", ";
    }
    line += "}";
    return line;
}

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
    EXPECT_EQ(help.out.find("--help-all"), std::string::npos) << help.out;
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
    std::ofstream(folder / "header.csv")
        << "subject,sessionIndex,rep,DD.a,DD.b,DD.c,DD.d,DD.e,DD.f,"
           "DD.g\n";
    std::ofstream(folder / "bad.csv") << "subject,sessionIndex,rep,DD.a,DD.b,DD.c,DD.d,DD.e,DD.f,"
                                         "DD.g\ns1,1,1,0.1,0.1,0.1,0.1,0.1,0.1\n";
    // Before the case's own arguments, whose last option may lack its value.
    std::vector<std::string> arguments = {"--json=r.json", "--curve=c.csv", "--plot=p.png",
                                          "--scores=s.csv"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ProgramRun result = run(arguments);
    fs::remove(folder / "bad.csv");
    fs::remove(folder / "header.csv");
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
        FailureCase{"empty json name", {"three.csv", "--json", ""}, 2, "--json needs a file name"},
        FailureCase{"empty curve name", {"three.csv", "--curve="}, 2, "--curve needs a file name"},
        FailureCase{"empty plot name", {"three.csv", "--plot", ""}, 2, "--plot needs a file name"},
        FailureCase{"two outputs on the standard output",
                    {"three.csv", "--json", "-", "--curve", "-"},
                    2,
                    "--json and --curve both name '-'"},
        FailureCase{
            "an output in a folder", {"three.csv", "--curve", "."}, 2, ".: cannot be replaced"},
        FailureCase{"read error",
                    {"three.csv", "/proc/self/mem"},
                    2,
                    "tallowen-eval: /proc/self/mem: read error: Input/output error\n"},
        FailureCase{"header only", {"three.csv", "header.csv"}, 2, "header.csv: no entries\n"},
        FailureCase{"bad enrolment", {"three.csv", "--enrol", "2,2"}, 2, "--enrol needs"},
        FailureCase{"checkpoint without sequential",
                    {"three.csv", "--checkpoint", "5"},
                    2,
                    "--checkpoint needs --protocol sequential"},
        FailureCase{"unknown verifier",
                    {"three.csv", "--protocol", "sequential", "--verifier", "euclidean"},
                    2,
                    "--verifier: unknown verifier 'euclidean'; the verifiers are manhattan-scaled"},
        FailureCase{"verifier threshold of 0",
                    {"three.csv", "--protocol", "sequential", "--verifier-threshold", "0"},
                    2,
                    "--verifier-threshold: the threshold must be a number above 0"},
        FailureCase{"thresholds the wrong way",
                    {"three.csv", "--protocol", "sequential", "--thresholds", "2:1:0.1"},
                    2,
                    "--thresholds needs A:B:STEP, numbers above 0 with A <= B, not '2:1:0.1': A "
                    "is above B"},
        FailureCase{"thresholds of two numbers",
                    {"three.csv", "--protocol", "sequential", "--thresholds", "1:2"},
                    2,
                    "three numbers are needed"},
        FailureCase{"retrain without benchmark",
                    {"three.csv", "--retrain", "sliding"},
                    2,
                    "--retrain needs --protocol benchmark"},
        FailureCase{"retrain of another kind",
                    {"three.csv", "--protocol", "benchmark", "--retrain", "fixed"},
                    2,
                    "--retrain needs sliding or growing, not 'fixed'"},
        FailureCase{"retrain with scores",
                    {"three.csv", "--protocol", "benchmark", "--retrain", "growing"},
                    2,
                    "--scores cannot go with --retrain"},

        FailureCase{"bad threads", {"three.csv", "--threads", "0"}, 2, "--threads needs"},
        FailureCase{"bad fraction", {"three.csv", "--suggest-frr", "1"}, 2, "--suggest-frr needs"},
        FailureCase{"bad impostor count",
                    {"three.csv", "--impostor-entries", "1000000001"},
                    2,
                    "--impostor-entries needs a whole number from 1 to 1000000000, not "
                    "'1000000001'"},
        FailureCase{"bad plot name", {"three.csv", "--plot", "p.pdf"}, 2, "--plot needs"},
        FailureCase{"bad plot axes",
                    {"three.csv", "--plot-axes", "log"},
                    2,
                    "--plot-axes needs det or linear, not 'log'"},
        FailureCase{
            "negative resamples", {"three.csv", "--bootstrap", "-1"}, 2, "--bootstrap needs"},
        FailureCase{"too many resamples",
                    {"three.csv", "--bootstrap", "10000001"},
                    2,
                    "--bootstrap needs a whole number from 0 to 10000000, not '10000001'"},
        FailureCase{"bad seed", {"three.csv", "--seed", "x"}, 2, "--seed needs"},
        FailureCase{
            "empty scores name", {"three.csv", "--scores="}, 2, "--scores needs a file name"},
        FailureCase{"scores and json on the standard output",
                    {"three.csv", "--scores", "-", "--json", "-"},
                    2,
                    "--json and --scores both name '-'"},
        FailureCase{"missing file", {"three.csv", "none.csv"}, 2, "none.csv: cannot open"},
        FailureCase{"folder", {"three.csv", "."}, 2, ".: is a folder, not a data file"},
        FailureCase{"missing output folder",
                    {"three.csv", "--json", "no/such/folder/r.json"},
                    2,
                    "no/such/folder/r.json: cannot be written in its folder"},
        FailureCase{"bad row",
                    {"three.csv", "bad.csv"},
                    2,
                    "bad.csv:2: wrong number of columns: 9, expected 10"},
        FailureCase{
            "too few subjects", {"three.csv", "--enrol", "1,6"}, 2, "no subject left to evaluate"},
        FailureCase{"unknown detector",
                    {"three.csv", "--detectors", "manhattan,cosine"},
                    2,
                    "--detectors: unknown detector 'cosine'; the detectors are euclidean"},
        FailureCase{"bad features", {"three.csv", "--features", "ud"}, 2, "--features needs dd"},
        FailureCase{"an option of the replay with scores",
                    {"--from-scores", "three.csv"},
                    2,
                    "--curve needs recorded entries: it cannot go with --from-scores"},
        FailureCase{"a direction without scores",
                    {"three.csv", "--higher-is-genuine"},
                    2,
                    "--higher-is-genuine needs --from-scores"},
        FailureCase{"all features of Tallowen's layout",
                    {"three.csv", "--features", "all", "--detectors", "all"},
                    2,
                    "three.csv:1: feature vectors need the benchmark layout (H.*, DD.* and UD.* "
                    "columns)"},
        FailureCase{"training on one entry",
                    {"three.csv", "--detectors", "manhattan", "--train", "1"},
                    2,
                    "--train needs a whole number of entries from 2 to 1000000000, not '1'"},
        FailureCase{"training beyond the training entries",
                    {"three.csv", "--detectors", "manhattan", "--train", "3"},
                    2,
                    "--train 3: subject 'a' has only 2 training entries"},
        FailureCase{"unknown protocol",
                    {"three.csv", "--protocol", "cmu"},
                    2,
                    "--protocol needs all, after, benchmark or sequential, not 'cmu'"},
        FailureCase{"training sessions without the benchmark",
                    {"three.csv", "--train-sessions", "2"},
                    2,
                    "--train-sessions needs --protocol benchmark"},
        FailureCase{"no training session",
                    {"three.csv", "--protocol", "benchmark", "--train-sessions", "0"},
                    2,
                    "--train-sessions needs a whole number from 1"},
        FailureCase{"a window without the sweep",
                    {"three.csv", "--window", "5"},
                    2,
                    "--window needs --enrol-sweep"},
        FailureCase{"the sweep under the benchmark",
                    {"three.csv", "--enrol-sweep", "--protocol", "benchmark"},
                    2,
                    "--enrol-sweep tests each pair by the entries after it"},
        FailureCase{"the sweep with one pair",
                    {"three.csv", "--enrol-sweep", "--enrol", "1,2"},
                    2,
                    "--enrol-sweep enrols every pair in turn"},
        FailureCase{"a peak beyond --max-memory",
                    {"three.csv", "--max-memory", "1M"},
                    2,
                    "tallowen-eval: this evaluation of 33 tests needs about 32.0 MiB at its "
                    "peak, more than the 1.0 MiB of --max-memory; these need less: "
                    "--impostor-entries K, fewer subjects, no --scores\n"},
        FailureCase{"a size without a known unit",
                    {"three.csv", "--max-memory", "4X"},
                    2,
                    "--max-memory needs a size such as 4G, 512M or 1.5T, not '4X'"},
        FailureCase{"the benchmark on a single session",
                    {"three.csv", "--protocol", "benchmark"},
                    2,
                    "tallowen-eval: subject 'a' has no session after its first 4: --protocol "
                    "benchmark tests with the sessions after the training sessions "
                    "(--train-sessions)\n"}));

struct SameFileCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string message;
};

void PrintTo(const SameFileCase& c, std::ostream* os) {
    *os << c.name;
}

class SameFile : public CommandLine, public testing::WithParamInterface<SameFileCase> {};

// An output that is an input, or two outputs that are one file, however spelt or linked:
// refused before anything is written, and the input keeps its entries.
TEST_P(SameFile, IsRefusedAndTheInputKept) {
    fs::create_directory(folder / "sub");
    fs::create_symlink("three.csv", folder / "link.csv");
    fs::create_hard_link(folder / "three.csv", folder / "hard.svg");
    fs::create_symlink("sub/new.json", folder / "ahead.json");
    const std::set<std::string> before = scratch.entries();
    const ProgramRun result = run(GetParam().arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "tallowen-eval: " + GetParam().message + "\n");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(scratch.entries(), before);
    EXPECT_EQ(textOf(folder / "three.csv"), kThreeSubjects);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SameFile,
    testing::Values(
        SameFileCase{"json over the input",
                     {"three.csv", "--json", "three.csv"},
                     "--json 'three.csv' is the same file as the input 'three.csv': the entries "
                     "would be lost"},
        SameFileCase{"curve through a symbolic link",
                     {"three.csv", "--curve", "link.csv"},
                     "--curve 'link.csv' is the same file as the input 'three.csv': the entries "
                     "would be lost"},
        SameFileCase{"plot through a hard link",
                     {"three.csv", "--plot", "hard.svg"},
                     "--plot 'hard.svg' is the same file as the input 'three.csv': the entries "
                     "would be lost"},
        SameFileCase{"scores over the input",
                     {"three.csv", "--scores", "three.csv"},
                     "--scores 'three.csv' is the same file as the input 'three.csv': the entries "
                     "would be lost"},
        SameFileCase{"input read through a link",
                     {"link.csv", "--json", "sub/../three.csv"},
                     "--json 'sub/../three.csv' is the same file as the input 'link.csv': the "
                     "entries would be lost"},
        SameFileCase{"two new outputs spelt apart",
                     {"three.csv", "--json", "out.csv", "--curve", "./sub/../out.csv"},
                     "--json 'out.csv' and --curve './sub/../out.csv' are one file: only the last "
                     "would be kept"},
        SameFileCase{"an output and a link to where it will be",
                     {"three.csv", "--json", "ahead.json", "--plot", "sub/new.json.svg", "--curve",
                      "sub/new.json"},
                     "--json 'ahead.json' and --curve 'sub/new.json' are one file: only the last "
                     "would be kept"}));

// Appended piece by piece: a literal before a string draws a false GCC 12 warning in Release.
void append(std::string& text, std::initializer_list<std::string_view> pieces) {
    for (const std::string_view piece : pieces) {
        text += piece;
    }
}

// Three subjects of four entries in the benchmark layout, with these hold times.
std::string benchmarkFile(const std::vector<std::string>& holds) {
    std::string text = "subject,sessionIndex,rep,H.a,DD.a,DD.b,DD.c,DD.d,DD.e,DD.f,DD.g,UD.a\n";
    for (std::size_t row = 0; row < holds.size(); ++row) {
        const std::string dd = std::to_string(0.1 + 0.1 * static_cast<double>(row % 4));
        append(text,
               {"s", std::to_string(row / 4), ",1,", std::to_string(row % 4 + 1), ",", holds[row]});
        for (int k = 0; k < 7; ++k) {
            append(text, {",", dd});
        }
        text += ",-0.01\n";
    }
    return text;
}

std::string withHugeHold() {
    std::vector<std::string> holds(12, "0.0794649124");
    holds[5] = "1e155";
    return benchmarkFile(holds);
}

// Values of 1e-300 to 1e-310 beside 0s: the spreads of the hold times underflow in squares.
std::string withTinyHolds() {
    return benchmarkFile(
        {"0", "1e-300", "0", "1e-310", "1e-305", "0", "0", "1e-300", "1e-310", "0", "2e-300", "0"});
}

// Milliseconds as Python, pandas and numpy print a binary float in full.
std::string withFullPrecisionFloats() {
    std::string text = kThreeSubjects;
    for (const auto& [plain, printed] :
         {std::pair{"a,1,2,200,200,200,200,200,200,220",
                    "a,1,2,200,200,200,200,200,200,220.00000000000003"},
          std::pair{"b,1,4,300", "b,1,4,299.99999999999994"}}) {
        text.replace(text.find(plain), std::string(plain).size(), printed);
    }
    return text;
}

// A benchmark layout of 90 keys: 90 H.*, 89 DD.* and 89 UD.* columns, 271 in all.
std::string withManyColumns() {
    std::string text = "subject,sessionIndex,rep";
    for (const char* kind : {"H.", "DD.", "UD."}) {
        for (int key = 0; key < (kind[0] == 'H' ? 90 : 89); ++key) {
            append(text, {",", kind, "k", std::to_string(key)});
        }
    }
    for (int row = 0; row < 9; ++row) {
        append(text, {"\ns", std::to_string(row / 3), ",1,", std::to_string(row % 3 + 1)});
        for (int column = 0; column < 268; ++column) {
            append(text, {",0.", std::to_string(1 + (row + column) % 9)});
        }
    }
    return text + "\n";
}

std::string withManySubjectsOfTwoEntries() {
    std::string text =
        "subject,session,entry,latency1,latency2,latency3,latency4,latency5,latency6,latency7\n";
    for (int subject = 0; subject < 100'000; ++subject) {
        for (const char* entry : {",1,1,", ",1,2,"}) {
            append(text, {"s", std::to_string(subject), entry, "200,200,200,200,200,200,200\n"});
        }
    }
    return text;
}

// Inputs that are extreme, large or written by other programs, each with the exit status and
// the message it should give: never a hang, an abort or a NaN, never more than a screenful of
// warnings, and the input left as it was.
struct HostileCase {
    const char* name;
    std::string (*input)();  // in.csv
    std::vector<std::string> arguments;
    int status;
    std::string message;  // on stderr; "" for none at all
    bool tableAppendedToInput = false;
};

void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

class HostileInput : public CommandLine, public testing::WithParamInterface<HostileCase> {};

TEST_P(HostileInput, GivesItsStatusAndMessage) {
    const HostileCase& c = GetParam();
    const std::string input = c.input();
    std::ofstream(folder / "in.csv") << input;
    const ProgramRun result = c.tableAppendedToInput
                                  ? run(c.arguments, {}, (folder / "in.csv").string(), true)
                                  : run(c.arguments);
    EXPECT_EQ(result.status, c.status) << result.err;
    if (c.message.empty()) {
        EXPECT_EQ(result.err, "");
    } else {
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    EXPECT_LE(std::count(result.err.begin(), result.err.end(), '\n'), 12) << result.err;
    EXPECT_EQ(result.out.find("nan"), std::string::npos) << result.out;
    EXPECT_EQ(textOf(folder / "in.csv"), input);
}

const std::vector<std::string> kAllDetectors = {"in.csv", "--features", "all", "--detectors",
                                                "all"};

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileInput,
    testing::Values(
        HostileCase{"a hold time of 1e155 s",
                    withHugeHold,
                    {"in.csv", "--features", "all", "--detectors", "euclidean-normed"},
                    2,
                    "tallowen-eval: in.csv:7: H.a: a time beyond 3600 s either way '1e155'\n"},
        HostileCase{"hold times of 1e-300 s beside 0s", withTinyHolds, kAllDetectors, 0, ""},
        HostileCase{"full-precision floats", withFullPrecisionFloats, {"in.csv"}, 0, ""},
        HostileCase{"a header of 271 columns", withManyColumns, kAllDetectors, 0, ""},
        HostileCase{"100,000 subjects of two entries",
                    withManySubjectsOfTwoEntries,
                    {"in.csv"},
                    2,
                    "warning: subject 's9' has 2 entries, fewer than 3: skipped\n"
                    "tallowen-eval: warning: 99990 more warnings like these\n"
                    "tallowen-eval: no subject left to evaluate"},
        HostileCase{"the standard input named twice",
                    withFullPrecisionFloats,
                    {"-", "in.csv", "-"},
                    2,
                    "tallowen-eval: '-' names the standard input twice: it can be read only once"},
        HostileCase{"training without a detector",
                    withFullPrecisionFloats,
                    {"in.csv", "--train", "5"},
                    2,
                    "tallowen-eval: --train sets the training entries of the detectors: it needs "
                    "--detectors with one other than keypad"},
        HostileCase{"the table appended to its input",
                    withFullPrecisionFloats,
                    {"in.csv"},
                    2,
                    "tallowen-eval: the table on the standard output is the same file as the "
                    "input 'in.csv': the entries would be lost\n",
                    true}));

// An output that is a link keeps it: the file it leads to is replaced.
TEST_F(CommandLine, OutputsFollowTheirLinks) {
    fs::create_directory(folder / "real");
    std::ofstream(folder / "real" / "r.json") << "previous";
    fs::create_symlink("real/r.json", folder / "r.json");
    fs::create_symlink("real/c.csv", folder / "c.csv");
    const ProgramRun result = run({"three.csv", "--json", "r.json", "--curve", "c.csv"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(fs::is_symlink(folder / "r.json"));
    EXPECT_TRUE(fs::is_symlink(folder / "c.csv"));
    EXPECT_EQ(textOf(folder / "real" / "r.json").substr(0, 1), "{");
    EXPECT_EQ(textOf(folder / "real" / "c.csv").substr(0, 10), "k,far,frr\n");
    EXPECT_EQ(outputs(), (std::vector<std::string>{"c.csv", "r.json", "real"}));
}

// A FIFO is written into, not replaced; "-" is the standard output, in the table's place.
TEST_F(CommandLine, WritesAFifoAndTheStandardOutputDirectly) {
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    // Open for both, so that the program's open does not wait and the bytes wait here.
    const int pipe = ::open((folder / "pipe").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(pipe, 0);
    const ProgramRun result =
        run({"three.csv", "--tick-ms", "10", "--curve", "pipe", "--json", "-"});
    ASSERT_EQ(result.status, 0) << result.err;
    std::string piped(65536, '\0');
    const ssize_t count = ::read(pipe, piped.data(), piped.size());
    ::close(pipe);
    ASSERT_GT(count, 0);
    EXPECT_EQ(piped.substr(0, 10), "k,far,frr\n");
    EXPECT_TRUE(fs::is_fifo(folder / "pipe"));
    EXPECT_EQ(jsonCounts(result.out, "genuine"),
              "\"genuine\": {\"tests\": 7, \"within\": 4, \"outwith_one\": 3, \"outwith_all\": 0}")
        << result.out;
    EXPECT_EQ(result.out.find("Subjects:"), std::string::npos);
}

TEST_F(CommandLine, ReadsTheStandardInputAsAFile) {
    const ProgramRun result = run({"-", "--json", "-"}, (folder / "three.csv").string());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(jsonCounts(result.out, "impostor"), "");
}

// A table that cannot be printed is a failure, told on stderr.
TEST_F(CommandLine, AFailedPrintIsTold) {
    const ProgramRun result = run({"three.csv"}, {}, "/dev/full");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "tallowen-eval: standard output: cannot write: No space left on device\n");
}

// A damaged plot module, or one of another version, is refused from the file before it is
// loaded: none of its code runs (not even its constructors), nothing is written, and the
// status is 1, as for any output that cannot be made.
struct ModuleCase {
    const char* name;
    std::function<void(const fs::path& module)> make;
    std::string error;  // after "tallowen-eval: PATH: "
};

void PrintTo(const ModuleCase& row, std::ostream* out) {
    *out << row.name;
}

class DamagedPlotModule : public CommandLine, public testing::WithParamInterface<ModuleCase> {};

TEST_P(DamagedPlotModule, IsRefusedBeforeItIsLoaded) {
    const ModuleCase& row = GetParam();
    const ScratchFolder built;
    const fs::path module = built.path() / "tallowen-eval-plot.so";
    row.make(module);
    fs::copy_file(TALLOWEN_EVAL_PROGRAM, built.path() / "tallowen-eval");
    program = (built.path() / "tallowen-eval").string();
    const ProgramRun result = run({"three.csv", "--json", "r.json", "--plot", "p.svg"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "tallowen-eval: " + module.string() + ": " + row.error + "\n");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(outputs(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Modules, DamagedPlotModule,
    testing::Values(
        ModuleCase{"no shared object",
                   [](const fs::path& module) { std::ofstream(module) << "not a module"; },
                   "not the plot module of tallowen-eval " TALLOWEN_VERSION
                   " (no shared object of this machine)"},
        // Its first 5,000 bytes: loaded, it would end in SIGBUS.
        ModuleCase{"truncated",
                   [](const fs::path& module) {
                       std::vector<std::uint8_t> bytes = readBytes(TALLOWEN_PLOT_MODULE);
                       bytes.resize(5000);
                       writeBytes(module, bytes);
                   },
                   "the plot module is damaged: 5000 bytes, shorter than its headers say"},
        ModuleCase{
            "another version",
            [](const fs::path& module) { fs::copy_file(TALLOWEN_FOREIGN_PLOT_MODULE, module); },
            "the plot module of tallowen-eval 0.9.0, not of " TALLOWEN_VERSION}),
    [](const testing::TestParamInfo<ModuleCase>& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// Installed, the program finds its module by its own folder, where the package puts it, and
// draws with it; without a plot it needs none.
TEST_F(CommandLine, TheInstalledProgramDrawsWithTheInstalledModule) {
    const ScratchFolder prefix;
    const fs::path bin = prefix.path() / "bin";
    const fs::path lib = bin / TALLOWEN_PLOT_MODULE_FROM_PROGRAM;
    fs::create_directories(lib);
    fs::copy_file(TALLOWEN_EVAL_PROGRAM, bin / "tallowen-eval");
    program = (bin / "tallowen-eval").string();
    EXPECT_EQ(run({"three.csv", "--json", "r.json"}).status, 0);
    const ProgramRun missing = run({"three.csv", "--plot", "p.svg"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "tallowen-eval: no plot module in " +
                               (bin / "tallowen-eval-plot.so").string() + ", " +
                               (lib / "tallowen-eval-plot.so").string() + "\n");
    fs::copy_file(TALLOWEN_PLOT_MODULE, lib / "tallowen-eval-plot.so");
    const ProgramRun result = run({"three.csv", "--plot", "p.svg"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(textOf(folder / "p.svg").find("<svg"), std::string::npos);
}

// A refused target is found before any other output is replaced.
TEST_F(CommandLine, ATargetThatCannotBeWrittenReplacesNoOther) {
    std::ofstream(folder / "ok.json") << "previous";
    fs::create_directory(folder / "afolder");
    const ProgramRun result = run({"three.csv", "--json", "ok.json", "--curve", "afolder"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "tallowen-eval: afolder: cannot be replaced: Is a directory\n");
    EXPECT_EQ(textOf(folder / "ok.json"), "previous");
    EXPECT_EQ(outputs(), (std::vector<std::string>{"afolder", "ok.json"}));
}

// In a sticky folder (as /tmp) another user's file cannot be replaced, however open its
// mode: the program says so before the work, and replaces none of the other outputs.
TEST_F(CommandLine, AnotherUsersFileInAStickyFolderReplacesNoOutput) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root, to run the program as nobody beside root's file";
    }
    ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
    std::ofstream(folder / "victim.json") << "root's";
    ASSERT_EQ(::chmod((folder / "victim.json").c_str(), 0666), 0);
    const ProgramRun result =
        runProgram("/usr/bin/setpriv",
                   {"--reuid=65534", "--regid=65534", "--clear-groups", program, "three.csv",
                    "--json", "mine.json", "--curve", "victim.json"},
                   folder);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
              "tallowen-eval: victim.json: cannot be replaced, being another user's in a sticky "
              "folder: Operation not permitted\n");
    EXPECT_EQ(textOf(folder / "victim.json"), "root's");
    EXPECT_EQ(outputs(), std::vector<std::string>{"victim.json"});
}

// Under --enrol-sweep a subject has an enrolment for each pair, and the notes of enrolments
// beyond the sliders name every one of them, in the table and the JSON. a's entries swing
// between 200 and 900 ms, so each of its pairs stores levels far beyond the sliders.
TEST_F(CommandLine, TheSweepsNotesNameEveryEnrolment) {
    std::ofstream(folder / "wild.csv")
        << "subject,session,entry,latency1,latency2,latency3,latency4,latency5,latency6,latency7\n"
           "a,1,1,200,200,200,200,200,200,200\na,1,2,900,900,900,900,900,900,900\n"
           "a,1,3,200,200,200,200,200,200,200\na,1,4,900,900,900,900,900,900,900\n"
           "a,1,5,200,200,200,200,200,200,200\nb,1,1,300,300,300,300,300,300,300\n"
           "b,1,2,300,300,300,300,300,300,300\nb,1,3,300,300,300,300,300,300,300\n"
           "b,1,4,300,300,300,300,300,300,310\n";
    const ProgramRun result =
        run({"wild.csv", "--tick-ms", "10", "--enrol-sweep", "--window", "1", "--json", "r.json"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Beyond the sliders (S > 100 or N > 50): 3\n"
                              "  a: entries 1,2 (S 1961, N 71) entries 2,3 (S 1962, N 72) "
                              "entries 3,4 (S 1961, N 71)\n"),
              std::string::npos)
        << result.out;
    const auto json = nlohmann::json::parse(textOf(folder / "r.json"));
    std::vector<std::vector<int>> enrolments;
    for (const nlohmann::json& note : json["enrolment"]["beyond_sliders"]) {
        enrolments.push_back(note["enrolment"]);
    }
    EXPECT_EQ(enrolments, (std::vector<std::vector<int>>{{1, 2}, {2, 3}, {3, 4}}));
}

// The options whose tables have the longest lines on the shipped data: the suggestion's
// slider notes, a level of five digits at --tick-ms 1, the sweep's notes, every detector on
// every feature, the sequential replay's rates and curve, and the protocols' headings.
struct WidthCase {
    const char* name;
    std::vector<std::string> options;
};

void PrintTo(const WidthCase& c, std::ostream* os) {
    *os << c.name;
}

class TableWidth : public CommandLine, public testing::WithParamInterface<WidthCase> {};

TEST_P(TableWidth, KeepsEveryLineWithin100Columns) {
    std::vector<std::string> arguments = {TALLOWEN_IIITBH, "--suggest-frr", "0.05", "--bootstrap",
                                          "100"};
    arguments.insert(arguments.end(), GetParam().options.begin(), GetParam().options.end());
    const ProgramRun result = run(arguments);
    ASSERT_EQ(result.status, 0) << result.err;
    std::istringstream table(result.out);
    std::size_t lines = 0;
    for (std::string line; std::getline(table, line); ++lines) {
        EXPECT_LE(line.size(), 100u) << line;
    }
    EXPECT_GT(lines, 50u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TableWidth,
    testing::Values(
        WidthCase{"all", {}}, WidthCase{"a tick of 1 ms", {"--tick-ms", "1", "--enrol", "3,4"}},
        WidthCase{"the enrolment sweep", {"--enrol-sweep"}},
        WidthCase{"benchmark with every detector",
                  {"--protocol", "benchmark", "--detectors", "all", "--features", "all"}},
        WidthCase{"sequential with its curve",
                  {"--protocol", "sequential", "--thresholds", "1:3:0.5", "--detectors", "all"}}),
    [](const auto& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// Under a file-size limit (ulimit -f) a JSON cut short is told with status 1, and the
// earlier JSON and curve stay as they were: the program is not ended by SIGXFSZ half-way.
TEST_F(CommandLine, AnOutputBeyondTheFileSizeLimitReplacesNothing) {
    std::ofstream(folder / "r.json") << "previous";
    std::ofstream(folder / "c.csv") << "previous";
    const ProgramRun result = [&] {
        const FileSizeLimit limit(4096);
        EXPECT_TRUE(limit.isSet());
        return run({"three.csv", "--curve", "c.csv", "--json", "r.json"});
    }();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "tallowen-eval: r.json: cannot write: File too large\n");
    EXPECT_EQ(textOf(folder / "r.json"), "previous");
    EXPECT_EQ(textOf(folder / "c.csv"), "previous");
    EXPECT_EQ(outputs(), (std::vector<std::string>{"c.csv", "r.json"}));
}

// Outputs are read by others as any file a tool writes: 0666 less the umask.
TEST_F(CommandLine, OutputsGetTheModeTheUmaskLeaves) {
    for (const mode_t mask : {mode_t{022}, mode_t{077}}) {
        const mode_t before = ::umask(mask);
        const ProgramRun result =
            run({"three.csv", "--json", "r.json", "--curve", "c.csv", "--plot", "p.svg"});
        ::umask(before);
        ASSERT_EQ(result.status, 0) << result.err;
        for (const char* name : {"r.json", "c.csv", "p.svg"}) {
            const auto permissions = fs::status(folder / name).permissions();
            EXPECT_EQ(static_cast<mode_t>(permissions), 0666 & ~mask) << name;
        }
    }
}

// Each option changes the counts as it says: --impostor-entries 1 leaves each subject the
// first entry of each of the two others; --plot=FILE is --plot FILE.
TEST_F(CommandLine, OptionsChangeTheCounts) {
    const ProgramRun all = run({"three.csv", "--tick-ms", "10", "--json", "-"});
    EXPECT_EQ(jsonCounts(all.out, "impostor"),
              "\"impostor\": {\"tests\": 26, \"within\": 5, \"outwith_one\": 2, "
              "\"outwith_all\": 19}");
    const ProgramRun first =
        run({"three.csv", "--tick-ms", "10", "--json", "-", "--impostor-entries", "1"});
    EXPECT_EQ(jsonCounts(first.out, "impostor"),
              "\"impostor\": {\"tests\": 6, \"within\": 2, \"outwith_one\": 0, "
              "\"outwith_all\": 4}");
    EXPECT_EQ(jsonCounts(first.out, "genuine"), jsonCounts(all.out, "genuine"));
    for (const std::vector<std::string>& plot :
         {std::vector<std::string>{"--plot=p.svg"}, std::vector<std::string>{"--plot", "p.svg"}}) {
        std::vector<std::string> arguments = {"three.csv"};
        arguments.insert(arguments.end(), plot.begin(), plot.end());
        const ProgramRun result = run(arguments);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(textOf(folder / "p.svg").find("<svg"), std::string::npos);
        fs::remove(folder / "p.svg");
    }
}

std::vector<std::string> detectorNames(const std::string& json) {
    std::vector<std::string> names;
    const auto parsed = nlohmann::json::parse(json);
    for (const auto& detector : parsed.at("detectors")) {
        names.push_back(detector.at("name"));
    }
    return names;
}

// The keypad's rule alone by default, with the figures of the strict policy; --detectors
// names what is scored, in its order; the output is the same for any number of threads.
TEST_F(CommandLine, TheDetectorsAreTheNamedOnesAndTheKeypadByDefault) {
    const ProgramRun keypad = run({"three.csv", "--tick-ms", "10", "--json", "-"});
    ASSERT_EQ(keypad.status, 0) << keypad.err;
    EXPECT_EQ(detectorNames(keypad.out), std::vector<std::string>{"keypad"});
    const auto json = nlohmann::ordered_json::parse(keypad.out);
    const auto& entry = json.at("detectors")[0];
    std::vector<std::string> keys;
    for (const auto& [key, value] : entry.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "eer", "zero_miss_far", "pooled_eer",
                                              "frr_at_far_1pct", "ci", "operating_points",
                                              "per_subject", "by_subject"}));
    EXPECT_EQ(entry.at("ci").size(), 4u);
    // The keypad's rule as a detector has the replay's own operating points and per-subject
    // rates.
    EXPECT_EQ(entry.at("operating_points"), json.at("operating_points").at("strict"));
    EXPECT_EQ(entry.at("per_subject").at("operating_points"),
              json.at("per_subject").at("operating_points").at("strict"));
    for (std::size_t i = 0; i < json.at("by_subject").size(); ++i) {
        EXPECT_EQ(entry.at("by_subject").at("eer").at(i), json.at("by_subject").at(i).at("eer"));
        EXPECT_EQ(entry.at("by_subject").at("zero_miss_far").at(i),
                  json.at("by_subject").at(i).at("operating_points").at("strict").at("zero_far"));
    }
    EXPECT_EQ(entry.at("ci").at("pooled_eer"), json.at("ci").at("eer"));
    EXPECT_EQ(entry.at("pooled_eer"), json.at("eer"));
    EXPECT_EQ(json.at("detectors")[0].at("eer").at("mean"),
              json.at("per_subject").at("eer").at("mean"));

    const ProgramRun two = run({"three.csv", "--detectors", "manhattan,keypad", "--json", "-"});
    ASSERT_EQ(two.status, 0) << two.err;
    EXPECT_EQ(detectorNames(two.out), (std::vector<std::string>{"manhattan", "keypad"}));
    // The detector scores the impostor tests too: its pooled EER and zero-miss FAR are known.
    const auto twoJson = nlohmann::json::parse(two.out);
    const auto& manhattan = twoJson.at("detectors")[0];
    EXPECT_TRUE(manhattan.at("pooled_eer").is_number()) << manhattan;
    EXPECT_TRUE(manhattan.at("zero_miss_far").at("mean").is_number()) << manhattan;

    // Each detector but the keypad's rule, which has its own, adds a score column and a curve.
    const ProgramRun files = run({"three.csv", "--detectors", "euclidean,keypad,manhattan",
                                  "--scores", "s.csv", "--plot", "p.svg"});
    ASSERT_EQ(files.status, 0) << files.err;
    const std::string scores = textOf(folder / "s.csv");
    EXPECT_EQ(scores.substr(0, scores.find('\n')),
              "subject,enrolment,test_subject,test_session,test_entry,class,score,verdict,"
              "loose_score,euclidean,manhattan");
    // a's first genuine test, a3, lies 20 ms from the mean of a1 and a2 in its last latency.
    EXPECT_NE(scores.find("\na,1:1;1:2,a,1,3,genuine,0,within,0,0.0001"), std::string::npos)
        << scores;
    const std::string svg = textOf(folder / "p.svg");
    EXPECT_NE(svg.find(">euclidean<"), std::string::npos);
    EXPECT_NE(svg.find(">manhattan<"), std::string::npos);
    fs::remove(folder / "s.csv");
    fs::remove(folder / "p.svg");

    const ProgramRun table = run({"three.csv", "--detectors", "all", "--train", "2"});
    EXPECT_NE(table.out.find("trained on the keypad's enrolment pair\n"), std::string::npos)
        << table.out;
    EXPECT_NE(table.out.find("\nmanhattan-scaled    "), std::string::npos) << table.out;

    const std::vector<std::string> all = {"three.csv", "--detectors", "all", "--json", "-"};
    std::vector<std::string> oneThread = all, eightThreads = all;
    oneThread.insert(oneThread.end(), {"--threads", "1"});
    eightThreads.insert(eightThreads.end(), {"--threads", "8"});
    EXPECT_EQ(run(oneThread).out, run(eightThreads).out);
}

// The scores and the JSON, intervals included, are the same bytes for any number of threads;
// the seed changes the intervals, and --bootstrap 0 leaves them out.
// FNV-1a, 64 bits: enough to tell a file from the one it should be byte for byte.
std::uint64_t fingerprintOf(const std::string& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325U;
    for (const char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3U;
    }
    return hash;
}

// The shipped data set's scores file with a detector's column, 2,270,110 bytes, as it was
// when the whole text was built in memory before it was written: now written a row at a
// time through a buffer of a megabyte, to a staged file and to the standard output directly.
TEST_F(CommandLine, TheScoresFileOfTheShippedDataIsWrittenAsBefore) {
    constexpr std::uint64_t kBuiltWhole = 0x639f1d96ee1351d7U;
    const std::vector<std::string> arguments = {sourcePath("data/IIITBh/IIITBh-Big.csv"),
                                                "--detectors",
                                                "keypad,manhattan-scaled",
                                                "--bootstrap",
                                                "0",
                                                "--threads",
                                                "2",
                                                "--scores"};
    std::vector<std::string> toFile = arguments;
    toFile.push_back("s.csv");
    ASSERT_EQ(run(toFile).status, 0);
    const std::string written = textOf(folder / "s.csv");
    EXPECT_EQ(written.size(), 2'270'110u);
    EXPECT_EQ(fingerprintOf(written), kBuiltWhole);
    std::vector<std::string> toOutput = arguments;
    toOutput.push_back("-");
    const ProgramRun printed = run(toOutput);
    ASSERT_EQ(printed.status, 0) << printed.err;
    EXPECT_EQ(fingerprintOf(printed.out), kBuiltWhole);

    // The keypad alone keeps no record of its impostor tests, and its file replays each
    // subject in turn: the same rows, without the detector's column.
    ASSERT_EQ(run({sourcePath("data/IIITBh/IIITBh-Big.csv"), "--bootstrap", "0", "--threads", "2",
                   "--scores", "k.csv"})
                  .status,
              0);
    std::string withoutColumn;
    std::istringstream rows(written);
    for (std::string row; std::getline(rows, row);) {
        withoutColumn += row.substr(0, row.rfind(',')) + '\n';
    }
    EXPECT_EQ(textOf(folder / "k.csv"), withoutColumn);
}

struct LimitCase {
    const char* name;
    std::size_t kilobytes;  // of address space
    std::vector<std::string> arguments;
    int status;
    std::string message;  // what stderr starts with
};

void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.name;
}

class MemoryLimit : public CommandLine, public testing::WithParamInterface<LimitCase> {};

// 5,000 subjects of 3 entries, 7.5 x 10^7 tests. The keypad's scores are counted, so the
// run completes within a limit of 1 GiB; a detector keeps a record and a score of every test,
// 9.1 GiB by the estimate. Under the limit such a run is refused before any work; told to go on
// regardless, it runs out of memory. Either ends with exit 2 and a message, and leaves no
// output.
TEST_P(MemoryLimit, EndsWithItsOutputsOrWithNone) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer needs more address space than such a limit leaves";
#endif
    const LimitCase& c = GetParam();
    {
        // In place of the fixture's file, which outputs() leaves out.
        std::ofstream big(folder / "three.csv");
        big << "subject,session,entry,latency1,latency2,latency3,latency4,latency5,latency6,"
               "latency7\n";
        for (int s = 0; s < 5000; ++s) {
            for (int e = 1; e <= 3; ++e) {
                big << 's' << s << ",1," << e;
                for (int k = 0; k < 7; ++k) {
                    big << ',' << 100 + (s * 7 + k * 13 + e * 5) % 300;
                }
                big << '\n';
            }
        }
    }
    std::vector<std::string> arguments = {"three.csv", "--threads", "2",     "--bootstrap",
                                          "0",         "--json",    "r.json"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ProgramRun result = runWithin(c.kilobytes, arguments);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err.substr(0, c.message.size()), c.message) << result.err;
    if (c.status == 0) {
        EXPECT_EQ(outputs(), (std::vector<std::string>{"r.json"}));
        const std::string counts = jsonCounts(textOf(folder / "r.json"), "impostor");
        EXPECT_EQ(counts.rfind("\"impostor\": {\"tests\": 74985000,", 0), 0u) << counts;
    } else {
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(outputs(), (std::vector<std::string>{}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MemoryLimit,
    testing::Values(
        LimitCase{"refused before any work",
                  1 << 20,
                  {"--detectors", "manhattan-scaled"},
                  2,
                  "tallowen-eval: this evaluation of 74990000 tests needs about 9.1 GiB at its "
                  "peak, more than the "},
        LimitCase{"out of memory when told to go on",
                  1 << 20,
                  {"--detectors", "manhattan-scaled", "--max-memory", "1T"},
                  2,
                  "tallowen-eval: out of memory: nothing written"},
        LimitCase{"completes with the keypad's scores counted", 1 << 20, {}, 0, ""}));

// Worker threads that cannot start (pthread_create says EAGAIN for each, as when the system
// has none left to give) end the run with a message and exit 2, and leave no output.
TEST_F(CommandLine, AThreadThatCannotStartEndsTheRunWithNoOutput) {
    std::vector<std::string> arguments = {
        "LD_PRELOAD=" TALLOWEN_THREADS_THAT_CANNOT_START,
#ifdef __SANITIZE_ADDRESS__
        // The sanitizer's runtime would refuse to come after the preloaded library.
        "ASAN_OPTIONS=verify_asan_link_order=0",
#endif
        program, "three.csv", "--threads", "4", "--json", "out.json"};
    const ProgramRun result = runProgram("/usr/bin/env", arguments, folder);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
              "tallowen-eval: a thread could not start: nothing written (try fewer --threads)\n");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(outputs(), (std::vector<std::string>{}));
}

TEST_F(CommandLine, OutputsAreTheSameForAnyThreadsAndFollowTheSeed) {
    std::vector<std::string> texts;
    for (const char* threads : {"1", "8"}) {
        const ProgramRun result = run({"three.csv", "--tick-ms", "10", "--threads", threads,
                                       "--json", "r.json", "--scores", "s.csv"});
        ASSERT_EQ(result.status, 0) << result.err;
        texts.push_back(textOf(folder / "r.json") + textOf(folder / "s.csv"));
    }
    EXPECT_EQ(texts[0], texts[1]);
    const std::string scores = textOf(folder / "s.csv");
    EXPECT_EQ(scores.substr(0, scores.find('\n')),
              "subject,enrolment,test_subject,test_session,test_entry,class,score,verdict,"
              "loose_score");
    // 7 genuine and 26 impostor tests.
    EXPECT_EQ(std::count(scores.begin(), scores.end(), '\n'), 34);
    const auto json = nlohmann::json::parse(textOf(folder / "r.json"));
    EXPECT_EQ(json.at("bootstrap").at("resamples"), 1000);
    EXPECT_EQ(json.at("version"), TALLOWEN_VERSION);

    // Few resamples, so that the interval's ends fall between resamples' values.
    std::vector<nlohmann::json> seeded;
    for (const char* seed : {"1", "2"}) {
        const ProgramRun run20 = run(
            {"three.csv", "--tick-ms", "10", "--bootstrap", "20", "--seed", seed, "--json", "-"});
        seeded.push_back(nlohmann::json::parse(run20.out));
    }
    EXPECT_EQ(seeded[1].at("bootstrap").at("seed"), 2);
    EXPECT_NE(seeded[0].at("ci"), seeded[1].at("ci"));
    EXPECT_EQ(seeded[0].at("wilson"), seeded[1].at("wilson"));
    // The detectors' random parts start from the seed too.
    std::vector<std::string> detectorScores;
    for (const char* seed : {"1", "2"}) {
        const ProgramRun result =
            run({"three.csv", "--detectors", "nn-autoassoc", "--seed", seed, "--scores", "s.csv"});
        ASSERT_EQ(result.status, 0) << result.err;
        detectorScores.push_back(textOf(folder / "s.csv"));
    }
    EXPECT_NE(detectorScores[0], detectorScores[1]);
    const ProgramRun none =
        run({"three.csv", "--tick-ms", "10", "--bootstrap", "0", "--json", "-"});
    // One form for no intervals, the pooled figures' and each detector's.
    const auto noneJson = nlohmann::json::parse(none.out);
    EXPECT_TRUE(noneJson.at("ci").is_null());
    EXPECT_TRUE(noneJson.at("detectors")[0].at("ci").is_null()) << none.out;
    const ProgramRun table = run({"three.csv", "--tick-ms", "10", "--bootstrap", "0"});
    EXPECT_NE(table.out.find("Intervals: no bootstrap (--bootstrap 0)"), std::string::npos)
        << table.out;
}

// The plot is a DET chart unless linear axes are asked for.
TEST_F(CommandLine, PlotAxesAreDetUnlessLinear) {
    for (const auto& [axes, det] : {std::pair{"det", true}, std::pair{"linear", false}}) {
        const ProgramRun result =
            run({"three.csv", "--tick-ms", "10", "--plot", "p.svg", "--plot-axes", axes});
        ASSERT_EQ(result.status, 0) << result.err;
        const std::string svg = textOf(folder / "p.svg");
        EXPECT_EQ(svg.find("normal-deviate scale") != std::string::npos, det) << axes;
        // The DET axes' labels at their ticks; per cent to 100 in tens on linear ones.
        for (const char* label : {">0.1</text>", ">0.5</text>", ">2</text>"}) {
            EXPECT_EQ(svg.find(label) != std::string::npos, det) << axes << " " << label;
        }
        EXPECT_EQ(svg.find(">100</text>") == std::string::npos, det) << axes;
        EXPECT_NE(svg.find("keypad, loose"), std::string::npos) << axes;
    }
    const ProgramRun result = run({"three.csv", "--tick-ms", "10", "--plot", "d.svg"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(textOf(folder / "d.svg").find("normal-deviate scale"), std::string::npos);
    // Axes without a plot are a mistake, not an option to ignore.
    const ProgramRun lone = run({"three.csv", "--plot-axes", "linear"});
    EXPECT_EQ(lone.status, 2);
    EXPECT_NE(lone.err.find("--plot-axes needs --plot FILE"), std::string::npos) << lone.err;
    EXPECT_EQ(lone.out, "");
}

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

nlohmann::json jsonOf(const ProgramRun& run) {
    EXPECT_EQ(run.status, 0) << run.err;
    return nlohmann::json::parse(run.out);
}

// Enrolled from entries 2 and 3, `all` tests a and b with entries 1, 4 and 5 and c with its
// first; `after` only with 4 and 5, and c has nothing after its pair.
TEST_F(CommandLine, AfterTestsOnlyTheEntriesAfterThePair) {
    const nlohmann::json all =
        jsonOf(run({"three.csv", "--tick-ms", "10", "--enrol", "2,3", "--json", "-"}));
    EXPECT_EQ(all.at("genuine").at("tests"), 7);
    EXPECT_EQ(all.at("protocol").at("name"), "all");
    // Every entry is in session 1, and 3 of the 7 genuine tests are outwith one level.
    EXPECT_EQ(all.at("ageing"), nlohmann::json::parse(
                                    R"([{"session_distance": 0, "tests": 7, "refused": 3,
                                         "frr": 0.42857142857142855}])"));
    const nlohmann::json after = jsonOf(run(
        {"three.csv", "--tick-ms", "10", "--enrol", "2,3", "--protocol", "after", "--json", "-"}));
    EXPECT_EQ(after.at("genuine").at("tests"), 4);
    EXPECT_EQ(after.at("protocol"), nlohmann::json::parse(R"({"name": "after", "enrol": [2, 3],
        "enrol_sweep": false, "window": null, "train_sessions": null, "impostor_entries": null,
        "tick_ms": 10.0, "suggest_frr": null})"));
    // c enrols from its entries 2 and 3 but has none after them to test: an exclusion, not
    // a failure to enrol.
    EXPECT_EQ(after.at("enrolment").at("skipped"), nlohmann::json::array());
    EXPECT_EQ(
        after.at("enrolment").at("excluded"),
        nlohmann::json::parse(R"([{"name": "c", "reason": "no entry after the enrolment pair"}])"));
    EXPECT_EQ(after.at("enrolment").at("enrolment_attempts"), 2);
    EXPECT_DOUBLE_EQ(after.at("enrolment").at("failure_to_enrol_rate").get<double>(), 0.0);
}

// With 2 training sessions a enrols from entries 3 and 4 (session 2) and b from 3 and 4
// (sessions 1 and 2); both are tested by session 3 only, one session on: a with 2 entries and b
// with 1. Their impostors are the other's first session: 3 of b's entries and 2 of a's.
TEST_F(CommandLine, TheBenchmarkTrainsOnTheFirstSessions) {
    std::ofstream(folder / "sessions.csv") << kTwoSubjectsInSessions;
    const std::vector<std::string> benchmark = {
        "sessions.csv",     "--tick-ms", "10",     "--protocol", "benchmark",
        "--train-sessions", "2",         "--json", "-"};
    const nlohmann::json json = jsonOf(run(benchmark));
    EXPECT_EQ(json.at("genuine").at("tests"), 3);
    EXPECT_EQ(json.at("impostor").at("tests"), 5);
    EXPECT_EQ(json.at("protocol").at("train_sessions"), 2);
    EXPECT_EQ(json.at("protocol").at("impostor_entries"), 5);
    ASSERT_EQ(json.at("ageing").size(), 1u);
    EXPECT_EQ(json.at("ageing")[0].at("session_distance"), 1);
    EXPECT_EQ(json.at("ageing")[0].at("tests"), 3);
    EXPECT_EQ(json.at("ageing")[0].at("refused"), json.at("genuine").at("tests").get<int>() -
                                                      json.at("genuine").at("within").get<int>());

    std::vector<std::string> options = benchmark;
    options.insert(options.end(), {"--impostor-entries", "1", "--enrol", "1,2"});
    const nlohmann::json first = jsonOf(run(options));
    EXPECT_EQ(first.at("impostor").at("tests"), 2);
    // Enrolled in session 1, both are tested two sessions on.
    EXPECT_EQ(first.at("ageing")[0].at("session_distance"), 2);

    std::vector<std::string> table(benchmark.begin(), benchmark.end() - 2);
    const ProgramRun printed = run(table);
    EXPECT_NE(printed.out.find("Protocol: benchmark, --train-sessions 2, enrolled from the last "
                               "two training entries,\n  --impostor-entries 5 of the first "
                               "session\n"),
              std::string::npos)
        << printed.out;
}

// a and b have 5 entries: with a window of 2 the pairs (1, 2) and (2, 3) enrol, each tested by
// the 2 entries after it; with 3 only (1, 2). c's 3 entries are too few for either.
TEST_F(CommandLine, TheSweepEnrolsEveryPairWithAWholeWindow) {
    for (const auto& [window, pairs] : {std::pair{"2", 4}, std::pair{"3", 2}}) {
        const nlohmann::json json = jsonOf(run(
            {"three.csv", "--tick-ms", "10", "--enrol-sweep", "--window", window, "--json", "-"}));
        EXPECT_EQ(json.at("enrol_sweep").at("pairs"), pairs) << window;
        EXPECT_EQ(json.at("genuine").at("tests"), pairs * std::stoi(window)) << window;
        EXPECT_EQ(json.at("protocol").at("name"), "after");
        EXPECT_EQ(json.at("protocol").at("window"), std::stoi(window));
        EXPECT_EQ(json.at("enrolment").at("excluded")[0].at("reason"),
                  "too few entries to test the enrolment");
        // Every pair is tested by the other subjects' entries too: its FAR is known.
        EXPECT_TRUE(json.at("enrol_sweep").at("far").at("mean").is_number()) << window;
        for (const auto& point : json.at("enrol_sweep").at("curve")) {
            EXPECT_TRUE(point.at("far").is_number()) << window;
        }
    }
    const ProgramRun plotted =
        run({"three.csv", "--tick-ms", "10", "--enrol-sweep", "--window", "2", "--plot", "p.svg"});
    ASSERT_EQ(plotted.status, 0) << plotted.err;
    EXPECT_NE(plotted.out.find("Learning curve"), std::string::npos);
    EXPECT_NE(textOf(folder / "p.svg").find("entries i and i+1"), std::string::npos);
}

// a's 3 genuine tests: the levels are fitted on the first 2 and judged on the third.
TEST_F(CommandLine, TheSuggestionIsAlsoJudgedOnHeldOutTests) {
    const nlohmann::json json =
        jsonOf(run({"three.csv", "--tick-ms", "10", "--suggest-frr", "0", "--json", "-"}));
    EXPECT_TRUE(json.at("by_subject")[0].contains("suggestion"));
    const nlohmann::json& a = json.at("suggestion_held_out").at("by_subject")[0];
    EXPECT_EQ(a.at("name"), "a");
    EXPECT_EQ(a.at("fit_tests"), 2);
    EXPECT_EQ(a.at("held_out_tests"), 1);
    EXPECT_TRUE(a.at("clipped").contains("frr"));
    EXPECT_EQ(json.at("suggestion_held_out").at("pooled").at("subjects"), 3);
}

// The verifier's replay of the entries worked by hand in the fixtures: its key in the JSON,
// the classic rule beside it, the curve over --thresholds and the warning that the recording
// has no holds.
TEST_F(CommandLine, TheSequentialReplayReportsTheVerifiersFigures) {
    std::ofstream(folder / "sequential.csv") << kSequentialEntries;
    const std::vector<std::string> sequential = {"sequential.csv",
                                                 "--protocol",
                                                 "sequential",
                                                 "--checkpoint",
                                                 "2",
                                                 "--bootstrap",
                                                 "0",
                                                 "--json",
                                                 "-",
                                                 "--impostor-entries",
                                                 "2"};
    const ProgramRun plain = run(sequential);
    EXPECT_NE(plain.err.find("warning: 8 entries have no holds"), std::string::npos) << plain.err;
    const nlohmann::json json = jsonOf(plain).at("sequential");
    const nlohmann::ordered_json inOrder = nlohmann::ordered_json::parse(plain.out);
    std::vector<std::string> keys;
    for (const auto& item : inOrder.at("sequential").items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"verifier", "threshold", "checkpoint", "frr", "far",
                                              "absorbed", "classic"}));
    EXPECT_EQ(json.at("verifier"), "manhattan-scaled");
    EXPECT_EQ(json.at("threshold"), 1.83);
    EXPECT_EQ(json.at("checkpoint"), 2);
    EXPECT_DOUBLE_EQ(json.at("frr").at("mean").get<double>(), 1.0 / 6.0);
    EXPECT_EQ(json.at("frr").at("pooled"), 0.25);
    EXPECT_EQ(json.at("far").at("pooled"), 0.5);
    EXPECT_EQ(json.at("far").at("ci"), nlohmann::json::parse("[null, null]"));
    EXPECT_EQ(json.at("absorbed"), 1);
    EXPECT_EQ(json.at("classic").at("frr").size(), 4U);

    // At 1 and 2 a4 (2.26) is refused as at 1.83: FRR (1/3 + 0) / 2. At 3 it joins a's
    // template, and every genuine test is accepted. FAR is 1/2 throughout, above FRR: no EER.
    std::vector<std::string> curve = sequential;
    curve.insert(curve.end(), {"--thresholds", "1:3:1", "--verifier-threshold", "3"});
    const nlohmann::json swept = jsonOf(run(curve)).at("sequential");
    EXPECT_EQ(swept.at("threshold"), 3.0);
    ASSERT_EQ(swept.at("curve").size(), 3U);
    EXPECT_EQ(swept.at("curve")[1].at("threshold"), 2.0);
    EXPECT_DOUBLE_EQ(swept.at("curve")[0].at("frr").get<double>(), 1.0 / 6.0);
    EXPECT_EQ(swept.at("curve")[2].at("frr"), 0.0);
    EXPECT_EQ(swept.at("curve")[2].at("far"), 0.5);
    EXPECT_EQ(swept.at("eer"), nullptr);
}

}  // namespace

namespace {

// The keypad's recording of three subjects with holds, one entry without, and the benchmark
// layout of the same entries written out by hand: H, DD and UD per key in seconds.
TEST_F(CommandLine, AllFeaturesOfARecordingAreThoseOfItsBenchmarkLayout) {
    std::string recorded =
        "subject,session,entry,latency1,latency2,latency3,latency4,latency5,latency6,latency7,"
        "kind,style_level,numeric_level,hold1,hold2,hold3,hold4,hold5,hold6,hold7,hold8\n";
    // Appended piece by piece: a literal before a string draws a false GCC 12 warning in
    // Release.
    std::string byHand = "subject,sessionIndex,rep";
    for (int key = 1; key <= 8; ++key) {
        byHand += ",H.";
        byHand += std::to_string(key);
        for (const char* time : {",DD.", ",UD."}) {
            if (key < 8) {
                byHand += time;
                byHand += std::to_string(key);
                byHand += '.';
                byHand += std::to_string(key + 1);
            }
        }
    }
    byHand += '\n';
    // Below a second, as a decimal of seconds: -20 is -0.020.
    const auto seconds = [](int ms) {
        std::string text = ms < 0 ? "-0." : "0.";
        text += std::to_string(1000 + std::abs(ms)).substr(1);
        return text;
    };
    for (const char* subject : {"a", "b", "c"}) {
        const int s = subject[0] - 'a';
        for (int entry = 1; entry <= 5; ++entry) {
            std::string latencies;
            std::string holds;
            std::string features;
            for (int key = 0; key < 8; ++key) {
                // The 3rd key of b is still down when the 4th goes down: UD is negative.
                const int hold = (s == 1 && key == 2) ? 260 : 60 + 15 * s + 7 * entry + 3 * key;
                const int latency = 150 + 40 * s + 11 * entry * (key % 3) + 5 * key;
                holds += ',';
                holds += std::to_string(hold);
                features += ',';
                features += seconds(hold);
                if (key < 7) {
                    latencies += ',';
                    latencies += std::to_string(latency);
                    for (const int time : {latency, latency - hold}) {
                        features += ',';
                        features += seconds(time);
                    }
                }
            }
            std::string place = subject;
            place += ",1,";
            place += std::to_string(entry);
            recorded += place;
            recorded += latencies;
            recorded += ",,,";
            recorded += holds;
            recorded += '\n';
            byHand += place;
            byHand += features;
            byHand += '\n';
        }
    }
    recorded += "a,1,6,200,200,200,200,200,200,200,,,,,,,,,,,\n";
    std::ofstream(folder / "mine.csv") << recorded;
    std::ofstream(folder / "by-hand.csv") << byHand;

    const std::vector<std::string> options = {
        "--features", "all", "--detectors", "manhattan,manhattan-scaled,mahalanobis",
        "--json",     "-"};
    std::vector<std::string> arguments = {"mine.csv"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const ProgramRun fromHolds = run(arguments);
    arguments[0] = "by-hand.csv";
    const ProgramRun fromHand = run(arguments);
    fs::remove(folder / "mine.csv");
    fs::remove(folder / "by-hand.csv");
    ASSERT_EQ(fromHolds.status, 0) << fromHolds.err;
    ASSERT_EQ(fromHand.status, 0) << fromHand.err;
    EXPECT_EQ(fromHolds.err,
              "tallowen-eval: warning: 1 entry has no holds: the keypad's rule replays it, the "
              "detectors of --features all leave it out\n");
    // The detectors see the same entries either way; the keypad's rule also replays a's
    // entry without holds, one genuine test more, and an impostor test of b and of c.
    const auto detectors = [](const std::string& json) {
        nlohmann::json trained = nlohmann::json::array();
        const nlohmann::json report = nlohmann::json::parse(json);
        for (const auto& detector : report.at("detectors")) {
            if (detector.at("name") != "keypad") {
                trained.push_back(detector);
            }
        }
        return trained;
    };
    EXPECT_EQ(detectors(fromHolds.out), detectors(fromHand.out));
    EXPECT_EQ(detectors(fromHolds.out).size(), 3u);
    const auto tests = [](const std::string& json, const char* kind) {
        return nlohmann::json::parse(json).at(kind).at("tests").get<int>();
    };
    EXPECT_EQ(tests(fromHolds.out, "genuine"), tests(fromHand.out, "genuine") + 1);
    EXPECT_EQ(tests(fromHolds.out, "impostor"), tests(fromHand.out, "impostor") + 2);
}

}  // namespace

namespace {

std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, ',');) {
        fields.push_back(field);
    }
    return fields;
}

std::string negatedText(const std::string& score) {
    return score[0] == '-' ? score.substr(1) : "-" + score;
}

// The detectors' list with its names left out, and the comparisons with theirs.
nlohmann::json withoutNames(nlohmann::json json) {
    for (auto& d : json.at("detectors")) {
        d.erase("name");
    }
    for (auto& c : json.at("comparisons")) {
        c.erase("a");
        c.erase("b");
    }
    return nlohmann::json{{"detectors", json.at("detectors")},
                          {"comparisons", json.at("comparisons")}};
}

}  // namespace

// A replay's scores file read back gives the replay's figures and comparisons. Its columns
// split into a plain file and a bob file, whose higher scores are genuine, give them once more,
// a system a file; so does a plain file of negated scores with --higher-is-genuine.
TEST_F(CommandLine, ScoresReadBackGiveTheReplaysFigures) {
    const std::vector<std::string> resamples = {"--bootstrap", "200", "--threads", "2"};
    std::vector<std::string> replayArguments = {sourcePath("data/IIITBh/IIITBh-Big.csv"),
                                                "--protocol",
                                                "benchmark",
                                                "--features",
                                                "all",
                                                "--detectors",
                                                "keypad,manhattan-scaled",
                                                "--scores",
                                                "s.csv",
                                                "--json",
                                                "r.json"};
    replayArguments.insert(replayArguments.end(), resamples.begin(), resamples.end());
    const ProgramRun replay = run(replayArguments);
    ASSERT_EQ(replay.status, 0) << replay.err;
    const auto replayJson = nlohmann::json::parse(textOf(folder / "r.json"));
    ASSERT_EQ(replayJson.at("comparisons").size(), 2u);

    const auto fromScores = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "--from-scores");
        arguments.insert(arguments.end(), resamples.begin(), resamples.end());
        const ProgramRun result = run(arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        return result;
    };
    const auto back = nlohmann::json::parse(fromScores({"s.csv", "--json", "-"}).out);
    EXPECT_EQ(back.at("detectors"), replayJson.at("detectors"));
    EXPECT_EQ(back.at("comparisons"), replayJson.at("comparisons"));
    EXPECT_EQ(back.at("comparison_groups"), replayJson.at("comparison_groups"));

    std::ifstream scores(folder / "s.csv");
    std::string line;
    std::getline(scores, line);
    std::ofstream plain(folder / "a.csv"), bob(folder / "b.txt"), negated(folder / "n.csv");
    plain << "subject,class,score\n";
    negated << "subject,class,score\n";
    while (std::getline(scores, line)) {
        const std::vector<std::string> f = fieldsOf(line);
        plain << f[0] << ',' << f[5] << ',' << f[6] << '\n';
        negated << f[0] << ',' << f[5] << ',' << negatedText(f[6]) << '\n';
        bob << f[0] << ' ' << f[2] << " t " << negatedText(f[9]) << '\n';
    }
    plain.close();
    bob.close();
    negated.close();
    const ProgramRun split = fromScores({"a.csv", "b.txt", "--json", "-", "--plot", "p.svg"});
    const auto splitJson = nlohmann::json::parse(split.out);
    EXPECT_EQ(withoutNames(splitJson), withoutNames(replayJson));
    EXPECT_EQ(splitJson.at("comparisons").at(0).at("a"), "a.csv");
    EXPECT_EQ(splitJson.at("comparisons").at(0).at("b"), "b.txt");
    EXPECT_EQ(splitJson.at("score_files").at(1),
              (nlohmann::json{
                  {"file", "b.txt"}, {"format", "bob 4-column"}, {"higher_is_genuine", true}}));
    EXPECT_NE(textOf(folder / "p.svg").find(">b.txt<"), std::string::npos);

    const auto keypad = withoutNames(splitJson).at("detectors").at(0);
    const auto higher = fromScores({"n.csv", "--higher-is-genuine", "--json", "-"});
    EXPECT_EQ(withoutNames(nlohmann::json::parse(higher.out)).at("detectors").at(0), keypad);
    const auto lower = fromScores({"n.csv", "--json", "-"});
    EXPECT_NE(withoutNames(nlohmann::json::parse(lower.out)).at("detectors").at(0), keypad);

    const ProgramRun table = fromScores({"a.csv", "b.txt"});
    EXPECT_NE(table.out.find("Scores: b.txt (bob 4-column, higher is genuine: read negated)\n"),
              std::string::npos)
        << table.out;
    EXPECT_NE(table.out.find("\nPaired comparisons: Wilcoxon signed-rank test"), std::string::npos);

    std::ofstream(folder / "bad.csv") << "subject,class,score\ns1,genuine,0.1\ns1,imp,0.2\n";
    const ProgramRun bad = run({"--from-scores", "a.csv", "bad.csv", "--json", "bad.json"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, "tallowen-eval: bad.csv:3: class must be genuine or impostor, not 'imp'\n");
    EXPECT_FALSE(fs::exists(folder / "bad.json"));
}
