#pragma once

#include <cstdint>

#include "EntryLevels.h"

struct TestReport;

// How a test entry stands against the stored levels: the three verdicts of the report.
enum class Verdict : std::uint8_t { within, outwithOne, outwithAll };

// The four measures of how far a test lies beyond the stored levels, in single precision:
// the plain differences, and the differences after the measured value is reduced by 10 %.
struct SummaryQuantities {
    float styleExcess;
    float numericExcess;
    float styleExcess90;
    float numericExcess90;
};

// A measured level reduced by 10 %: the level as a float times 0.9, rounded once.
float reducedLevel(std::int32_t testLevel);
SummaryQuantities summaryQuantities(EntryLevels test, EntryLevels stored);
SummaryQuantities summaryQuantities(const TestReport& report);
// The verdict for the four quantities; a quantity counts only when above 0. A test is within
// when no plain quantity exceeds or no reduced one does, and outwith all when all four do.
Verdict verdictOf(const SummaryQuantities& quantities);
Verdict verdictOf(EntryLevels test, EntryLevels stored);
Verdict verdictOf(const TestReport& report);
