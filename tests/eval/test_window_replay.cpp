// The keypad and the evaluation on the same entries: typed into the main window on the
// virtual clock, with key events that carry their timestamps, and replayed from their
// latencies through the evaluation. Both must give the same levels and the same verdict.

#include <QListWidget>
#include <QPushButton>
#include <QSlider>

#include "MainWindowFixture.h"
#include "Replay.h"
#include "ReportLines.h"
#include "StatusTexts.h"
#include "TestReport.h"

namespace {

// Key times in milliseconds after the first key, for keys 2 to 8.
using KeyTimes = std::array<std::int64_t, 7>;

RecordedEntry recorded(const KeyTimes& times) {
    RecordedEntry entry{};
    std::int64_t previous = 0;
    for (int k = 0; k < kLatencyCount; ++k) {
        entry.latencyPs[k] = (times[k] - previous) * 1'000'000'000;
        previous = times[k];
    }
    return entry;
}

PressTicks keypadTicks(const KeyTimes& times) {
    return pressTicks(recorded(times), kKeypadTickPs);
}

struct Scenario {
    const char* name;
    KeyTimes set;
    KeyTimes verify;
    std::vector<KeyTimes> tests;
};

// The worked example at whole milliseconds (the first key of each period's millisecond; 375,
// 1875 and 2500 lie on period boundaries), then entries of the IIITBh data set rounded to
// milliseconds, and one entry whose every key falls on a boundary.
const Scenario kScenarios[] = {
    {"worked enrolment",
     {313, 704, 938, 1407, 1719, 2032, 2344},
     {375, 688, 1032, 1407, 1641, 2047, 2422},
     {{344, 782, 1094, 1485, 1875, 2188, 2500},
      {743, 906, 1432, 3309, 3837, 5531, 5874},
      {319, 367, 606, 857, 1130, 1643, 1732},
      {125, 250, 375, 500, 625, 750, 875}}},
    {"recorded enrolment",
     {743, 906, 1432, 3309, 3837, 5531, 5874},
     {869, 1056, 1494, 2822, 3504, 4610, 4878},
     {{1125, 1343, 1807, 3096, 4258, 5277, 5518},
      {277, 310, 588, 904, 1244, 1751, 1825},
      {344, 782, 1094, 1485, 1875, 2188, 2500}}},
};

class WindowReplay : public MainWindowFixture, public testing::WithParamInterface<Scenario> {
  protected:
    void typeKeys(const KeyTimes& times) {
        const std::int64_t startMs = nowMs() + 100;  // stamps ahead of the virtual time
        typeAt(startMs, QLatin1Char('2'));
        for (int key = 0; key < 7; ++key) {
            typeAt(startMs + times[key], QLatin1Char("4681357"[key]));
        }
    }
};

TEST_P(WindowReplay, TheKeypadAndTheEvaluationAgree) {
    const Scenario& scenario = GetParam();
    start();
    clock.advance(6000);
    click(form1->Button11);
    typeKeys(scenario.set);
    clock.advance(2500);
    typeKeys(scenario.verify);
    clock.advance(2500);
    ASSERT_EQ(status(), kStartTest);

    MainClassData engine;
    const Levels enrolled =
        enrolEntries(engine, keypadTicks(scenario.set), keypadTicks(scenario.verify));
    EXPECT_EQ(form1->TrackBar1->value(), std::min(enrolled.style, 100));
    EXPECT_EQ(form1->TrackBar2->value(), std::min(enrolled.numeric, 50));

    for (const KeyTimes& test : scenario.tests) {
        click(form1->Button12);
        typeKeys(test);
        clock.advance(5000);
        ASSERT_EQ(form2->ListBox1->count(), 18);

        const Levels measured = engine.measureEntry(captureTest(keypadTicks(test)));
        TestReport report{};
        std::copy_n("24681357", 8, report.testDigits);
        report.testStyleLevel = measured.style;
        report.testNumericLevel = measured.numeric;
        report.storedStyleLevel = enrolled.style;
        report.storedNumericLevel = enrolled.numeric;
        const std::vector<std::string> lines = buildReportLines(report);
        for (const int row : {4, 5, 7}) {
            EXPECT_EQ(form2->ListBox1->item(row)->text().toStdString(), lines[row])
                << "test keys at " << test[0] << " ... " << test[6] << " ms";
        }
        EXPECT_EQ(verdictOf(measured, enrolled), verdictOf(report));
        form2->Button1->click();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowReplay, testing::ValuesIn(kScenarios),
                         [](const testing::TestParamInfo<Scenario>& info) {
                             return info.index == 0 ? "WorkedEnrolment" : "RecordedEnrolment";
                         });

}  // namespace
