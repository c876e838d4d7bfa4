// The sequential replay's table, JSON and scores file.

#include "SequentialReport.h"

#include <cmath>

#include "ReportWriters.h"
#include "ScoresCsv.h"
#include "SubjectName.h"
#include "TextColumns.h"

namespace {

Json rateJson(const RateFigures& rate) {
    return {{"mean", number(rate.perSubject.mean)},
            {"sd", number(rate.perSubject.sd)},
            {"pooled", number(rate.pooled)},
            {"ci", jsonInterval(rate.interval)}};
}

// "mean (sd)   pooled [lo, hi]" in per cent, the pooled rate `spreadWidth` columns in.
std::string rateText(const RateFigures& rate, std::size_t spreadWidth) {
    // Appended piece by piece: a literal before a string draws a false GCC 12 warning in
    // Release.
    std::string spread = percent(rate.perSubject.mean);
    spread += " (";
    spread += percent(rate.perSubject.sd);
    spread += ")";
    std::string text = padded(spread, spreadWidth);
    text += percent(rate.pooled);
    if (!std::isnan(rate.interval.lo) || !std::isnan(rate.interval.hi)) {
        text += ' ';
        text += percentRange(rate.interval.lo, rate.interval.hi);
    }
    return text;
}

}  // namespace

Json sequentialJson(const SequentialReport& report) {
    Json json{{"verifier", report.verifier.detector},
              {"threshold", number(report.verifier.threshold)},
              {"checkpoint", report.checkpoint},
              {"frr", rateJson(report.figures.frr)},
              {"far", rateJson(report.figures.far)},
              {"absorbed", report.figures.absorbed},
              {"classic",
               {{"frr", rateJson(report.classic.frr)}, {"far", rateJson(report.classic.far)}}}};
    if (!report.curve.empty()) {
        Json curve = Json::array();
        for (const ThresholdPoint& point : report.curve) {
            curve.push_back({{"threshold", number(point.threshold)},
                             {"frr", number(point.frr)},
                             {"far", number(point.far)}});
        }
        json["curve"] = std::move(curve);
        json["eer"] = report.eer ? number(report.eer->rate) : Json(nullptr);
    }
    return json;
}

std::string sequentialTable(const SequentialReport& report) {
    constexpr std::size_t kName = 18;
    constexpr std::size_t kSpread = 22;
    std::string text = "\n";
    text += wrapped("",
                    wordsOf("Sequential replay: verifier " + report.verifier.detector +
                            " at threshold " + numberText(report.verifier.threshold) +
                            ", each other subject's entries tested after every " +
                            std::to_string(report.checkpoint) + " genuine tests"),
                    2);
    // A row for each rate: the two side by side would pass the table's width.
    text += padded("", kName) + padded("per subject mean (sd)", kSpread + 2) + "pooled";
    text += std::isnan(report.figures.frr.interval.lo) ? "\n" : " [bootstrap 95 %]\n";
    const auto row = [&](const char* label, const RateFigures& rate) {
        text += padded(label, kName) + rateText(rate, kSpread) + "\n";
    };
    row("verifier FRR", report.figures.frr);
    row("verifier FAR", report.figures.far);
    row("classic rule FRR", report.classic.frr);
    row("classic rule FAR", report.classic.far);
    text += std::to_string(report.figures.absorbed) + " of " +
            std::to_string(report.figures.impostorTests) +
            " impostor tests would have joined the template; " +
            std::to_string(report.figures.genuineTests) + " genuine tests.\n";
    if (!report.curve.empty()) {
        text += padded("threshold", 12) + padded("FRR", 12) + "FAR (per subject means)\n";
        for (const ThresholdPoint& point : report.curve) {
            text += padded(numberText(point.threshold), 12) + padded(percent(point.frr), 12) +
                    percent(point.far) + "\n";
        }
        text += "EER of the curve: " +
                (report.eer ? percent(report.eer->rate)
                            : std::string("- (the thresholds do not straddle FRR = FAR)")) +
                "\n";
    }
    return text;
}

void writeSequentialScoresCsv(const DataSet& data, const Plan& plan,
                              const std::vector<SequentialSubject>& subjects,
                              const std::function<void(std::string_view)>& put) {
    put("subject,enrolment,test_subject,test_session,test_entry,class,checkpoint,score,decision,"
        "template_size\n");
    std::string text;
    for (std::size_t s = 0; s < subjects.size(); ++s) {
        const SubjectPlan& subjectPlan = plan.kept[s];
        const Subject& subject = data.subjects[subjectPlan.subject];
        const std::string name = subjectNameField(subject.name);
        for (const SequentialTest& test : subjects[s].tests) {
            const Subject& tested = data.subjects[test.testSubject];
            const RecordedEntry& entry = tested.entries[test.entry];
            text = name + ',' + enrolmentField(subject, subjectPlan.enrolments[test.enrolment]) +
                   ',' + subjectNameField(tested.name) + ',' + std::to_string(entry.session) + ',' +
                   std::to_string(entry.number) +
                   (test.genuine() ? ",genuine," : ",impostor," + std::to_string(test.checkpoint)) +
                   ',' + csvNumber(test.decision.score) +
                   (test.decision.accepted ? ",accepted," : ",refused,") +
                   std::to_string(test.decision.templateSize) + '\n';
            put(text);
        }
    }
}
