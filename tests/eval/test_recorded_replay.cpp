// Entries recorded by the main window (as `tallowen --record` wires it), then evaluated by
// the tallowen-eval program from the recorded file: the evaluation must find the levels
// that enrolment gave and the verdicts that the Result window showed.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "EntryRecorder.h"
#include "MainWindowFixture.h"
#include "StatusTexts.h"
#include "Verdict.h"

extern char** environ;

namespace {

using Ticks = std::array<std::uint32_t, 7>;

struct Subject {
    const char* name;
    Ticks set;
    Ticks verify;
    std::vector<Ticks> tests;
};

// Tests close to the enrolment, a little and far away from it, so that all three verdicts
// are seen.
const Subject kSubjects[] = {
    {"ann",
     {20, 45, 60, 90, 110, 130, 150},
     {24, 44, 66, 90, 105, 131, 155},
     {{22, 50, 70, 95, 120, 140, 160},
      {21, 46, 61, 91, 111, 131, 151},
      {20, 45, 60, 90, 110, 130, 190},
      {40, 90, 100, 200, 210, 300, 310}}},
    {"bo",
     {10, 20, 30, 40, 50, 60, 70},
     {11, 21, 31, 41, 51, 61, 71},
     {{10, 20, 30, 40, 50, 60, 70},
      {12, 22, 32, 42, 52, 62, 72},
      {10, 20, 30, 40, 50, 60, 90},
      {30, 40, 50, 60, 70, 80, 90}}},
};

Verdict verdictShown(const QString& summaryRow) {
    if (summaryRow.contains("Within parameters")) {
        return Verdict::within;
    }
    return summaryRow.contains("Outwith all") ? Verdict::outwithAll : Verdict::outwithOne;
}

struct Shown {
    int styleLevel = 0;
    int numericLevel = 0;
    std::map<Verdict, int> verdicts;
};

std::string runEvaluation(const std::filesystem::path& csv, const std::filesystem::path& json) {
    std::vector<std::string> all = {TALLOWEN_EVAL_PROGRAM, csv.string(), "--json", json.string()};
    std::vector<char*> argv;
    for (std::string& argument : all) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);  // the table
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return "cannot start " + all[0];
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : "tallowen-eval failed";
}

// The evaluation's JSON, or an empty object when the program failed.
QJsonObject evaluationOf(const std::filesystem::path& csv, const std::filesystem::path& json) {
    if (const std::string failure = runEvaluation(csv, json); !failure.empty()) {
        ADD_FAILURE() << failure;
        return {};
    }
    std::ifstream in(json);
    std::stringstream text;
    text << in.rdbuf();
    return QJsonDocument::fromJson(QByteArray::fromStdString(text.str())).object();
}

std::map<Verdict, int> countsIn(const QJsonObject& counts) {
    return {{Verdict::within, counts["within"].toInt()},
            {Verdict::outwithOne, counts["outwith_one"].toInt()},
            {Verdict::outwithAll, counts["outwith_all"].toInt()}};
}

class RecordedReplay : public MainWindowFixture {
  protected:
    // Starts the windows recording into the file for `subject`, past the splash.
    void startRecording(const char* subject) {
        std::string refusal;
        recorder = EntryRecorder::open(file, subject, refusal);
        ASSERT_NE(recorder, nullptr) << refusal;
        start();
        form1->recordEntriesTo(recorder.get());
        clock.advance(6000);
    }

    // "New PIN", the set and the verify entry; the levels that the read-outs then show.
    Shown enrol(const Ticks& set, const Ticks& verify) {
        click(form1->Button11);
        typeEntry(nowMs() + 100, "24681357", set.data());
        clock.advance(2500);
        typeEntry(nowMs() + 10, "24681357", verify.data());
        clock.advance(2500);
        EXPECT_EQ(status(), kStartTest);
        Shown shown;
        shown.styleLevel = form1->Edit1->text().section('%', 0, 0).toInt();
        shown.numericLevel = form1->Edit2->text().section('%', 0, 0).toInt();
        return shown;
    }

    // "Start" and a test entry; the verdict that its Result window showed.
    Verdict test(const Ticks& ticks) {
        click(form1->Button12);
        typeEntry(nowMs() + 40, "24681357", ticks.data());
        clock.advance(5000);
        EXPECT_EQ(form2->ListBox1->count(), 18);
        const Verdict shown = verdictShown(form2->ListBox1->item(7)->text());
        form2->Button1->click();
        return shown;
    }

    // One program run of a subject: the enrolment and the tests, recorded.
    Shown runSubject(const Subject& subject) {
        startRecording(subject.name);
        Shown shown = enrol(subject.set, subject.verify);
        for (const Ticks& ticks : subject.tests) {
            ++shown.verdicts[test(ticks)];
        }
        windows.reset();
        return shown;
    }

    std::filesystem::path folder = std::filesystem::path(dataHome.path().toStdString());
    std::filesystem::path file = folder / "mine.csv";
    std::unique_ptr<EntryRecorder> recorder;
};

TEST_F(RecordedReplay, TheEvaluationFindsTheLevelsAndVerdictsTheResultWindowShowed) {
    std::map<std::string, Shown> shown;
    std::map<Verdict, int> pooled;
    for (const Subject& subject : kSubjects) {
        shown[subject.name] = runSubject(subject);
        for (const auto& [verdict, count] : shown[subject.name].verdicts) {
            pooled[verdict] += count;
        }
    }
    EXPECT_EQ(pooled.size(), 3u) << "the entries show every verdict";

    const QJsonObject result = evaluationOf(file, folder / "result.json");

    EXPECT_EQ(countsIn(result["genuine"].toObject()), pooled);
    ASSERT_TRUE(result["curve"].toArray().first().isObject()) << "a list of points";
    const QJsonArray bySubject = result["by_subject"].toArray();
    ASSERT_EQ(bySubject.size(), 2);
    for (const QJsonValue& value : bySubject) {
        const QJsonObject subject = value.toObject();
        Shown& window = shown[subject["name"].toString().toStdString()];
        const double tests = 4;
        EXPECT_EQ(subject["style_level"].toInt(), window.styleLevel);
        EXPECT_EQ(subject["numeric_level"].toInt(), window.numericLevel);
        EXPECT_DOUBLE_EQ(subject["frr"].toDouble(),
                         (tests - window.verdicts[Verdict::within]) / tests);
        EXPECT_DOUBLE_EQ(subject["loose"].toObject()["frr"].toDouble(),
                         window.verdicts[Verdict::outwithAll] / tests);
    }
}

// One run: an enrolment, a test, the sliders moved, the same test again, then "New PIN"
// again with a tight enrolment far from it and the same test once more. The test measures
// S 42, N 8: outwith one against the first enrolment (S 28, N 11), within at the sliders'
// S 45, N 9 (outwith one if the two were swapped), outwith all against the second (1, 1).
// The three Result windows show those three verdicts; the evaluation's counts as typed must be
// those, and its plain counts those of each test against the enrolment in force when it was typed
// (the first enrolment's own levels for both tests before "New PIN", the second's for the last).
TEST_F(RecordedReplay, TheVerdictsAsTypedAreThoseTheResultWindowsShowed) {
    const Ticks loose[2] = {{20, 45, 60, 90, 110, 130, 150}, {24, 44, 66, 90, 105, 131, 155}};
    const Ticks tight = {10, 20, 30, 40, 50, 60, 70};
    const Ticks typed = {25, 55, 75, 100, 125, 145, 165};

    startRecording("cy");
    const Shown first = enrol(loose[0], loose[1]);
    const Verdict atFirst = test(typed);
    form1->TrackBar1->setValue(45);
    form1->TrackBar2->setValue(9);
    const Verdict afterSliders = test(typed);
    const Shown second = enrol(tight, tight);
    const Verdict atSecond = test(typed);
    windows.reset();
    ASSERT_EQ((std::set<Verdict>{atFirst, afterSliders, atSecond}).size(), 3u)
        << "the slider move and the second enrolment each change the verdict";
    ASSERT_NE(first.styleLevel, second.styleLevel);

    const QJsonObject result = evaluationOf(file, folder / "result.json");
    EXPECT_EQ(countsIn(result["genuine_as_typed"].toObject()),
              (std::map<Verdict, int>{{atFirst, 1}, {afterSliders, 1}, {atSecond, 1}}));
    EXPECT_EQ(countsIn(result["genuine"].toObject()),
              (std::map<Verdict, int>{{atFirst, 2}, {afterSliders, 0}, {atSecond, 1}}));
    const QJsonObject subject = result["by_subject"].toArray().first().toObject();
    EXPECT_EQ(subject["style_level"].toInt(), second.styleLevel) << "the last enrolment's";
    EXPECT_EQ(subject["numeric_level"].toInt(), second.numericLevel);
}

}  // namespace
