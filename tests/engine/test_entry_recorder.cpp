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
#include <tuple>
#include <vector>

#include "BusyLock.h"
#include "ChildProcess.h"
#include "EntryRecorder.h"
#include "FileSizeLimit.h"
#include "RefusedLocks.h"
#include "ScratchFiles.h"
#include "StoppedLockHolder.h"
#include "SubjectName.h"

namespace {

const std::string kHeaderLine = std::string(EntryRecorder::kHeader) + "\n";

// Key moments 0 ms, 375 ms (24 periods of 15.625 ms), then steps of 15.625 ms, 100 ms, ...
constexpr std::array<std::int64_t, 8> kMoments{0,         375'000,   390'625,   490'625,
                                               1'490'625, 1'490'626, 1'491'000, 1'600'000};
const std::string kLatencies = "375,15.625,100,1000,0.001,0.374,109";
const ClosedEntry kSet{EntryKind::set, kMoments};
const ClosedEntry kVerify{EntryKind::verify, kMoments};
// A test judged against the stored levels S 36 and N 12.
const ClosedEntry kTest{EntryKind::test, kMoments, StoredLevels{36, 12}};
const std::string kHeaderWithoutLevelsLine =
    std::string(EntryRecorder::kHeaderWithoutLevels) + "\n";
const std::string kHeaderWithoutHoldsLine = std::string(EntryRecorder::kHeaderWithoutHolds) + "\n";
// The hold columns of an entry without holds.
const std::string kNoHolds = ",,,,,,,,";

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
        // Every header that rows can be appended under is named.
        EXPECT_EQ(refusal, file.string() +
                               ": its first line is not the header of recorded entries, so "
                               "nothing is appended to it; expected one of:\n" +
                               EntryRecorder::kHeader + "\n" + EntryRecorder::kHeaderWithoutHolds +
                               "\n" + EntryRecorder::kHeaderWithoutLevels);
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
    {"RowsAlready", kHeaderLine + "bo,1,1," + kLatencies + ",test,7,10\n", true,
     kHeaderLine + "bo,1,1," + kLatencies + ",test,7,10\n"},
    {"HeaderWithoutHolds", kHeaderWithoutHoldsLine, true, kHeaderWithoutHoldsLine},
    {"HeaderWithoutLevels", kHeaderWithoutLevelsLine, true, kHeaderWithoutLevelsLine},
    {"HeaderWithoutLevelsOrItsNewline", EntryRecorder::kHeaderWithoutLevels, true,
     EntryRecorder::kHeaderWithoutLevels},
    {"BenchmarkLayout", "subject,sessionIndex,rep,H.period,DD.period.t\ns002,1,1,0.1,0.2\n", false,
     ""},
    {"OwnLayoutWithoutKind",
     "subject,session,entry,latency1,latency2,latency3,latency4,latency5,latency6,latency7\n",
     false, ""},
    {"HeaderWithMore", std::string(EntryRecorder::kHeader) + ",extra\n", false, ""},
    {"HeaderWithOneHold", std::string(EntryRecorder::kHeaderWithoutHolds) + ",hold1\n", false, ""},
    {"HeaderWithOneLevel", std::string(EntryRecorder::kHeaderWithoutLevels) + ",style_level\n",
     false, ""},
    {"HeaderOfALongerFirstLine", std::string(EntryRecorder::kHeader) + "," + std::string(200, 'x'),
     false, ""},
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

TEST_F(RecorderTest, RefusesASubjectThatBreaksTheRuleForNames) {
    for (const std::string& subject :
         {std::string(), std::string(" "), std::string("bob "), std::string("ann\nlee"),
          std::string("tab\there"), std::string("J\xf8rgen")}) {
        EXPECT_EQ(open(subject), nullptr) << subject;
        EXPECT_EQ(refusal, "the subject name \"" + subject + "\" cannot be recorded: " +
                               subjectNameFault(subject).value_or("(no fault)"));
    }
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is created for a bad subject";
}

TEST_F(RecorderTest, WritesWholeRowsWithLatenciesAndNeverTheDigits) {
    const std::unique_ptr<EntryRecorder> recorder = open();
    ASSERT_NE(recorder, nullptr) << refusal;
    ASSERT_FALSE(recorder->append({kSet, kVerify}));
    ASSERT_FALSE(recorder->append({kTest}));
    ASSERT_FALSE(recorder->append({{EntryKind::test, kMoments, StoredLevels{0, 50}}}));
    EXPECT_EQ(readText(file), kHeaderLine + "ann,1,1," + kLatencies + ",set,," + kNoHolds +
                                  "\nann,1,2," + kLatencies + ",verify,," + kNoHolds +
                                  "\nann,1,3," + kLatencies + ",test,36,12" + kNoHolds +
                                  "\nann,1,4," + kLatencies + ",test,0,50" + kNoHolds + "\n");
}

// Release minus press of each key, exactly in milliseconds: whole, in microseconds, of 0 (a
// press and release in one millisecond stamp), and held across the next key's press.
TEST_F(RecorderTest, WritesEachKeysHoldExactlyInMilliseconds) {
    const std::unique_ptr<EntryRecorder> recorder = open();
    ASSERT_NE(recorder, nullptr) << refusal;
    KeyStrokes strokes;
    strokes.pressUs = kMoments;
    const std::array<std::int64_t, 8> holdsUs{96'000, 15'625,  0,      1'200'001,
                                              1,      375'000, 80'500, 2'000'000};
    for (std::size_t key = 0; key < 8; ++key) {
        strokes.releaseUs[key] = kMoments[key] + holdsUs[key];
    }
    ClosedEntry test = kTest;
    test.strokes = strokes;
    ASSERT_FALSE(recorder->append({test}));
    EXPECT_EQ(lines(readText(file)).at(1), "ann,1,1," + kLatencies +
                                               ",test,36,12,96,15.625,0,1200.001,0.001,375,80.5,"
                                               "2000");
}

TEST_F(RecorderTest, AFileWithAnEarlierHeaderKeepsItsLayout) {
    ClosedEntry held = kTest;
    held.strokes = KeyStrokes{kMoments, kMoments};
    const std::string withoutLevels = kHeaderWithoutLevelsLine + "bo,1,1," + kLatencies + ",test\n";
    writeText(file, withoutLevels);
    std::unique_ptr<EntryRecorder> recorder = open();
    ASSERT_NE(recorder, nullptr) << refusal;
    ASSERT_FALSE(recorder->append({kSet, kVerify}));
    ASSERT_FALSE(recorder->append({held}));
    EXPECT_EQ(readText(file), withoutLevels + "ann,2,1," + kLatencies + ",set\n" + "ann,2,2," +
                                  kLatencies + ",verify\n" + "ann,2,3," + kLatencies + ",test\n");

    const std::string withoutHolds =
        kHeaderWithoutHoldsLine + "bo,1,1," + kLatencies + ",test,7,10\n";
    writeText(file, withoutHolds);
    recorder = open();
    ASSERT_NE(recorder, nullptr) << refusal;
    ASSERT_FALSE(recorder->append({kVerify, held}));
    EXPECT_EQ(readText(file), withoutHolds + "ann,2,1," + kLatencies + ",verify,,\n" + "ann,2,2," +
                                  kLatencies + ",test,36,12\n");
}

struct NameFieldCase {
    const char* label;
    std::string name;
    std::string field;  // as the row begins
};

void PrintTo(const NameFieldCase& c, std::ostream* out) {
    *out << c.label;
}

class NameFields : public RecorderTest, public testing::WithParamInterface<NameFieldCase> {};

// RFC 4180: a field that holds a comma or a quote is quoted, and its quotes are doubled.
TEST_P(NameFields, AreQuotedWhereTheNameNeedsIt) {
    const std::unique_ptr<EntryRecorder> recorder = open(GetParam().name);
    ASSERT_NE(recorder, nullptr) << refusal;
    ASSERT_FALSE(recorder->append({kTest}));
    EXPECT_EQ(lines(readText(file)).at(1),
              GetParam().field + ",1,1," + kLatencies + ",test,36,12" + kNoHolds);
}

INSTANTIATE_TEST_SUITE_P(Recorder, NameFields,
                         testing::Values(NameFieldCase{"Plain", "Ann Lee-2", "Ann Lee-2"},
                                         NameFieldCase{"Letters", "J\xc3\xb8rgen", "J\xc3\xb8rgen"},
                                         NameFieldCase{"Comma", "lee, ann", "\"lee, ann\""},
                                         NameFieldCase{"Quotes", "ann \"a\" lee",
                                                       "\"ann \"\"a\"\" lee\""},
                                         NameFieldCase{"OnlyAQuote", "\"", "\"\"\"\""}),
                         [](const auto& info) { return std::string(info.param.label); });

struct LatencyCase {
    const char* label;
    std::int64_t us;
    const char* text;
};

void PrintTo(const LatencyCase& c, std::ostream* out) {
    *out << c.label;
}

class Latencies : public RecorderTest, public testing::WithParamInterface<LatencyCase> {};

// Milliseconds with the decimals the microseconds need and no more, so that a row replays
// to the very moments the keys were taken at.
TEST_P(Latencies, AreWrittenExactlyInMilliseconds) {
    const std::unique_ptr<EntryRecorder> recorder = open();
    ASSERT_NE(recorder, nullptr) << refusal;
    std::array<std::int64_t, 8> moments{};
    for (std::size_t key = 1; key < moments.size(); ++key) {
        moments[key] = moments[key - 1] + (key == 4 ? GetParam().us : 1000);
    }
    ASSERT_FALSE(recorder->append({{EntryKind::test, moments, StoredLevels{7, 10}}}));
    EXPECT_EQ(lines(readText(file)).at(1),
              std::string("ann,1,1,1,1,1,") + GetParam().text + ",1,1,1,test,7,10" + kNoHolds);
}

INSTANTIATE_TEST_SUITE_P(
    Recorder, Latencies,
    testing::Values(LatencyCase{"Whole", 375'000, "375"}, LatencyCase{"Half", 312'500, "312.5"},
                    LatencyCase{"HalfOfOne", 500, "0.5"}, LatencyCase{"Tenth", 12'100, "12.1"},
                    LatencyCase{"Hundredths", 1'050, "1.05"},
                    LatencyCase{"OneMicrosecond", 1, "0.001"}, LatencyCase{"Zero", 0, "0"},
                    LatencyCase{"AnHour", 3'600'000'000, "3600000"}),
    [](const auto& info) { return std::string(info.param.label); });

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
    ASSERT_FALSE(recorder->append({kTest}));
    EXPECT_EQ(recorder->session(), c.session);
    const std::vector<std::string> all = lines(readText(file));
    EXPECT_EQ(all.back(),
              "ann," + std::to_string(c.session) + ",1," + kLatencies + ",test,36,12" + kNoHolds);
}

const std::string kRow = "," + kLatencies + ",test,36,12" + kNoHolds + "\n";

// Sessions 1 to 2,000 of one subject, with session 1,999 first: over 100 kB, more than one
// block of the reader.
std::string manySessions() {
    std::string rows = "bo,1999,1" + kRow;
    for (int session = 1; session <= 2000; ++session) {
        if (session != 1999) {
            rows += "bo," + std::to_string(session) + ",1" + kRow;
        }
    }
    return rows;
}

const SessionCase kSessionCases[] = {
    {"NoRows", "", 1},
    {"InOrder", "bo,1,1" + kRow + "bo,2,1" + kRow, 3},
    {"OutOfOrderAndOtherSubjects", "bo,3,1" + kRow + "cy,7,1" + kRow + "bo,2,1" + kRow, 8},
    {"NotANumberIsPassedOver",
     "bo,x7,1" + kRow + "bo,7x,1" + kRow + "bo,,1" + kRow + "bo,2,1" + kRow, 3},
    {"LastLineWithoutNewline", "bo,4,1," + kLatencies + ",test", 5},
    {"QuotedNamesWithCommas", "\"bo,9\",4,1" + kRow + "\"a \"\"b,8\"\",c\",2,1" + kRow, 5},
    {"MoreThanOneReadBlock", manySessions(), 2001},
};

INSTANTIATE_TEST_SUITE_P(Recorder, Sessions, testing::ValuesIn(kSessionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecorderTest, TwoRunsOnOneFileCountAsTwoSessions) {
    const std::unique_ptr<EntryRecorder> first = open("ann");
    const std::unique_ptr<EntryRecorder> second = open("bo");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_FALSE(second->append({kTest}));
    ASSERT_FALSE(first->append({kTest}));
    ASSERT_FALSE(second->append({kTest}));
    EXPECT_EQ(readText(file), kHeaderLine + "bo,1,1" + kRow + "ann,2,1" + kRow + "bo,1,2" + kRow);
}

TEST_F(RecorderTest, TwoProgramsRecordingAtOnceInterleaveWholeRows) {
    ASSERT_NE(open(), nullptr) << refusal;
    // The verify entries with holds of 1 ms each, the set entries without.
    ClosedEntry verify = kVerify;
    verify.strokes = KeyStrokes{kMoments, kMoments};
    for (std::int64_t& release : verify.strokes->releaseUs) {
        release += 1000;
    }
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
                if (recorder->append({kSet, verify})) {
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
        expected +=
            "," + kLatencies + (entry % 2 == 1 ? ",set,," + kNoHolds : ",verify,,,1,1,1,1,1,1,1,1");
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
        EXPECT_TRUE(recorder->append({kSet, kVerify}));
        EXPECT_EQ(readText(file), kHeaderLine);
        EXPECT_EQ(recorder->session(), 0);
    }
    ASSERT_FALSE(recorder->append({kTest}));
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
            if (recorder == nullptr ||
                recorder->append({kTest}) != std::error_code(ENOLCK, std::generic_category())) {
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

struct HeldLockCase {
    const char* name;
    std::string content;
    bool openFirst;  // the recorder is opened before the lock is taken, and then appends
};

void PrintTo(const HeldLockCase& c, std::ostream* out) {
    *out << c.name;
}

class HeldLock : public RecorderTest, public testing::WithParamInterface<HeldLockCase> {};

// Another program stopped while it holds the file's lock: the recorder waits
// kRecordLockPatience for its turn, then gives up with the reason and writes nothing, at
// start as during typing, instead of waiting for good.
TEST_P(HeldLock, TheRecorderGivesUpWithTheReasonAndWritesNothing) {
    const HeldLockCase& c = GetParam();
    writeText(file, c.content);
    const std::unique_ptr<EntryRecorder> opened = c.openFirst ? open() : nullptr;
    ASSERT_EQ(opened == nullptr, !c.openFirst) << refusal;
    const StoppedLockHolder holder(file);
    ChildProcess child(
        [&] {
            if (opened) {
                return opened->append({kTest}) == make_error_code(BusyLock::recordFileHeld) &&
                               opened->session() == 0
                           ? 0
                           : 1;
            }
            return open() == nullptr &&
                           refusal == file.string() + ": " +
                                          make_error_code(BusyLock::recordFileHeld).message()
                       ? 0
                       : 1;
        },
        kHangLimitSeconds);
    const ChildEnd end = child.wait();
    EXPECT_FALSE(end.hung()) << "the recorder waited for the lock without end";
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_EQ(readText(file), c.content);
}

const HeldLockCase kHeldLockCases[] = {
    {"OpeningAnEmptyFile", "", false},
    {"OpeningARecordedFile", kHeaderLine + "bo,1,1" + kRow, false},
    {"Appending", kHeaderLine + "bo,1,1" + kRow, true},
};

INSTANTIATE_TEST_SUITE_P(Recorder, HeldLock, testing::ValuesIn(kHeldLockCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BusyRecordFile, IsToldWithThePatience) {
    EXPECT_EQ(make_error_code(BusyLock::recordFileHeld).message(),
              "another program has held the file's lock for more than 2 s");
}

// Programs started on one empty file at the same moment: only the first to hold the lock
// finds the file empty. Many rounds, each released at once through a pipe, so that an
// opening that looked at the size before its turn would write a second header in some.
TEST_F(RecorderTest, ProgramsOpeningAnEmptyFileAtOnceWriteOneHeader) {
    constexpr int kRounds = 100;
    constexpr int kPrograms = 4;
    for (int round = 0; round < kRounds; ++round) {
        writeText(file, "");
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        std::vector<std::unique_ptr<ChildProcess>> programs;
        for (int program = 0; program < kPrograms; ++program) {
            programs.push_back(std::make_unique<ChildProcess>(
                [&] {
                    ::close(start[1]);
                    char ignored = 0;
                    std::ignore = ::read(start[0], &ignored, 1);  // until the test closes it
                    return open() == nullptr ? 1 : 0;
                },
                kHangLimitSeconds));
        }
        ::close(start[0]);
        ::close(start[1]);
        for (const auto& program : programs) {
            const ChildEnd end = program->wait();
            ASSERT_EQ(end.exitCode, 0) << "round " << round;
        }
        ASSERT_EQ(readText(file), kHeaderLine) << "round " << round;
    }
}

}  // namespace
