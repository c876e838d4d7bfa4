#pragma once

#include <string>
#include <vector>

#include "Verdict.h"

struct TestReport;

// The verdict line for the four quantities; a quantity counts only when above 0.
std::string summaryLine(const SummaryQuantities& quantities);
// The 18 lines of the Result window for one test.
std::vector<std::string> buildReportLines(const TestReport& report);
