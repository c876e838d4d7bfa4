#include "ReportWriters.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "SliderRanges.h"

namespace {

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

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string jsonCounts(const VerdictCounts& c) {
    return "{\"tests\": " + std::to_string(c.tests) + ", \"within\": " + std::to_string(c.within) +
           ", \"outwith_one\": " + std::to_string(c.outwithOne) +
           ", \"outwith_all\": " + std::to_string(c.outwithAll) + "}";
}

std::string jsonSpread(const Spread& s) {
    return "{\"mean\": " + numberText(s.mean) + ", \"sd\": " + numberText(s.sd) +
           ", \"min\": " + numberText(s.min) + ", \"max\": " + numberText(s.max) + "}";
}

std::string jsonSubject(const SubjectMeasures& s) {
    std::string text = "{\"name\": " + jsonString(s.name) +
                       ", \"style_level\": " + std::to_string(s.enrolled.style) +
                       ", \"numeric_level\": " + std::to_string(s.enrolled.numeric) +
                       ", \"frr\": " + numberText(s.frr) + ", \"far\": " + numberText(s.far) +
                       ", \"loose\": {\"frr\": " + numberText(s.looseFrr) +
                       ", \"far\": " + numberText(s.looseFar) + "}, \"eer\": " + numberText(s.eer);
    if (s.suggestion) {
        text += ", \"suggestion\": {\"k\": " + numberText(s.suggestion->factor) +
                ", \"style_level\": " + std::to_string(s.suggestion->levels.style) +
                ", \"numeric_level\": " + std::to_string(s.suggestion->levels.numeric) +
                ", \"frr\": " + numberText(s.suggestedFrr) +
                ", \"far\": " + numberText(s.suggestedFar) + "}";
    }
    return text + "}";
}

template <typename Item, typename Write>
std::string jsonList(const std::vector<Item>& items, Write write, const char* separator) {
    std::string text = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        text += (i == 0 ? "" : separator) + write(items[i]);
    }
    return text + "]";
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
    text += "Subjects: " + std::to_string(summary.subjects) + " (skipped " +
            std::to_string(summary.skipped.size()) + "), tick " +
            numberText(tickMilliseconds(context.tickPs)) + " ms\n\n";
    text += headingRow("Verdicts", 10,
                       {{"tests", 13}, {"within", 13}, {"outwith one", 13}, {"outwith all", 13}});
    text += countsRow("Genuine", summary.genuine);
    text += countsRow("Impostor", summary.impostor);
    text +=
        "\nAt the enrolled levels\n" +
        headingRow("", 14, {{"pooled", 11}, {"mean", 11}, {"sd", 11}, {"min", 11}, {"max", 11}});
    text += rateRow("FRR", summary.frr, summary.frrSpread);
    text += rateRow("FAR", summary.far, summary.farSpread);
    text += rateRow("FRR (loose)", summary.looseFrr, summary.looseFrrSpread);
    text += rateRow("FAR (loose)", summary.looseFar, summary.looseFarSpread);
    text += rateRow("EER", summary.eer, summary.eerSpread);
    text +=
        "\nLoose: accept all but \"Outwith all parameters\". EER: over the factor k on both "
        "levels.\n";

    text += "\n" +
            headingRow("Subject", 18, {{"S", 7}, {"N", 7}, {"FRR", 11}, {"FAR", 11}, {"EER", 11}});
    for (const SubjectMeasures& s : summary.perSubject) {
        text += padded(s.name, 18) + rightAligned(std::to_string(s.enrolled.style), 7) +
                rightAligned(std::to_string(s.enrolled.numeric), 7) +
                rightAligned(percent(s.frr), 11) + rightAligned(percent(s.far), 11) +
                rightAligned(percent(s.eer), 11) + "\n";
    }
    if (context.suggestFrr) {
        text +=
            "\nSlider levels for an FRR of at most " + percent(*context.suggestFrr) + "\n" +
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
    return text;
}

std::string jsonText(const Summary& summary, const ReportContext& context) {
    std::string text = "{\n";
    text += "  \"files\": " + jsonList(context.files, jsonString, ", ") + ",\n";
    text += "  \"subjects\": " + std::to_string(summary.subjects) + ",\n";
    text += "  \"tick_ms\": " + numberText(tickMilliseconds(context.tickPs)) + ",\n";
    text += "  \"genuine\": " + jsonCounts(summary.genuine) + ",\n";
    text += "  \"impostor\": " + jsonCounts(summary.impostor) + ",\n";
    text += "  \"frr\": " + numberText(summary.frr) + ",\n";
    text += "  \"far\": " + numberText(summary.far) + ",\n";
    text += "  \"loose\": {\"frr\": " + numberText(summary.looseFrr) +
            ", \"far\": " + numberText(summary.looseFar) + "},\n";
    text += "  \"eer\": " + numberText(summary.eer) + ",\n";
    text += "  \"per_subject\": {\"frr\": " + jsonSpread(summary.frrSpread) +
            ", \"far\": " + jsonSpread(summary.farSpread) +
            ", \"eer\": " + jsonSpread(summary.eerSpread) +
            ", \"loose\": {\"frr\": " + jsonSpread(summary.looseFrrSpread) +
            ", \"far\": " + jsonSpread(summary.looseFarSpread) + "}},\n";
    if (context.suggestFrr) {
        text += "  \"suggest_frr\": " + numberText(*context.suggestFrr) + ",\n";
    }
    // jsonList gives the brackets: the lists are arrays of objects, not of one array.
    text += "  \"by_subject\": " + jsonList(summary.perSubject, jsonSubject, ",\n    ") + ",\n";
    const auto point = [](const CurvePoint& p) {
        return "{\"k\": " + numberText(p.k) + ", \"far\": " + numberText(p.far) +
               ", \"frr\": " + numberText(p.frr) + "}";
    };
    text += "  \"curve\": " + jsonList(summary.curve, point, ",\n    ") + ",\n";
    text += "  \"skipped\": " + jsonList(summary.skipped, jsonString, ", ") + "\n}\n";
    return text;
}

std::string curveCsv(const Summary& summary) {
    // A rate over no tests is an empty field.
    const auto field = [](double value) { return std::isnan(value) ? "" : numberText(value); };
    std::string text = "k,far,frr\n";
    for (const CurvePoint& p : summary.curve) {
        text += field(p.k) + "," + field(p.far) + "," + field(p.frr) + "\n";
    }
    return text;
}
