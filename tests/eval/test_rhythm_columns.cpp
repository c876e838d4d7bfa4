// The rhythm check's columns of a recording made with tallowen --verifier: read beside the
// others, and each fault told with FILE:LINE.

#include <gtest/gtest.h>

#include <sstream>

#include "CsvReader.h"
#include "EntryRecorder.h"

namespace {

const std::string kHeader = std::string(EntryRecorder::kHeader) + EntryRecorder::kRhythmColumns;
const std::string kEnrolment =
    "\nann,1,1,200,200,200,200,200,200,200,set,,,,,,,,,,,,\nann,1,2,210,210,210,210,210,210,210,"
    "verify,,,,,,,,,,,,";

struct RhythmRowCase {
    const char* name;
    std::string row;
    std::string fault;  // empty: read
};

void PrintTo(const RhythmRowCase& c, std::ostream* out) {
    *out << c.name;
}

class RhythmColumns : public testing::TestWithParam<RhythmRowCase> {};

TEST_P(RhythmColumns, AreReadOrRefusedWithTheirLine) {
    DataSet data;
    std::istringstream in(kHeader + kEnrolment + "\n" + GetParam().row + "\n");
    const auto error = readEntries(in, "mine.csv", data);
    if (GetParam().fault.empty()) {
        ASSERT_FALSE(error) << error->message();
        EXPECT_EQ(data.subjects.at(0).entries.size(), 3U);
    } else {
        ASSERT_TRUE(error);
        EXPECT_EQ(error->message(), "mine.csv:4: " + GetParam().fault);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RhythmColumns,
    testing::Values(
        RhythmRowCase{"Accepted",
                      "ann,1,3,205,205,205,205,205,205,205,test,5,4,,,,,,,,,0.125,accepted", ""},
        RhythmRowCase{"Refused",
                      "ann,1,3,205,205,205,205,205,205,205,test,5,4,,,,,,,,,2.5e1,refused", ""},
        RhythmRowCase{"NoTemplate", "ann,1,3,205,205,205,205,205,205,205,test,5,4,,,,,,,,,,", ""},
        RhythmRowCase{"ScoreNotANumber",
                      "ann,1,3,205,205,205,205,205,205,205,test,5,4,,,,,,,,,x,accepted",
                      "verifier_score: not a number 'x'"},
        RhythmRowCase{"ScoreNotFinite",
                      "ann,1,3,205,205,205,205,205,205,205,test,5,4,,,,,,,,,inf,refused",
                      "verifier_score: not a number 'inf'"},
        RhythmRowCase{"UnknownDecision",
                      "ann,1,3,205,205,205,205,205,205,205,test,5,4,,,,,,,,,0.5,maybe",
                      "verifier_decision: 'maybe' (expected accepted or refused)"},
        RhythmRowCase{"ScoreWithoutDecision",
                      "ann,1,3,205,205,205,205,205,205,205,test,5,4,,,,,,,,,0.5,",
                      "verifier_decision: '' (expected accepted or refused)"},
        RhythmRowCase{"ScoredSetEntry",
                      "ann,1,3,205,205,205,205,205,205,205,set,,,,,,,,,,,0.5,accepted",
                      "a verifier score on a row that is not a test: only tests are scored"}),
    [](const testing::TestParamInfo<RhythmRowCase>& info) { return info.param.name; });

}  // namespace
