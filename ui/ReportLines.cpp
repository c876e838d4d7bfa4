#include "ReportLines.h"

#include <cstdint>

#include "TestReport.h"
#include "TickArithmetic.h"

namespace {

// The test value becomes a float; the difference is exact in double and rounded once.
float excess(float testValue, std::int32_t storedLevel) {
    return static_cast<float>(static_cast<double>(testValue) - static_cast<double>(storedLevel));
}

float reduced(std::int32_t testLevel) {
    return timesConstant(static_cast<float>(testLevel), kToleranceFactor);
}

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

SummaryQuantities summaryQuantities(const TestReport& report) {
    return {
        excess(static_cast<float>(report.testStyleLevel), report.storedStyleLevel),
        excess(static_cast<float>(report.testNumericLevel), report.storedNumericLevel),
        excess(reduced(report.testStyleLevel), report.storedStyleLevel),
        excess(reduced(report.testNumericLevel), report.storedNumericLevel),
    };
}

std::string summaryLine(const SummaryQuantities& q) {
    const bool style = q.styleExcess > 0;
    const bool numeric = q.numericExcess > 0;
    const bool style90 = q.styleExcess90 > 0;
    const bool numeric90 = q.numericExcess90 > 0;
    if ((!style && !numeric) || (!style90 && !numeric90)) {
        return " SUMMARY : Within parameters - would accept";
    }
    if (style && numeric && style90 && numeric90) {
        return " SUMMARY : Outwith all parameters";
    }
    return " SUMMARY : Outwith a parameter - verify code";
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
