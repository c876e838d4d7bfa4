// The keypad's rhythm check with --verifier: the block below the Result window's report, its
// score against the recorded times, the template saved with the profile and its refusals.

#include <sys/stat.h>

#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <iterator>

#include "CsvReader.h"
#include "EntryRecorder.h"
#include "MainWindowFixture.h"
#include "ReportLines.h"
#include "SequentialReplay.h"
#include "TemplateFile.h"
#include "VerifierEntries.h"

namespace {

constexpr std::uint32_t kSetTicks[7] = {20, 45, 60, 90, 110, 130, 150};
constexpr std::uint32_t kVerifyTicks[7] = {24, 44, 66, 90, 105, 131, 155};
constexpr std::uint32_t kNearTicks[7] = {22, 44, 63, 90, 108, 130, 152};
constexpr std::uint32_t kFarTicks[7] = {60, 90, 100, 200, 230, 280, 300};
constexpr std::size_t kClassicLines = 18;

// The whole of a file, as the template's tests look at it.
std::string contentOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class RhythmCheckTest : public MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        verifier = VerifierSettings{};
    }
    void startRecording() {
        std::string refusal;
        recorder =
            EntryRecorder::open(recordFile, "ann", refusal, EntryRecorder::IfMissing::create, true);
        ASSERT_NE(recorder, nullptr) << refusal;
        start();
        form1->recordEntriesTo(recorder.get());
        clock.advance(6000);
    }
    void enrol() {
        click(form1->Button11);
        typeEntry(nowMs() + 100, "24681357", kSetTicks);
        clock.advance(2500);
        typeEntry(nowMs() + 10, "24681357", kVerifyTicks);
        clock.advance(5000);
    }
    void test(const std::uint32_t ticks[7]) {
        click(form1->Button12);
        typeEntry(nowMs() + 40, "24681357", ticks);
        clock.advance(5000);
    }
    std::vector<std::string> shownBlock() const {
        std::vector<std::string> lines;
        for (int row = kClassicLines; row < form2->ListBox1->count(); ++row) {
            lines.push_back(form2->ListBox1->item(row)->text().toStdString());
        }
        return lines;
    }

    std::filesystem::path recordFile =
        std::filesystem::path(dataHome.path().toStdString()) / "mine.csv";
    std::unique_ptr<EntryRecorder> recorder;
};

// The window's block equals tallowen-eval's sequential replay of the recording: the template
// from the set and verify rows, a near test accepted and joining, a far one refused.
TEST_F(RhythmCheckTest, ScoresEachTestAsTheReplayOfTheRecordingDoes) {
    startRecording();
    enrol();
    test(kNearTicks);
    const std::vector<std::string> afterNear = shownBlock();
    test(kFarTicks);
    const std::vector<std::string> afterFar = shownBlock();

    DataSet data;
    ASSERT_FALSE(readEntryFile(recordFile, data, {true, true}));
    Protocol protocol;
    protocol.name = ProtocolName::sequential;
    const Plan plan = planSubjects(data, protocol);
    const std::vector<SequentialSubject> replayed =
        replaySequential(verifierEntriesOf(data), plan, VerifierSettings{}, kDefaultCheckpoint, 1);
    ASSERT_EQ(replayed.size(), 1U);
    ASSERT_EQ(replayed[0].tests.size(), 2U);
    const RhythmDecision& near = replayed[0].tests[0].decision;
    const RhythmDecision& far = replayed[0].tests[1].decision;
    ASSERT_TRUE(near.accepted);
    ASSERT_FALSE(far.accepted);
    EXPECT_EQ(afterNear, rhythmLines("manhattan-scaled", kDefaultVerifierThreshold, near));
    EXPECT_EQ(afterFar, rhythmLines("manhattan-scaled", kDefaultVerifierThreshold, far));
    EXPECT_EQ(afterFar[2], "  Template : 3 entries");

    // The rows carry the very score and decision: the last two fields of the two tests'.
    const std::string recorded = contentOf(recordFile);
    for (const RhythmDecision& decision : {near, far}) {
        std::array<char, 32> score{};
        char* end = std::to_chars(score.data(), score.data() + score.size(), decision.score).ptr;
        std::string fields = ",";
        fields.append(score.data(), end);
        fields += decision.accepted ? ",accepted\n" : ",refused\n";
        EXPECT_NE(recorded.find(fields), std::string::npos) << fields << " in\n" << recorded;
    }
}

TEST_F(RhythmCheckTest, TheBlockFitsTheListWithoutChangingTheWindow) {
    startRecording();
    enrol();
    test(kNearTicks);
    ASSERT_EQ(form2->ListBox1->count(), 21);
    // Measured on the window: the last row lies whole inside the list's viewport.
    const QRect last = form2->ListBox1->visualItemRect(form2->ListBox1->item(20));
    EXPECT_LE(last.bottom(), form2->ListBox1->viewport()->height() - 1);
    EXPECT_EQ(form2->size(), QSize(330, 366));
}

TEST_F(RhythmCheckTest, TheTemplateIsSavedWithTheProfileAndRestored) {
    startRecording();
    enrol();
    test(kNearTicks);
    dialogs.answers = {true};
    form1->CloseAll();
    const std::filesystem::path saved = templatePathOf(profilePath());
    struct stat status {};
    ASSERT_EQ(::stat(saved.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600U);
    const std::string content = contentOf(saved);
    // The header, the enrolment and 3 entries; times only, never the digits.
    EXPECT_EQ(std::count(content.begin(), content.end(), '\n'), 5);
    EXPECT_EQ(content.find("24681357"), std::string::npos) << content;

    // A new run takes the template up where it was: the next test finds 3 entries.
    windows.reset();
    start();
    clock.advance(6000);
    test(kNearTicks);
    EXPECT_EQ(shownBlock().at(2), "  Template : 4 entries");
    EXPECT_TRUE(dialogs.warnings.isEmpty()) << dialogs.warnings.join("; ").toStdString();
}

struct RefusedCase {
    const char* name;
    std::string text;  // the template file's content; "{enrolment}" stands for the right line
    const char* fault;
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.name;
}

class RefusedTemplate : public RhythmCheckTest, public testing::WithParamInterface<RefusedCase> {};

// The profile is as it was, the warning says why, and the check waits for the next New PIN.
TEST_P(RefusedTemplate, IsToldAndTheCheckStartsAfresh) {
    startRecording();
    enrol();
    dialogs.answers = {true};
    form1->CloseAll();
    windows.reset();
    const std::vector<std::uint8_t> profile = readProfile();
    std::string text = GetParam().text;
    const std::string saved = contentOf(templatePathOf(profilePath()));
    const std::size_t enrolmentStart = saved.find('\n') + 1;
    const std::string enrolment =
        saved.substr(enrolmentStart, saved.find('\n', enrolmentStart) - enrolmentStart);
    if (const std::size_t at = text.find("{enrolment}"); at != std::string::npos) {
        text.replace(at, 11, enrolment);
    }
    std::ofstream(templatePathOf(profilePath()), std::ios::trunc) << text;

    start();
    ASSERT_EQ(dialogs.warnings.size(), 1);
    EXPECT_TRUE(dialogs.warnings[0].contains(GetParam().fault))
        << dialogs.warnings[0].toStdString();
    EXPECT_TRUE(dialogs.warnings[0].contains("starts afresh at the next New PIN"));
    clock.advance(6000);
    test(kNearTicks);
    EXPECT_EQ(shownBlock().at(0), "  Rhythm not checked : no template yet");
    EXPECT_EQ(readProfile(), profile);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedTemplate,
    testing::Values(
        RefusedCase{"Damaged", "tallowen rhythm template 1\n{enrolment}\nentry 0.1 x\n",
                    "is damaged"},
        RefusedCase{"CutShort", "tallowen rhythm template 1\n{enrolment}\nentry 0.1 0.1",
                    "is damaged"},
        RefusedCase{"AnotherVersion", "tallowen rhythm template 2\n", "is of another version"},
        RefusedCase{"AnotherEnrolment",
                    "tallowen rhythm template 1\nenrolment 1 2 3\n"
                    "entry 0.1 0.1 0.1 0.1 0.1 0.1 0.1 -\nentry 0.1 0.1 0.1 0.1 0.1 0.1 0.1 -\n",
                    "belongs to another enrolment"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST_F(RhythmCheckTest, AnUnwritableTemplateFailsTheSaveAndLeavesTheProfile) {
    startRecording();
    enrol();
    dialogs.answers = {true};
    form1->CloseAll();
    const std::vector<std::uint8_t> profile = readProfile();
    // A folder where the template's copy would be written.
    std::filesystem::create_directory(templatePathOf(profilePath()).string() + ".new");
    test(kNearTicks);
    dialogs.answers = {true};
    form1->CloseAll();
    ASSERT_EQ(dialogs.warnings.size(), 1);
    EXPECT_TRUE(dialogs.warnings[0].contains("could not be saved"));
    EXPECT_EQ(readProfile(), profile);
}

}  // namespace
