#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "CsvReader.h"

namespace {

std::optional<InputError> readText(const std::string& text, DataSet& data,
                                   const std::string& name = "in.csv") {
    std::istringstream in(text);
    return readEntries(in, name, data);
}

const std::string kOwnHeader =
    "subject,session,entry,latency1,latency2,latency3,latency4,latency5,latency6,latency7";

TEST(CsvReader, OwnLayoutKeepsEachSubjectsEntriesInSessionAndEntryOrder) {
    DataSet data;
    const auto error = readText(kOwnHeader +
                                    ",kind\r\n"
                                    "bea,2,1,100,110,120,130,140,150,160.5,test\r\n"
                                    "al,1,2,1,2,3,4,5,6,7,verify\n"
                                    "\n"
                                    " bea , 1 , 3 ,1,1,1,1,1,1,1,\n"
                                    "bea,1,10,0,0,0,0,0,0,0.000000001,set\n",
                                data);
    ASSERT_FALSE(error) << error->message();
    ASSERT_EQ(data.subjects.size(), 2u);
    const Subject& bea = data.subjects[0];
    EXPECT_EQ(bea.name, "bea");
    ASSERT_EQ(bea.entries.size(), 3u);
    EXPECT_EQ(bea.entries[0].number, 3);
    EXPECT_EQ(bea.entries[0].kind, EntryKind::unknown);
    EXPECT_EQ(bea.entries[1].number, 10);
    EXPECT_EQ(bea.entries[1].kind, EntryKind::set);
    EXPECT_EQ(bea.entries[1].latencyPs[6], 1);
    EXPECT_EQ(bea.entries[2].session, 2);
    EXPECT_EQ(bea.entries[2].kind, EntryKind::test);
    EXPECT_EQ(bea.entries[2].latencyPs[0], 100'000'000'000);
    EXPECT_EQ(bea.entries[2].latencyPs[6], 160'500'000'000);
    EXPECT_EQ(data.subjects[1].name, "al");
    EXPECT_EQ(data.subjects[1].entries[0].kind, EntryKind::verify);
}

TEST(CsvReader, BenchmarkLayoutTakesTheFirstSevenKeyDownColumnsInSeconds) {
    DataSet data;
    const auto error = readText(
        "subject,sessionIndex,rep,H.period,DD.period.t,UD.period.t,H.t,DD.t.i,UD.t.i,"
        "DD.i.e,DD.e.five,DD.five.R,DD.R.o,DD.o.a,DD.a.n,H.n\n"
        "s002,1,1,0.1491,0.3979,0.2488,0.1069,0.1674,0.0605,0.2212,0.1,0.2,0.3,0.4,"
        "0.5,0.9\n",
        data);
    ASSERT_FALSE(error) << error->message();
    ASSERT_EQ(data.subjects.size(), 1u);
    const RecordedEntry& entry = data.subjects[0].entries.at(0);
    const std::array<std::int64_t, kLatencyCount> expected = {
        397'900'000'000, 167'400'000'000, 221'200'000'000, 100'000'000'000,
        200'000'000'000, 300'000'000'000, 400'000'000'000};
    EXPECT_EQ(entry.latencyPs, expected);
    EXPECT_EQ(entry.kind, EntryKind::unknown);
}

TEST(CsvReader, ASubjectIsKnownByItsNameAcrossFiles) {
    DataSet data;
    ASSERT_FALSE(readText(kOwnHeader + "\nal,1,1,1,1,1,1,1,1,1\n", data, "a.csv"));
    ASSERT_FALSE(
        readText(kOwnHeader + "\nbo,1,1,1,1,1,1,1,1,1\nal,1,2,1,1,1,1,1,1,1\n", data, "b.csv"));
    ASSERT_EQ(data.subjects.size(), 2u);
    EXPECT_EQ(data.subjects[0].entries.size(), 2u);
    const auto error = readText(kOwnHeader + "\nbo,1,1,2,2,2,2,2,2,2\n", data, "c.csv");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), "c.csv:2: duplicate entry: subject 'bo', session 1, entry 1");
}

struct BadInputCase {
    const char* name;
    std::string text;
    std::string message;
};

void PrintTo(const BadInputCase& c, std::ostream* os) {
    *os << c.name;
}

class CsvBadInput : public testing::TestWithParam<BadInputCase> {};

TEST_P(CsvBadInput, NamesTheFileTheLineAndTheReason) {
    DataSet data;
    const auto error = readText(GetParam().text, data, "bad.csv");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), GetParam().message);
}

const std::string kRow = "\nal,1,1,1,1,1,1,1,1,1";
const std::string kUnknownHeader =
    "unknown header: expected subject,session,entry,latency1,...,latency7[,kind] or "
    "subject,sessionIndex,rep with H.*, DD.* and UD.* columns";

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvBadInput,
    testing::Values(
        BadInputCase{"empty", "", "bad.csv:1: empty file: no header line"},
        BadInputCase{"unknown header", "name,a,b\n", "bad.csv:1: " + kUnknownHeader},
        BadInputCase{"own header with a column too few",
                     "subject,session,entry,latency1,latency2,latency3,latency4,latency5,latency6",
                     "bad.csv:1: " + kUnknownHeader},
        BadInputCase{"benchmark header with six key-down columns",
                     "subject,sessionIndex,rep,DD.a,DD.b,DD.c,DD.d,DD.e,DD.f,H.g",
                     "bad.csv:1: " + kUnknownHeader},
        BadInputCase{"benchmark header with another column",
                     "subject,sessionIndex,rep,DD.a,DD.b,DD.c,DD.d,DD.e,DD.f,DD.g,age",
                     "bad.csv:1: " + kUnknownHeader},
        BadInputCase{"header too long", std::string(kMaxHeaderLength + 1, 'x'),
                     "bad.csv:1: header longer than 16384 characters"},
        BadInputCase{"too few columns", kOwnHeader + kRow + "\nal,1,2,1,1,1,1,1,1\n",
                     "bad.csv:3: wrong number of columns: 9, expected 10"},
        BadInputCase{"too many columns", kOwnHeader + "\nal,1,2,1,1,1,1,1,1,1,1\n",
                     "bad.csv:2: wrong number of columns: 11, expected 10"},
        BadInputCase{"latency not a number", kOwnHeader + "\nal,1,1,1,1,1,x1,1,1,1\n",
                     "bad.csv:2: latency4: not a number 'x1'"},
        BadInputCase{"negative latency", kOwnHeader + "\nal,1,1,1,1,1,1,1,1,-2\n",
                     "bad.csv:2: latency7: negative latency '-2'"},
        BadInputCase{"non-finite latency", kOwnHeader + "\nal,1,1,inf,1,1,1,1,1,1\n",
                     "bad.csv:2: latency1: non-finite latency 'inf'"},
        BadInputCase{"latency too large", kOwnHeader + "\nal,1,1,3600001,1,1,1,1,1,1\n",
                     "bad.csv:2: latency1: latency above 3600 s '3600001'"},
        BadInputCase{"session not a whole number", kOwnHeader + "\nal,1.5,1,1,1,1,1,1,1,1\n",
                     "bad.csv:2: session: not a whole number '1.5'"},
        BadInputCase{"entry not a whole number", kOwnHeader + "\nal,1,-1,1,1,1,1,1,1,1\n",
                     "bad.csv:2: entry: not a whole number '-1'"},
        BadInputCase{"benchmark latency not a number",
                     "subject,sessionIndex,rep,DD.a,DD.b,DD.c,DD.d,DD.e,DD.f,DD.g\n"
                     "s1,1,1,0.1,0.1,0.1,0.1,0.1,0.1,NaN\n",
                     "bad.csv:2: DD.g: non-finite latency 'NaN'"},
        BadInputCase{"empty subject", kOwnHeader + "\n ,1,1,1,1,1,1,1,1,1\n",
                     "bad.csv:2: empty subject"},
        BadInputCase{"unknown kind", kOwnHeader + ",kind\nal,1,1,1,1,1,1,1,1,1,enrol\n",
                     "bad.csv:2: unknown kind 'enrol' (expected set, verify, test or nothing)"},
        BadInputCase{"duplicate entry", kOwnHeader + kRow + "\n\nal,1,1,2,2,2,2,2,2,2\n",
                     "bad.csv:4: duplicate entry: subject 'al', session 1, entry 1"},
        BadInputCase{"line longer than any valid row",
                     kOwnHeader + kRow + "\n" + std::string(10 * 65 + 1, '1') + "\n",
                     "bad.csv:3: line longer than 650 characters"}));

// A file of one endless line is refused after the longest valid row, not read into memory.
TEST(CsvReader, AnEndlessLineStopsAtTheRowLimit) {
    std::stringstream in;
    in << kOwnHeader << "\n" << std::string(50'000'000, '7');
    DataSet data;
    const auto error = readEntries(in, "endless.csv", data);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->line, 2u);
    EXPECT_EQ(in.tellg(), static_cast<std::streamoff>(kOwnHeader.size() + 1 + 650 + 1));
}

}  // namespace
