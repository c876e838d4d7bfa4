// The evaluation's table, JSON and curve as text.

#include "ReportWriters.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <utility>

#include "SliderRanges.h"

namespace {

// Keys in the order written, so the file reads in the order of the table.
using Json = nlohmann::ordered_json;

std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string percent(double fraction) {
    return std::isnan(fraction) ? "     -  " : formatted("%6.2f %%", fraction * 100.0);
}

std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) {
        text.append(width - text.size(), ' ');
    }
    return text;
}

std::string rightAligned(const std::string& text, std::size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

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

std::string rateRow(const char* label, double pooled, const Spread& spread) {
    std::string row = padded(label, 14);
    for (const double v : {pooled, spread.mean, spread.sd, spread.min, spread.max}) {
        row += rightAligned(percent(v), 11);
    }
    return row + "\n";
}

std::string sliderNote(const Levels& levels) {
    std::string note;
    if (levels.style > kStyleSliderMax) {
        note += "  (S beyond its slider's 0 to 100)";
    }
    if (levels.numeric > kNumericSliderMax) {
        note += "  (N beyond its slider's 0 to 50)";
    }
    return note;
}

// A rate over no tests, and an infinite k, are null.
Json number(double value) {
    return std::isfinite(value) ? Json(value) : Json(nullptr);
}

Json jsonCounts(const VerdictCounts& c) {
    return {{"tests", c.tests},
            {"within", c.within},
            {"outwith_one", c.outwithOne},
            {"outwith_all", c.outwithAll}};
}

Json jsonSpread(const Spread& s) {
    return {{"mean", number(s.mean)},
            {"sd", number(s.sd)},
            {"min", number(s.min)},
            {"max", number(s.max)}};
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
                    {"eer_k", number(s.eerK)}};
    if (s.suggestion) {
        subject["suggestion"] = {{"k", number(s.suggestion->factor)},
                                 {"style_level", s.suggestion->levels.style},
                                 {"numeric_level", s.suggestion->levels.numeric},
                                 {"frr", number(s.suggestedFrr)},
                                 {"far", number(s.suggestedFar)}};
    }
    return subject;
}

// k as text for the table: "inf" where only infinity accepts, "-" where there is none.
std::string factorText(double k) {
    if (std::isnan(k)) {
        return "-";
    }
    return std::isinf(k) ? "inf" : formatted("%.3f", k);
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
    if (summary.genuineAsTyped.tests > 0) {
        text += countsRow("As typed", summary.genuineAsTyped);
        text += "As typed: the genuine tests that carry their levels, against those levels.\n";
    }
    text += "\nAt the enrolled levels\n";
    text +=
        headingRow("", 14, {{"pooled", 11}, {"mean", 11}, {"sd", 11}, {"min", 11}, {"max", 11}});
    text += rateRow("FRR", summary.frr, summary.frrSpread);
    text += rateRow("FAR", summary.far, summary.farSpread);
    text += rateRow("FRR (loose)", summary.looseFrr, summary.looseFrrSpread);
    text += rateRow("FAR (loose)", summary.looseFar, summary.looseFarSpread);
    text += "\nOver the factor k on both levels\n";
    text +=
        headingRow("", 14, {{"pooled", 11}, {"mean", 11}, {"sd", 11}, {"min", 11}, {"max", 11}});
    text += rateRow("EER", summary.eer, summary.eerSpread);
    text += padded("EER k", 14) + rightAligned(factorText(summary.eerK), 11) + "\n";
    text +=
        "\nLoose: accept all but \"Outwith all parameters\". EER: where FAR = FRR on the ROC of "
        "the scores; EER k: the threshold just past it.\n";
    text += "\n";
    text += headingRow("Subject", 18,
                       {{"S", 7}, {"N", 7}, {"FRR", 11}, {"FAR", 11}, {"EER", 11}, {"EER k", 11}});
    for (const SubjectMeasures& s : summary.perSubject) {
        text += padded(s.name, 18) + rightAligned(std::to_string(s.enrolled.style), 7) +
                rightAligned(std::to_string(s.enrolled.numeric), 7) +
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
            text += padded(s.name, 18);
            if (!s.suggestion) {
                text += "  no levels: a stored level is not positive\n";
                continue;
            }
            text += rightAligned(std::to_string(s.suggestion->levels.style), 7) +
                    rightAligned(std::to_string(s.suggestion->levels.numeric), 7) +
                    rightAligned(formatted("%.3f", s.suggestion->factor), 11) +
                    rightAligned(percent(s.suggestedFrr), 11) +
                    rightAligned(percent(s.suggestedFar), 11) + sliderNote(s.suggestion->levels) +
                    "\n";
        }
    }
    text += context.protocolTable;
    return text;
}

std::string jsonText(const Summary& summary, const ReportContext& context) {
    Json json = {{"files", context.files},
                 {"subjects", summary.subjects},
                 {"tick_ms", tickMilliseconds(context.tickPs)},
                 {"protocol", context.protocolJson},
                 {"genuine", jsonCounts(summary.genuine)},
                 {"impostor", jsonCounts(summary.impostor)}};
    if (context.protocolJson.is_null()) {
        json.erase("protocol");
    }
    if (summary.genuineAsTyped.tests > 0) {
        json["genuine_as_typed"] = jsonCounts(summary.genuineAsTyped);
    }
    json["frr"] = number(summary.frr);
    json["far"] = number(summary.far);
    json["loose"] = {{"frr", number(summary.looseFrr)}, {"far", number(summary.looseFar)}};
    json["eer"] = number(summary.eer);
    json["eer_k"] = number(summary.eerK);
    json["per_subject"] = {{"frr", jsonSpread(summary.frrSpread)},
                           {"far", jsonSpread(summary.farSpread)},
                           {"eer", jsonSpread(summary.eerSpread)},
                           {"loose",
                            {{"frr", jsonSpread(summary.looseFrrSpread)},
                             {"far", jsonSpread(summary.looseFarSpread)}}}};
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

std::string curveCsv(const Summary& summary) {
    // A rate over no tests is an empty field.
    const auto field = [](double value) {
        if (std::isnan(value)) {
            return std::string();
        }
        return std::isinf(value) ? std::string(value < 0 ? "-inf" : "inf") : numberText(value);
    };
    std::string text = "k,far,frr\n";
    for (const CurvePoint& p : summary.curve) {
        text += field(p.k) + "," + field(p.far) + "," + field(p.frr) + "\n";
    }
    return text;
}
