// The evaluation's table, JSON and curve as text.

#include "ReportWriters.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "JsonValues.h"
#include "PointsReport.h"
#include "RuleOfThreeReport.h"
#include "SliderRanges.h"
#include "TextColumns.h"

namespace {

std::string countsRow(const char* label, const VerdictCounts& counts) {
    std::string row = padded(label, 10);
    for (const std::size_t n :
         {counts.tests, counts.within, counts.outwithOne, counts.outwithAll}) {
        row += rightAligned(std::to_string(n), 13);
    }
    return row + "\n";
}

// A heading over columns of the given widths, each name set flush right like the numbers.
std::string headingRow(const char* label, std::size_t labelWidth,
                       std::initializer_list<std::pair<const char*, std::size_t>> columns) {
    std::string row = padded(label, labelWidth);
    for (const auto& [name, width] : columns) {
        row += rightAligned(name, width);
    }
    return row + "\n";
}

// The columns of the rates' rows: the pooled rate, its two intervals, then its spread.
std::string rateHeading() {
    return headingRow("", 14,
                      {{"pooled", 10},
                       {"bootstrap 95 %", 18},
                       {"Wilson 95 %", 18},
                       {"mean", 9},
                       {"sd", 9},
                       {"min", 9},
                       {"max", 9}});
}

// A missing interval is "-": no bootstrap asked for, or no Wilson interval for the EER.
std::string rateRow(const char* label, double pooled, const std::optional<Interval>& bootstrap,
                    const std::optional<Interval>& wilson, const std::optional<Spread>& spread) {
    std::string row = padded(label, 14) + rightAligned(percent(pooled), 10);
    for (const auto& interval : {bootstrap, wilson}) {
        row += rightAligned(interval ? percentRange(interval->lo, interval->hi) : "", 18);
    }
    if (spread) {
        for (const double v : {spread->mean, spread->sd, spread->min, spread->max}) {
            row += rightAligned(percent(v), 9);
        }
    }
    while (!row.empty() && row.back() == ' ') {
        row.pop_back();
    }
    return row + "\n";
}

// The bootstrap's interval of one measure, where it was run.
std::optional<Interval> bootstrapOf(const Summary& summary, Interval BootstrapIntervals::*measure) {
    if (!summary.bootstrap) {
        return std::nullopt;
    }
    return summary.bootstrap->intervals.*measure;
}

// Appended piece by piece: a literal before a string draws a false GCC 12 warning in Release.
std::string intervalsNote(const Summary& summary) {
    std::string note = "Intervals: ";
    if (summary.bootstrap) {
        note += "bootstrap over subjects, ";
        note += std::to_string(summary.bootstrap->options.resamples);
        note += " resamples, seed ";
        note += std::to_string(summary.bootstrap->options.seed);
    } else {
        note += "no bootstrap (--bootstrap 0)";
    }
    note += "; Wilson assumes independent tests,\nwhich tests of one subject are not.\n";
    return note;
}

std::string ratesTable(const Summary& summary) {
    std::string text = "\nAt the enrolled levels\n";
    text += rateHeading();
    const WilsonIntervals& w = summary.wilson;
    text += rateRow("FRR", summary.frr, bootstrapOf(summary, &BootstrapIntervals::frr), w.frr,
                    summary.frrSpread);
    text += rateRow("FAR", summary.far, bootstrapOf(summary, &BootstrapIntervals::far), w.far,
                    summary.farSpread);
    text += rateRow("FRR (loose)", summary.looseFrr,
                    bootstrapOf(summary, &BootstrapIntervals::looseFrr), w.looseFrr,
                    summary.looseFrrSpread);
    text += rateRow("FAR (loose)", summary.looseFar,
                    bootstrapOf(summary, &BootstrapIntervals::looseFar), w.looseFar,
                    summary.looseFarSpread);
    // A recording of one's own typing is the usual case: say why its FAR is a dash.
    if (summary.impostor.tests == 0) {
        text +=
            "FAR: no impostor tests. An impostor test is another subject's entry, and the "
            "data hold\nno other subject: add another subject's file for a FAR and an EER.\n";
    }
    text += ruleOfThreeNote(summary);
    text += "\nOver the factor k on both levels\n";
    text += rateHeading();
    text += rateRow("EER", summary.eer, bootstrapOf(summary, &BootstrapIntervals::eer),
                    std::nullopt, summary.eerSpread);
    text += rateRow("EER mean", summary.eerSpread.mean,
                    bootstrapOf(summary, &BootstrapIntervals::eerMean), std::nullopt, std::nullopt);
    text += padded("EER k", 14) + rightAligned(factorText(summary.eerK), 10) + "\n";
    text +=
        "\nLoose: accept all but \"Outwith all parameters\". EER: where FAR = FRR on the ROC of "
        "the\nscores; EER k: the threshold just past it. EER mean: of the subjects' own EERs.\n";
    return text + intervalsNote(summary);
}

// A suggestion's row with its notes of levels beyond the keypad's sliders: each on the row
// while it fits, else on a line of its own under the first.
std::string withSliderNotes(const std::string& row, const Levels& levels) {
    std::vector<std::string> notes;
    if (levels.style > kStyleSliderMax) {
        notes.emplace_back("(S beyond its slider's 0 to 100)");
    }
    if (levels.numeric > kNumericSliderMax) {
        notes.emplace_back("(N beyond its slider's 0 to 50)");
    }
    return wrapped(row, notes, row.size() + 2, "  ");
}

Json jsonCounts(const VerdictCounts& c) {
    return {{"tests", c.tests},
            {"within", c.within},
            {"outwith_one", c.outwithOne},
            {"outwith_all", c.outwithAll}};
}

Json jsonSubject(const SubjectMeasures& s) {
    Json subject = {{"name", s.name},
                    {"style_level", s.enrolled.style},
                    {"numeric_level", s.enrolled.numeric},
                    {"enrolments", s.enrolments},
                    {"frr", number(s.frr)},
                    {"far", number(s.far)},
                    {"loose", {{"frr", number(s.looseFrr)}, {"far", number(s.looseFar)}}},
                    {"eer", number(s.eer)},
                    {"eer_k", number(s.eerK)},
                    {"genuine", jsonCounts(s.genuine)},
                    {"impostor", jsonCounts(s.impostor)},
                    {"operating_points", jsonPoints(s.points)}};
    if (s.suggestion) {
        subject["suggestion"] = {{"k", number(s.suggestion->factor)},
                                 {"style_level", s.suggestion->levels.style},
                                 {"numeric_level", s.suggestion->levels.numeric},
                                 {"frr", number(s.suggestedFrr)},
                                 {"far", number(s.suggestedFar)}};
    }
    return subject;
}

Json jsonWilson(const WilsonIntervals& w) {
    return {{"assumes_independent_tests", true},
            {"frr", jsonInterval(w.frr)},
            {"far", jsonInterval(w.far)},
            {"loose_frr", jsonInterval(w.looseFrr)},
            {"loose_far", jsonInterval(w.looseFar)}};
}

// How the bootstrap was run: 0 resamples where it was not.
Json jsonBootstrap(const Summary& summary) {
    if (!summary.bootstrap) {
        return {{"resamples", 0}};
    }
    const BootstrapOptions& options = summary.bootstrap->options;
    return {{"resamples", options.resamples}, {"seed", options.seed}, {"level", options.level}};
}

// The bootstrap's intervals, null where it was not run.
Json jsonIntervals(const Summary& summary) {
    if (!summary.bootstrap) {
        return nullptr;
    }
    const BootstrapIntervals& b = summary.bootstrap->intervals;
    return {{"frr", jsonInterval(b.frr)},
            {"far", jsonInterval(b.far)},
            {"loose_frr", jsonInterval(b.looseFrr)},
            {"loose_far", jsonInterval(b.looseFar)},
            {"eer", jsonInterval(b.eer)},
            {"eer_mean", jsonInterval(b.eerMean)}};
}

}  // namespace

double tickMilliseconds(std::int64_t tickPs) {
    return static_cast<double>(tickPs) / 1e9;
}

std::string numberText(double value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string tableText(const Summary& summary, const ReportContext& context) {
    std::string text;
    for (const std::string& file : context.files) {
        text += "Data: " + file + "\n";
    }
    text += context.protocolHeading;
    text += "Subjects: " + std::to_string(summary.subjects) + " (skipped " +
            std::to_string(summary.skipped.size()) + "), tick " +
            numberText(tickMilliseconds(context.tickPs)) + " ms\n\n";
    text += headingRow("Verdicts", 10,
                       {{"tests", 13}, {"within", 13}, {"outwith one", 13}, {"outwith all", 13}});
    text += countsRow("Genuine", summary.genuine);
    text += countsRow("Impostor", summary.impostor);
    if (summary.genuineAsTyped.tests > 0 && context.asTypedLeftOut.empty()) {
        text += countsRow("As typed", summary.genuineAsTyped);
        text += "As typed: the genuine tests that carry their levels, against those levels.\n";
    } else if (summary.genuineAsTyped.tests > 0) {
        text += "As typed: left out, since " + context.asTypedLeftOut + ".\n";
    }
    text += ratesTable(summary);
    text += pointsTable(summary);
    text += "\n";
    text += headingRow("Subject", 18,
                       {{"S", 7},
                        {"N", 7},
                        {"genuine", 9},
                        {"impostor", 9},
                        {"FRR", 11},
                        {"FAR", 11},
                        {"EER", 11},
                        {"EER k", 11}});
    for (const SubjectMeasures& s : summary.perSubject) {
        text += padded(s.name, 18) + rightAligned(std::to_string(s.enrolled.style), 7) +
                rightAligned(std::to_string(s.enrolled.numeric), 7) +
                rightAligned(std::to_string(s.genuine.tests), 9) +
                rightAligned(std::to_string(s.impostor.tests), 9) +
                rightAligned(percent(s.frr), 11) + rightAligned(percent(s.far), 11) +
                rightAligned(std::isnan(s.eer) ? "-" : percent(s.eer), 11) +
                rightAligned(factorText(s.eerK), 11) + "\n";
    }
    if (context.suggestFrr) {
        text += "\nSlider levels for an FRR of at most ";
        text += percent(*context.suggestFrr) + "\n";
        text +=
            headingRow("Subject", 18, {{"S", 7}, {"N", 7}, {"k", 11}, {"FRR", 11}, {"FAR", 11}});
        for (const SubjectMeasures& s : summary.perSubject) {
            if (!s.suggestion) {
                text +=
                    padded(s.name, 18) + "  no levels: " + noSuggestionReason(s.enrolled) + "\n";
                continue;
            }
            const std::string row = padded(s.name, 18) +
                                    rightAligned(std::to_string(s.suggestion->levels.style), 7) +
                                    rightAligned(std::to_string(s.suggestion->levels.numeric), 7) +
                                    rightAligned(formatted("%.3f", s.suggestion->factor), 11) +
                                    rightAligned(percent(s.suggestedFrr), 11) +
                                    rightAligned(percent(s.suggestedFar), 11);
            text += withSliderNotes(row, s.suggestion->levels);
        }
    }
    text += context.protocolTable;
    return text;
}

std::string jsonText(const Summary& summary, const ReportContext& context) {
    Json json = {{"tool", "tallowen-eval"},
                 {"version", context.version},
                 {"schema", kJsonSchema},
                 {"files", context.files},
                 {"subjects", summary.subjects},
                 {"tick_ms", tickMilliseconds(context.tickPs)},
                 {"protocol", context.protocolJson},
                 {"genuine", jsonCounts(summary.genuine)},
                 {"impostor", jsonCounts(summary.impostor)}};
    if (context.protocolJson.is_null()) {
        json.erase("protocol");
    }
    if (summary.genuineAsTyped.tests > 0 && context.asTypedLeftOut.empty()) {
        json["genuine_as_typed"] = jsonCounts(summary.genuineAsTyped);
    } else if (summary.genuineAsTyped.tests > 0) {
        json["genuine_as_typed_left_out"] = context.asTypedLeftOut;
    }
    json["frr"] = number(summary.frr);
    json["far"] = number(summary.far);
    json["loose"] = {{"frr", number(summary.looseFrr)}, {"far", number(summary.looseFar)}};
    json["eer"] = number(summary.eer);
    json["eer_k"] = number(summary.eerK);
    json["operating_points"] = jsonPoints(summary.points);
    json["wilson"] = jsonWilson(summary.wilson);
    json["bootstrap"] = jsonBootstrap(summary);
    json["ci"] = jsonIntervals(summary);
    json["rule_of_three"] = ruleOfThreeJson(summary);
    json["per_subject"] = {{"frr", jsonSpread(summary.frrSpread)},
                           {"far", jsonSpread(summary.farSpread)},
                           {"eer", jsonSpread(summary.eerSpread)},
                           {"loose",
                            {{"frr", jsonSpread(summary.looseFrrSpread)},
                             {"far", jsonSpread(summary.looseFarSpread)}}},
                           {"operating_points", jsonPointSpreads(summary)}};
    if (context.suggestFrr) {
        json["suggest_frr"] = number(*context.suggestFrr);
    }
    Json subjects = Json::array();
    for (const SubjectMeasures& s : summary.perSubject) {
        subjects.push_back(jsonSubject(s));
    }
    json["by_subject"] = std::move(subjects);
    // The ROC's own points; its first k is minus infinity and its last may be infinity,
    // both null.
    Json curve = Json::array();
    for (const CurvePoint& p : summary.curve) {
        curve.push_back({{"k", number(p.k)}, {"far", number(p.far)}, {"frr", number(p.frr)}});
    }
    json["curve"] = std::move(curve);
    json["skipped"] = summary.skipped;
    json.update(context.protocolSections);
    // Names were checked as valid UTF-8 when read; replace keeps a stray byte from ever
    // making the whole output fail.
    return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string csvNumber(double value) {
    if (std::isnan(value)) {
        return std::string();
    }
    return std::isinf(value) ? std::string(value < 0 ? "-inf" : "inf") : numberText(value);
}

std::string curveCsv(const Summary& summary) {
    std::string text = "k,far,frr\n";
    for (const CurvePoint& p : summary.curve) {
        text += csvNumber(p.k) + "," + csvNumber(p.far) + "," + csvNumber(p.frr) + "\n";
    }
    return text;
}
