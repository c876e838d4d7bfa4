#include "ReportLines.h"

#include <cstdint>
#include <cstdio>

#include "TestReport.h"

namespace {

std::string pinText(const char (&digits)[8]) {
    const std::string text(digits, sizeof digits);
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    std::size_t first = 0;
    std::size_t end = text.size();
    while (first < end && isBlank(text[first])) {
        ++first;
    }
    while (end > first && isBlank(text[end - 1])) {
        --end;
    }
    return text.substr(first, end - first);
}

std::string levelsLine(const char* prefix, std::int32_t testLevel, std::int32_t storedLevel) {
    return std::string(prefix) + " Test Level : " + std::to_string(testLevel) +
           "       Set Level : " + std::to_string(storedLevel);
}

}  // namespace

std::string summaryLine(const SummaryQuantities& quantities) {
    switch (verdictOf(quantities)) {
        case Verdict::within:
            return " SUMMARY : Within parameters - would accept";
        case Verdict::outwithOne:
            return " SUMMARY : Outwith a parameter - verify code";
        case Verdict::outwithAll:
            return " SUMMARY : Outwith all parameters";
    }
    return {};
}

std::vector<std::string> buildReportLines(const TestReport& report) {
    const std::string rule(85, '-');
    std::string dashedRule;
    for (int i = 0; i < 42; ++i) {
        dashedRule += " -";
    }
    dashedRule += ' ';
    return {
        "",
        "",
        "                ---- PIN ( " + pinText(report.testDigits) + " ) ----",
        "",
        levelsLine("       STYLE :   ", report.testStyleLevel, report.storedStyleLevel),
        levelsLine(" NUMERIC :   ", report.testNumericLevel, report.storedNumericLevel),
        "",
        summaryLine(summaryQuantities(report)),
        "",
        rule,
        "     Test Results - if initial PIN is not memorised",
        "     when set, results may show an invalid nature",
        dashedRule,
        "     Windows timings may give invalid results",
        "     dependent on what is currently running - this",
        "     can effect the outcome of the analysis",
        "     Try reseting your PIN under invalid conditions",
        rule,
    };
}

std::vector<std::string> rhythmLines(const std::string& detector, double threshold,
                                     const std::optional<RhythmDecision>& decision) {
    const auto number = [](double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", value);
        return std::string(text);
    };
    if (!decision) {
        return {"  Rhythm not checked : no template yet", "  The check starts at the next New PIN",
                "  Detector : " + detector};
    }
    return {std::string(decision->accepted ? "  Rhythm accepted" : "  Rhythm refused") + "  ( " +
                detector + " )",
            "  Score : " + number(decision->score) + "   Threshold : " + number(threshold),
            "  Template : " + std::to_string(decision->templateSize) + " entries" +
                (decision->pressToPressOnly ? "; press-to-press only" : "")};
}
