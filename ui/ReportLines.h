#pragma once

#include <optional>
#include <string>
#include <vector>

#include "RhythmVerifier.h"
#include "Verdict.h"

struct TestReport;

// The verdict line for the four quantities; a quantity counts only when above 0.
std::string summaryLine(const SummaryQuantities& quantities);
// The 18 lines of the Result window for one test.
std::vector<std::string> buildReportLines(const TestReport& report);
// The rhythm check's 3 lines below the report: its verdict and detector, the score and the
// threshold, the template's size (and that the test was scored on its press-to-press times
// alone); or, without a decision, that there is no template until the next New PIN.
std::vector<std::string> rhythmLines(const std::string& detector, double threshold,
                                     const std::optional<RhythmDecision>& decision);
