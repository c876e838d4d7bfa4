#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "EntryRecorder.h"
#include "FileSizeLimit.h"
#include "RefusedLocks.h"
#include "ScratchFiles.h"

namespace {

const std::string kHeaderLine = std::string(EntryRecorder::kHeader) + "\n";

// Key moments 0 ms, 375 ms (24 periods of 15.625 ms), then steps of 15.625 ms, 100 ms, ...
constexpr std::array<std::int64_t, 8> kMoments{0,         375'000,   390'625,   490'625,
                                               1'490'625, 1'490'626, 1'491'000, 1'600'000};
const std::string kLatencies = "375,15.625,100,1000,0.001,0.374,109";

std::string readText(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = readBytes(path);
    return {bytes.begin(), bytes.end()};
}

void writeText(const std::filesystem::path& path, const std::string& text) {
    writeBytes(path, {text.begin(), text.end()});
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

class RecorderTest : public testing::Test {
  protected:
    std::unique_ptr<EntryRecorder> open(const std::string& subject = "ann") {
        refusal.clear();
        return EntryRecorder::open(file, subject, refusal);
    }

    ScratchFolder folder;
    std::filesystem::path file = folder.path() / "mine.csv";
    std::string refusal;
};

struct OpeningCase {
    const char* name;
    std::optional<std::string> content;  // none: the file does not exist
    bool accepted;
    std::string contentAfterOpening;  // when accepted
};

void PrintTo(const OpeningCase& c, std::ostream* out) {
    *out << c.name;
}

class Opening : public RecorderTest, public testing::WithParamInterface<OpeningCase> {};

TEST_P(Opening, WritesTheHeaderOnlyWhenNeededAndRefusesAForeignFile) {
    const OpeningCase& c = GetParam();
    if (c.content) {
        writeText(file, *c.content);
    }
    const std::unique_ptr<EntryRecorder> recorder = open();
    if (!c.accepted) {
        EXPECT_EQ(recorder, nullptr);
        EXPECT_NE(refusal.find(file.string() + ": its first line is not the header"),
                  std::string::npos)
            << refusal;
        EXPECT_EQ(readText(file), *c.content) << "a refused file is left as it was";
        return;
    }
    ASSERT_NE(recorder, nullptr) << refusal;
    EXPECT_EQ(readText(file), c.contentAfterOpening);
    EXPECT_EQ(recorder->session(), 0) << "no session is claimed before the first row";
}

const OpeningCase kOpeningCases[] = {
    {"NewFile", std::nullopt, true, kHeaderLine},
    {"EmptyFile", "", true, kHeaderLine},
    {"HeaderOnly", kHeaderLine, true, kHeaderLine},
    {"HeaderWithoutItsNewline", EntryRecorder::kHeader, true, EntryRecorder::kHeader},
    {"RowsAlready", kHeaderLine + "bo,1,1," + kLatencies + ",test\n", true,
     kHeaderLine + "bo,1,1," + kLatencies + ",test\n"},
    {"BenchmarkLayout", "subject,sessionIndex,rep,H.period,DD.period.t\ns002,1,1,0.1,0.2\n", false,
     ""},
    {"OwnLayoutWithoutKind",
     "subject,session,entry,latency1,latency2,latency3,latency4,latency5,latency6,latency7\n",
     false, ""},
    {"HeaderWithMore", std::string(EntryRecorder::kHeader) + ",extra\n", false, ""},
    {"NotText", std::string("\0\0\0\0", 4), false, ""},
};

INSTANTIATE_TEST_SUITE_P(Recorder, Opening, testing::ValuesIn(kOpeningCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecorderTest, ANewFileIsTheOwnersAlone) {
    ASSERT_NE(open(), nullptr) << refusal;
    EXPECT_EQ(permissionBits(file), 0600u);
}

TEST_F(RecorderTest, RefusesWhatIsNotARegularFile) {
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    EXPECT_EQ(open(), nullptr) << "a named pipe is refused, not waited on";
    EXPECT_EQ(refusal, file.string() + ": not a regular file");

    file = folder.path();
    EXPECT_EQ(open(), nullptr);
    EXPECT_EQ(refusal.rfind(file.string() + ": ", 0), 0u) << refusal;
}

TEST_F(RecorderTest, RefusesASubjectThatDoesNotFitInAField) {
    for (const std::string subject : {"", "ann,lee", "ann\"", "ann\nlee", "tab\there"}) {
        EXPECT_EQ(open(subject), nullptr) << subject;
        EXPECT_NE(refusal.find("cannot be recorded"), std::string::npos) << refusal;
    }
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is created for a bad subject";
    EXPECT_NE(open("Ann Lee-2"), nullptr) << refusal;
}

TEST_F(RecorderTest, WritesWholeRowsWithLatenciesAndNeverTheDigits) {
    const std::unique_ptr<EntryRecorder> recorder = open();
    ASSERT_NE(recorder, nullptr) << refusal;
    ASSERT_FALSE(recorder->append({{EntryKind::set, kMoments}, {EntryKind::verify, kMoments}}));
    ASSERT_FALSE(recorder->append({{EntryKind::test, kMoments}}));
    EXPECT_EQ(readText(file), kHeaderLine + "ann,1,1," + kLatencies + ",set\n" + "ann,1,2," +
                                  kLatencies + ",verify\n" + "ann,1,3," + kLatencies + ",test\n");
}

struct SessionCase {
    const char* name;
    std::string rows;  // after the header
    std::int64_t session;
};

void PrintTo(const SessionCase& c, std::ostream* out) {
    *out << c.name;
}

class Sessions : public RecorderTest, public testing::WithParamInterface<SessionCase> {};

TEST_P(Sessions, ARunTakesTheNextFreeNumber) {
    const SessionCase& c = GetParam();
    writeText(file, kHeaderLine + c.rows);
    const std::unique_ptr<EntryRecorder> recorder = open();
    ASSERT_NE(recorder, nullptr) << refusal;
    ASSERT_FALSE(recorder->append({{EntryKind::test, kMoments}}));
    EXPECT_EQ(recorder->session(), c.session);
    const std::vector<std::string> all = lines(readText(file));
    EXPECT_EQ(all.back(), "ann," + std::to_string(c.session) + ",1," + kLatencies + ",test");
}

const std::string kRow = "," + kLatencies + ",test\n";

const SessionCase kSessionCases[] = {
    {"NoRows", "", 1},
    {"InOrder", "bo,1,1" + kRow + "bo,2,1" + kRow, 3},
    {"OutOfOrderAndOtherSubjects", "bo,3,1" + kRow + "cy,7,1" + kRow + "bo,2,1" + kRow, 8},
    {"NotANumberIsPassedOver",
     "bo,x7,1" + kRow + "bo,7x,1" + kRow + "bo,,1" + kRow + "bo,2,1" + kRow, 3},
    {"LastLineWithoutNewline", "bo,4,1," + kLatencies + ",test", 5},
};

INSTANTIATE_TEST_SUITE_P(Recorder, Sessions, testing::ValuesIn(kSessionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecorderTest, TwoRunsOnOneFileCountAsTwoSessions) {
    const std::unique_ptr<EntryRecorder> first = open("ann");
    const std::unique_ptr<EntryRecorder> second = open("bo");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_FALSE(second->append({{EntryKind::test, kMoments}}));
    ASSERT_FALSE(first->append({{EntryKind::test, kMoments}}));
    ASSERT_FALSE(second->append({{EntryKind::test, kMoments}}));
    EXPECT_EQ(readText(file), kHeaderLine + "bo,1,1" + kRow + "ann,2,1" + kRow + "bo,1,2" + kRow);
}

TEST_F(RecorderTest, TwoProgramsRecordingAtOnceInterleaveWholeRows) {
    ASSERT_NE(open(), nullptr) << refusal;
    constexpr int kRows = 300;
    const std::string subjects[] = {"ann", "bo"};
    std::vector<pid_t> children;
    for (const std::string& subject : subjects) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::string ignored;
            const std::unique_ptr<EntryRecorder> recorder =
                EntryRecorder::open(file, subject, ignored);
            for (int row = 0; recorder && row < kRows; ++row) {
                if (recorder->append({{EntryKind::set, kMoments}, {EntryKind::verify, kMoments}})) {
                    ::_exit(1);
                }
            }
            ::_exit(recorder ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    const std::vector<std::string> all = lines(readText(file));
    ASSERT_EQ(all.size(), 1u + 2 * 2 * kRows);
    EXPECT_EQ(all[0], EntryRecorder::kHeader);
    std::map<std::string, int> next{{"ann", 1}, {"bo", 1}};
    std::map<std::string, std::set<std::string>> sessions;
    for (std::size_t i = 1; i < all.size(); ++i) {
        const std::string& line = all[i];
        const std::string subject = line.substr(0, line.find(','));
        ASSERT_TRUE(next.count(subject)) << line;
        const std::size_t afterSession = line.find(',', subject.size() + 1);
        sessions[subject].insert(
            line.substr(subject.size() + 1, afterSession - subject.size() - 1));
        const int entry = next[subject]++;
        std::string expected = std::string(",") + std::to_string(entry);
        expected += "," + kLatencies + (entry % 2 == 1 ? ",set" : ",verify");
        EXPECT_EQ(line.substr(afterSession), expected) << "line " << i;
    }
    // Each program is one session of its own, whichever wrote first.
    ASSERT_EQ(sessions["ann"].size(), 1u);
    ASSERT_EQ(sessions["bo"].size(), 1u);
    EXPECT_EQ((std::set<std::string>{*sessions["ann"].begin(), *sessions["bo"].begin()}),
              (std::set<std::string>{"1", "2"}));
}

TEST_F(RecorderTest, AFailedWriteLeavesTheFileAsItWasAndClaimsNoSession) {
    const std::unique_ptr<EntryRecorder> recorder = open();
    ASSERT_NE(recorder, nullptr) << refusal;
    {
        // Room for half the batch: the write is cut short and must be undone.
        const FileSizeLimit limit(kHeaderLine.size() + 40);
        EXPECT_TRUE(recorder->append({{EntryKind::set, kMoments}, {EntryKind::verify, kMoments}}));
        EXPECT_EQ(readText(file), kHeaderLine);
        EXPECT_EQ(recorder->session(), 0);
    }
    ASSERT_FALSE(recorder->append({{EntryKind::test, kMoments}}));
    EXPECT_EQ(readText(file), kHeaderLine + "ann,1,1" + kRow);
}

// Long enough for a child that works; one that blocks fails its case instead of the run.
constexpr unsigned kHangLimitSeconds = 20;

// How a child that records without file locks ended.
enum LockRefusalEnd {
    kNothingWritten = 0,
    kNoFilter,
    kOpenedWithoutTheLock,
    kAppendedWithoutTheLock,
    kSessionClaimed,
};

struct LockRefusalCase {
    const char* name;
    std::string content;
    bool openFirst;  // the recorder is opened before the locks go, and then appends
};

void PrintTo(const LockRefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class LockRefused : public RecorderTest, public testing::WithParamInterface<LockRefusalCase> {};

// Writers take turns only under the lock: without it neither the header nor a row goes in.
TEST_P(LockRefused, NothingIsWrittenAndNoSessionClaimed) {
    const LockRefusalCase& c = GetParam();
    writeText(file, c.content);
    ChildProcess child(
        [&] {
            std::unique_ptr<EntryRecorder> recorder = c.openFirst ? open() : nullptr;
            if (!refuseFileLocks()) {
                return kNoFilter;
            }
            if (!c.openFirst) {
                return open() == nullptr && refusal.find(file.string() + ": ") == 0
                           ? kNothingWritten
                           : kOpenedWithoutTheLock;
            }
            if (recorder == nullptr || recorder->append({{EntryKind::test, kMoments}}) !=
                                           std::error_code(ENOLCK, std::generic_category())) {
                return kAppendedWithoutTheLock;
            }
            return recorder->session() == 0 ? kNothingWritten : kSessionClaimed;
        },
        kHangLimitSeconds);
    const ChildEnd end = child.wait();
    if (end.exitCode == kNoFilter) {
        GTEST_SKIP() << "the kernel refuses a seccomp filter here";
    }
    EXPECT_EQ(end.exitCode, kNothingWritten);
    EXPECT_EQ(readText(file), c.content);
}

const LockRefusalCase kLockRefusalCases[] = {
    {"OpeningAnEmptyFile", "", false},
    {"OpeningARecordedFile", kHeaderLine + "bo,1,1" + kRow, false},
    {"Appending", kHeaderLine + "bo,1,1" + kRow, true},
};

INSTANTIATE_TEST_SUITE_P(Recorder, LockRefused, testing::ValuesIn(kLockRefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
