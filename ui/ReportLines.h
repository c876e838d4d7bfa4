#pragma once

#include <string>
#include <vector>

struct TestReport;

// The four measures of how far a test lies beyond the stored levels, in single precision:
// the plain differences, and the differences after the measured value is reduced by 10 %.
struct SummaryQuantities {
    float styleExcess;
    float numericExcess;
    float styleExcess90;
    float numericExcess90;
};

SummaryQuantities summaryQuantities(const TestReport& report);
// The verdict line for the four quantities; a quantity counts only when above 0.
std::string summaryLine(const SummaryQuantities& quantities);
// The 18 lines of the Result window for one test.
std::vector<std::string> buildReportLines(const TestReport& report);
