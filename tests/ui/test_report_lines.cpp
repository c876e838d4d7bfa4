#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "ReportLines.h"
#include "TestReport.h"

namespace {

const std::string kWithin = " SUMMARY : Within parameters - would accept";
const std::string kOne = " SUMMARY : Outwith a parameter - verify code";
const std::string kAll = " SUMMARY : Outwith all parameters";

TestReport reportOf(int testStyle, int storedStyle, int testNumeric, int storedNumeric,
                    const char* digits = "12345678") {
    TestReport report{};
    std::memcpy(report.testDigits, digits, sizeof report.testDigits);
    report.testStyleLevel = testStyle;
    report.storedStyleLevel = storedStyle;
    report.testNumericLevel = testNumeric;
    report.storedNumericLevel = storedNumeric;
    return report;
}

TEST(ReportLines, WorkedReportHasTheEighteenLinesExactly) {
    const std::vector<std::string> expected = {
        "",
        "",
        "                ---- PIN ( 12345678 ) ----",
        "",
        "       STYLE :    Test Level : 24       Set Level : 28",
        " NUMERIC :    Test Level : 8       Set Level : 11",
        "",
        " SUMMARY : Within parameters - would accept",
        "",
        "-------------------------------------------------------------------------------------",
        "     Test Results - if initial PIN is not memorised",
        "     when set, results may show an invalid nature",
        " - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - ",
        "     Windows timings may give invalid results",
        "     dependent on what is currently running - this",
        "     can effect the outcome of the analysis",
        "     Try reseting your PIN under invalid conditions",
        "-------------------------------------------------------------------------------------",
    };
    EXPECT_EQ(buildReportLines(reportOf(24, 28, 8, 11)), expected);
    EXPECT_EQ(expected[9].size(), 85u);
    EXPECT_EQ(expected[12].size(), 85u);
}

// Rows: which plain quantities exceed; columns: which 90 % quantities exceed.
// Bit 0 is the numeric quantity, bit 1 the style one.
TEST(ReportLines, SummaryFollowsItsRulesOverAllSixteenCombinations) {
    const std::string* const table[4][4] = {
        {&kWithin, &kWithin, &kWithin, &kWithin},
        {&kWithin, &kOne, &kOne, &kOne},
        {&kWithin, &kOne, &kOne, &kOne},
        {&kWithin, &kOne, &kOne, &kAll},
    };
    // 0 is the largest value that does not exceed.
    const auto value = [](int set, int bit) { return (set >> bit) & 1 ? 0.25f : 0.0f; };
    for (int plain = 0; plain < 4; ++plain) {
        for (int reduced = 0; reduced < 4; ++reduced) {
            const SummaryQuantities q{value(plain, 1), value(plain, 0), value(reduced, 1),
                                      value(reduced, 0)};
            EXPECT_EQ(summaryLine(q), *table[plain][reduced])
                << "plain " << plain << ", reduced " << reduced;
        }
    }
}

TEST(ReportLines, SummaryOfMeasuredLevels) {
    struct Case {
        int testStyle, storedStyle, testNumeric, storedNumeric;
        const std::string& summary;
        const char* why;
    };
    const Case cases[] = {
        {12, 20, 3, 5, kWithin, "both below their levels"},
        {20, 20, 5, 5, kWithin, "equal to the levels"},
        {10, 9, 3, 5, kWithin, "0.9 x 10 - 9 is 0"},
        {11, 9, 3, 5, kOne, "0.9 x 11 - 9 exceeds"},
        {11, 9, 7, 5, kAll, "both reduced values exceed"},
        {11, 9, 6, 5, kAll, "0.9 x 6 - 5 is 0.4"},
        {11, 9, 5, 5, kOne, "numeric equal to its level"},
        {16777216, 15099494, 7, 5, kOne, "the reduced style value is rounded to a float"},
        {16777217, 15099494, 7, 5, kOne, "the style value is converted to a float first"},
        {11, 9, 1572929, 1415636, kAll, "0.9 is a double constant, not a float one"},
        {9320685, 8388616, 3, 5, kOne, "the exact 0.9 product is rounded once, to 8388617"},
        {9320685, 8388617, 3, 5, kWithin, "0.9 x 9320685 rounds to the stored level"},
    };
    for (const Case& c : cases) {
        const auto lines =
            buildReportLines(reportOf(c.testStyle, c.storedStyle, c.testNumeric, c.storedNumeric));
        ASSERT_EQ(lines.size(), 18u);
        EXPECT_EQ(lines[7], c.summary) << c.why;
    }
}

TEST(ReportLines, LevelsAreWrittenInDecimalWithTheirSign) {
    const auto lines = buildReportLines(reportOf(12, -3, 0, 2147483647));
    EXPECT_EQ(lines[4], "       STYLE :    Test Level : 12       Set Level : -3");
    EXPECT_EQ(lines[5], " NUMERIC :    Test Level : 0       Set Level : 2147483647");
}

TEST(ReportLines, PinTextDropsLeadingAndTrailingBlanksAndControls) {
    struct Case {
        const char digits[9];
        const char* pin;
    };
    const Case cases[] = {
        {"12345678", "12345678"},
        {" \t1234\r\n", "1234"},
        {"\x01"
         "12 34"
         "\x1f\x20",
         "12 34"},
        {"\0\0"
         "12345\0",
         "12345"},
        {"!1234567", "!1234567"},
        {"\xa0"
         "123456\xff",
         "\xa0"
         "123456\xff"},
        {"        ", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(buildReportLines(reportOf(1, 1, 1, 1, c.digits))[2],
                  std::string("                ---- PIN ( ") + c.pin + " ) ----");
    }
}

// The rhythm check's three rows below the report, in each of its states.
struct RhythmLinesCase {
    const char* name;
    std::optional<RhythmDecision> decision;
    std::vector<std::string> lines;
};

void PrintTo(const RhythmLinesCase& c, std::ostream* out) {
    *out << c.name;
}

class RhythmLines : public testing::TestWithParam<RhythmLinesCase> {};

TEST_P(RhythmLines, SayTheVerdictScoreThresholdAndTemplate) {
    EXPECT_EQ(rhythmLines("manhattan-scaled", 1.83, GetParam().decision), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    States, RhythmLines,
    testing::Values(RhythmLinesCase{"AcceptedWithHolds",
                                    RhythmDecision{0.9412, true, false, 4},
                                    {"  Rhythm accepted  ( manhattan-scaled )",
                                     "  Score : 0.941   Threshold : 1.830",
                                     "  Template : 4 entries"}},
                    RhythmLinesCase{"RefusedWithoutHolds",
                                    RhythmDecision{13.18, false, true, 20},
                                    {"  Rhythm refused  ( manhattan-scaled )",
                                     "  Score : 13.180   Threshold : 1.830",
                                     "  Template : 20 entries; press-to-press only"}},
                    RhythmLinesCase{"NoTemplate",
                                    std::nullopt,
                                    {"  Rhythm not checked : no template yet",
                                     "  The check starts at the next New PIN",
                                     "  Detector : manhattan-scaled"}}),
    [](const testing::TestParamInfo<RhythmLinesCase>& info) { return info.param.name; });

}  // namespace
