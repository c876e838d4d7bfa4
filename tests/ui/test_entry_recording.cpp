#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "EntryRecorder.h"
#include "FileSizeLimit.h"
#include "MainWindowFixture.h"
#include "RecordingFixture.h"
#include "StatusTexts.h"
#include "StoppedLockHolder.h"
#include "TimerResolution.h"

namespace {

constexpr std::uint32_t kSetTicks[7] = {20, 45, 60, 90, 110, 130, 150};
constexpr std::uint32_t kVerifyTicks[7] = {24, 44, 66, 90, 105, 131, 155};
constexpr std::uint32_t kTestTicks[7] = {22, 50, 70, 95, 120, 140, 160};
// The holds of keys pressed and released in one event stamp, as typeEntry() and the clicks
// of QTest give them.
const std::string kZeroHolds = ",0,0,0,0,0,0,0,0";

// The latencies in whole milliseconds between the keys that typeEntry presses.
std::string typedLatencies(const std::uint32_t ticks[7]) {
    std::string text;
    std::int64_t previousMs = 0;
    for (int key = 0; key < 7; ++key) {
        const std::int64_t atMs = (ticks[key] * kTimerResolutionUs + kTimerResolutionUs / 2) / 1000;
        if (key > 0) {
            text += ',';
        }
        text += std::to_string(atMs - previousMs);
        previousMs = atMs;
    }
    return text;
}

// The press times that a row's latencies give on the window's clock: whole periods from the
// first key, each sum taken exactly in microseconds.
std::vector<std::uint32_t> replayedTicks(const std::string& row) {
    std::vector<std::string> fields;
    std::stringstream in(row);
    for (std::string field; std::getline(in, field, ',');) {
        fields.push_back(field);
    }
    std::vector<std::uint32_t> ticks;
    std::int64_t sumUs = 0;
    for (std::size_t column = 3; column < 10 && column < fields.size(); ++column) {
        const std::string& ms = fields[column];
        const std::size_t point = ms.find('.');
        std::string decimals = point == std::string::npos ? "" : ms.substr(point + 1);
        decimals.resize(3, '0');
        sumUs += std::stoll(ms.substr(0, point)) * 1000 + std::stoll(decimals);
        ticks.push_back(static_cast<std::uint32_t>(sumUs / kTimerResolutionUs));
    }
    return ticks;
}

// The stored levels that the Result window shows, as a row's last two fields: "S,N".
std::string storedLevelsShown(const TForm2& form2) {
    const auto setLevel = [&](int row) {
        return form2.ListBox1->item(row)->text().section("Set Level : ", 1).trimmed();
    };
    return (setLevel(4) + ',' + setLevel(5)).toStdString();
}

class RecordingTest : public RecordingFixture {
  protected:
    void enrol(const char* set, const char* verify) {
        click(form1->Button11);
        typeEntry(nowMs() + 100, set, kSetTicks);
        clock.advance(2500);
        typeEntry(nowMs() + 10, verify, kVerifyTicks);
        clock.advance(5000);
    }
    void test(const char* digits) {
        click(form1->Button12);
        typeEntry(nowMs() + 40, digits, kTestTicks);
        clock.advance(5000);
    }
};

TEST_F(RecordingTest, RecordsTheEntriesWhoseDigitsWereAcceptedAtTheirKeyTimes) {
    enrol("12345678", "12345670");  // a failed enrolment: neither entry is kept
    EXPECT_EQ(status(), kNoPin);
    enrol("24681357", "24681357");
    EXPECT_EQ(status(), kStartTest);
    test("24681357");
    test("24681358");  // wrong digits
    click(form1->Button12);
    typeNow("246x");  // abandoned by a letter
    clock.advance(2500);
    test("24681357");
    ASSERT_TRUE(form2->isVisible());

    const std::string test = std::string(",") + typedLatencies(kTestTicks) + ",test," +
                             storedLevelsShown(*form2) + kZeroHolds;
    EXPECT_EQ(fileLines(file),
              (std::vector<std::string>{
                  EntryRecorder::kHeader,
                  std::string("ann,1,1,") + typedLatencies(kSetTicks) + ",set,," + kZeroHolds,
                  std::string("ann,1,2,") + typedLatencies(kVerifyTicks) + ",verify,," + kZeroHolds,
                  std::string("ann,1,3") + test,
                  std::string("ann,1,4") + test,
              }));
}

TEST_F(RecordingTest, TheLatenciesReplayToTheTicksTheWindowCounted) {
    // Keys that fall on and just before period boundaries, clicked on the keypad at the
    // virtual time of each click.
    enrol("24681357", "24681357");
    click(form1->Button12);
    const std::int64_t startUs = clock.service().nowUs();
    const std::int64_t offsetsUs[7] = {15'625, 31'249, 46'875, 100'000, 109'375, 200'001, 234'375};
    clickDigit('2');
    for (int key = 1; key < 8; ++key) {
        clock.advanceUs(startUs + offsetsUs[key - 1] - clock.service().nowUs());
        clickDigit("24681357"[key]);
    }
    clock.advance(5000);
    ASSERT_TRUE(form2->isVisible());

    const std::vector<std::string> lines = fileLines(file);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3], "ann,1,3,15.625,15.624,15.626,53.125,9.375,90.626,34.374,test," +
                            storedLevelsShown(*form2) + kZeroHolds);
    const TestReport& report = *form1->profileData().report();
    EXPECT_EQ(replayedTicks(lines[3]),
              std::vector<std::uint32_t>(report.testTimes, report.testTimes + 7));
    EXPECT_EQ(replayedTicks(lines[3]), (std::vector<std::uint32_t>{1, 1, 3, 6, 7, 12, 15}));
}

TEST_F(RecordingTest, AFailedWriteIsToldOnceAndTypingGoesOn) {
    {
        const FileSizeLimit full(std::filesystem::file_size(file));
        enrol("24681357", "24681357");
        EXPECT_EQ(status(), kStartTest) << "the enrolment stands";
        ASSERT_EQ(dialogs.warnings.size(), 1);
        EXPECT_TRUE(dialogs.warnings[0].startsWith(
            QString::fromStdString("The entry could not be recorded in " + file.string())))
            << dialogs.warnings[0].toStdString();
        test("24681357");
        EXPECT_EQ(dialogs.warnings.size(), 1) << "told once";
        EXPECT_TRUE(form2->isVisible());
    }
    test("24681357");
    EXPECT_EQ(fileLines(file), (std::vector<std::string>{
                                   EntryRecorder::kHeader,
                                   std::string("ann,1,1,") + typedLatencies(kTestTicks) + ",test," +
                                       storedLevelsShown(*form2) + kZeroHolds,
                               }));
}

TEST_F(RecordingTest, AFileThatAnotherProgramKeepsLockedIsToldOnce) {
    const std::string before = fileLines(file).at(0);
    {
        const StoppedLockHolder stopped(file);
        enrol("24681357", "24681357");
        test("24681357");
    }
    EXPECT_EQ(status(), kStartTest);
    ASSERT_EQ(dialogs.warnings.size(), 1) << "told once";
    EXPECT_TRUE(
        dialogs.warnings[0].contains("another program has held the file's lock for more than 2 s"))
        << dialogs.warnings[0].toStdString();
    EXPECT_EQ(fileLines(file), std::vector<std::string>{before});
}

TEST_F(RecordingTest, EachTestRowHoldsTheLevelsItsResultWindowShowed) {
    enrol("24681357", "24681357");
    test("24681357");
    ASSERT_TRUE(form2->isVisible());
    const std::string first = storedLevelsShown(*form2);
    form2->Button1->click();
    // The sliders set new levels between the two tests.
    form1->TrackBar1->setValue(form1->TrackBar1->value() + 13);
    form1->TrackBar2->setValue(form1->TrackBar2->value() + 4);
    test("24681357");
    ASSERT_TRUE(form2->isVisible());
    const std::string second = storedLevelsShown(*form2);
    EXPECT_NE(first, second);
    EXPECT_EQ(second, std::to_string(form1->TrackBar1->value()) + ',' +
                          std::to_string(form1->TrackBar2->value()));

    const std::vector<std::string> lines = fileLines(file);
    ASSERT_EQ(lines.size(), 5u);
    const std::string test = std::string(",") + typedLatencies(kTestTicks) + ",test,";
    EXPECT_EQ(lines[3], "ann,1,3" + test + first + kZeroHolds);
    EXPECT_EQ(lines[4], "ann,1,4" + test + second + kZeroHolds);
}

}  // namespace
