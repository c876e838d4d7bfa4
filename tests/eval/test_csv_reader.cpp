#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <sstream>
#include <string>

#include "CsvReader.h"

namespace {

std::optional<InputError> readText(const std::string& text, DataSet& data,
                                   const std::string& name = "in.csv",
                                   const ReadOptions& options = {}) {
    std::istringstream in(text);
    return readEntries(in, name, data, options);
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
    bool features = false;  // read as when the detectors take every H.*, DD.* and UD.* time
};

void PrintTo(const BadInputCase& c, std::ostream* os) {
    *os << c.name;
}

class CsvBadInput : public testing::TestWithParam<BadInputCase> {};

TEST_P(CsvBadInput, NamesTheFileTheLineAndTheReason) {
    DataSet data;
    const auto error = readText(GetParam().text, data, "bad.csv", {GetParam().features});
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), GetParam().message);
}

const std::string kRow = "\nal,1,1,1,1,1,1,1,1,1";
const std::string kUnknownHeader =
    "unknown header: expected subject,session,entry,latency1,...,latency7"
    "[,kind[,style_level,numeric_level[,hold1,...,hold8]]] or subject,sessionIndex,rep with H.*, "
    "DD.* and UD.* columns";

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvBadInput,
    testing::Values(
        BadInputCase{"empty", "", "bad.csv: no entries"},
        BadInputCase{"blank", " \n\r\n\n", "bad.csv: no entries"},
        BadInputCase{"header only", "\n" + kOwnHeader + "\n\n", "bad.csv: no entries"},
        BadInputCase{"unknown header", "name,a,b\n", "bad.csv:1: " + kUnknownHeader},
        BadInputCase{"own header with a column too few",
                     "subject,session,entry,latency1,latency2,latency3,latency4,latency5,latency6",
                     "bad.csv:1: " + kUnknownHeader},
        BadInputCase{"benchmark header with six key-down columns",
                     "subject,sessionIndex,rep,DD.a,DD.b,DD.c,DD.d,DD.e,DD.f,H.g",
                     "bad.csv:1: benchmark header with 6 DD.* columns, expected at least 7"},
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
        BadInputCase{"time beyond the bound in a hold column",
                     "subject,sessionIndex,rep,H.a,DD.a,DD.b,DD.c,DD.d,DD.e,DD.f,DD.g,UD.a\n"
                     "s1,1,1,0.1,0.1,0.1,0.1,0.1,0.1,0.1,0.1,0.1\n"
                     "s1,1,2,1e155,0.1,0.1,0.1,0.1,0.1,0.1,0.1,0.1\n",
                     "bad.csv:3: H.a: a time beyond 3600 s either way '1e155'", true},
        BadInputCase{"time beyond the bound below 0",
                     "subject,sessionIndex,rep,H.a,DD.a,DD.b,DD.c,DD.d,DD.e,DD.f,DD.g,UD.a\n"
                     "s1,1,1,3600,0.1,0.1,0.1,0.1,0.1,0.1,0.1,-3600.0000001\n",
                     "bad.csv:2: UD.a: a time beyond 3600 s either way '-3600.0000001'", true},
        BadInputCase{"session not a whole number", kOwnHeader + "\nal,1.5,1,1,1,1,1,1,1,1\n",
                     "bad.csv:2: session: not a whole number '1.5'"},
        BadInputCase{"entry not a whole number", kOwnHeader + "\nal,1,-1,1,1,1,1,1,1,1\n",
                     "bad.csv:2: entry: not a whole number '-1'"},
        BadInputCase{"benchmark latency not a number",
                     "subject,sessionIndex,rep,DD.a,DD.b,DD.c,DD.d,DD.e,DD.f,DD.g\n"
                     "s1,1,1,0.1,0.1,0.1,0.1,0.1,0.1,NaN\n",
                     "bad.csv:2: DD.g: non-finite latency 'NaN'"},
        BadInputCase{"empty subject", kOwnHeader + "\n ,1,1,1,1,1,1,1,1,1\n",
                     "bad.csv:2: empty subject name"},
        BadInputCase{"subject not UTF-8", kOwnHeader + kRow + "\nb\xC3(,1,1,1,1,1,1,1,1,1\n",
                     "bad.csv:3: subject name is not valid UTF-8 (at byte 2)"},
        BadInputCase{"subject with a NUL",
                     kOwnHeader + "\n\"a" + std::string(1, '\0') + "b\",1,1,1,1,1,1,1,1,1\n",
                     "bad.csv:2: subject name holds the control character U+0000"},
        BadInputCase{"subject with a line feed", kOwnHeader + "\n\"a\nb\",1,1,1,1,1,1,1,1,1\n",
                     "bad.csv:2: subject name holds the control character U+000A"},
        BadInputCase{"subject quoted with a blank", kOwnHeader + "\n\"bob \",1,1,1,1,1,1,1,1,1\n",
                     "bad.csv:2: subject name begins or ends with a blank"},
        BadInputCase{"unclosed quote", kOwnHeader + kRow + "\n\"al,1,1,1,1,1,1,1,1,1\n",
                     "bad.csv:3: a quoted field is never closed"},
        BadInputCase{"text after a quote", kOwnHeader + "\n\"al\"x,1,1,1,1,1,1,1,1,1\n",
                     "bad.csv:2: text after the closing quote of a field"},
        BadInputCase{"levels on a set row",
                     kOwnHeader + ",kind,style_level,numeric_level\nal,1,1,1,1,1,1,1,1,1,set,5,4\n",
                     "bad.csv:2: levels on a row that is not a test: only test rows are typed "
                     "against stored levels"},
        BadInputCase{"one level missing",
                     kOwnHeader + ",kind,style_level,numeric_level\nal,1,1,1,1,1,1,1,1,1,test,5,\n",
                     "bad.csv:2: numeric_level: not a whole number ''"},
        BadInputCase{"levels without a kind", kOwnHeader + ",style_level,numeric_level",
                     "bad.csv:1: " + kUnknownHeader},
        BadInputCase{"holds without levels",
                     kOwnHeader + ",kind,hold1,hold2,hold3,hold4,hold5,hold6,hold7,hold8",
                     "bad.csv:1: " + kUnknownHeader},
        BadInputCase{"seven holds",
                     kOwnHeader +
                         ",kind,style_level,numeric_level,hold1,hold2,hold3,hold4,hold5,hold6,"
                         "hold7",
                     "bad.csv:1: " + kUnknownHeader},
        BadInputCase{
            "duplicate in the benchmark layout",
            "subject,sessionIndex,rep,DD.a,DD.b,DD.c,DD.d,DD.e,DD.f,DD.g,UD.a\n"
            "s1,1,1,0.1,0.1,0.1,0.1,0.1,0.1,0.1,0.1\ns1,1,1,0.1,0.1,0.1,0.1,0.1,0.1,0.1,-1\n",
            "bad.csv:3: duplicate entry: subject 's1', session 1, entry 1"},
        BadInputCase{"duplicate after rows out of order",
                     kOwnHeader +
                         "\nal,1,2,1,1,1,1,1,1,1\nal,1,1,1,1,1,1,1,1,1\nbo,1,1,1,1,1,1,1,1,1"
                         "\nal,1,3,1,1,1,1,1,1,1\nal,1,1,2,2,2,2,2,2,2\n",
                     "bad.csv:6: duplicate entry: subject 'al', session 1, entry 1"},
        BadInputCase{"unknown kind", kOwnHeader + ",kind\nal,1,1,1,1,1,1,1,1,1,enrol\n",
                     "bad.csv:2: unknown kind 'enrol' (expected set, verify, test or nothing)"},
        BadInputCase{"duplicate entry", kOwnHeader + kRow + "\n\nal,1,1,2,2,2,2,2,2,2\n",
                     "bad.csv:4: duplicate entry: subject 'al', session 1, entry 1"},
        BadInputCase{"line longer than any valid row",
                     kOwnHeader + kRow + "\n" + std::string(10 * 65 + 1, '1') + "\n",
                     "bad.csv:3: line longer than 650 characters"}));

// A file of one endless line is refused after the longest valid row, not read into memory.
TEST(CsvReader, AnEndlessLineStopsAtTheRowLimit) {
    const std::string text = kOwnHeader + "\n" + std::string(50'000'000, '7');
    std::size_t given = 0;
    const ByteSource source = [&](char* bytes, std::size_t size) {
        const std::size_t count = std::min(size, text.size() - given);
        std::copy_n(text.data() + given, count, bytes);
        given += count;
        return static_cast<long>(count);
    };
    DataSet data;
    const auto error = readEntries(source, "endless.csv", data);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), "endless.csv:2: line longer than 650 characters");
    EXPECT_LT(given, std::size_t{1} << 20);
}

// A failing disk or share: the error is told with its reason, wherever in the file it
// comes, and never taken for the end of the file.
TEST(CsvReader, AReadErrorIsToldWithItsReason) {
    const std::string text = kOwnHeader + kRow + "\n";
    for (const std::size_t goodBytes : {std::size_t{0}, kOwnHeader.size() + 5, text.size()}) {
        bool given = false;
        const ByteSource source = [&](char* bytes, std::size_t) {
            if (given || goodBytes == 0) {
                errno = EIO;
                return -1L;
            }
            given = true;
            std::copy_n(text.data(), goodBytes, bytes);
            return static_cast<long>(goodBytes);
        };
        DataSet data;
        const auto error = readEntries(source, "disk.csv", data);
        ASSERT_TRUE(error) << goodBytes;
        EXPECT_EQ(error->message(), "disk.csv: read error: Input/output error");
    }
    DataSet data;
    const auto error = readEntryFile("/proc/self/mem", data);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), "/proc/self/mem: read error: Input/output error");
}

// As spreadsheets export: a mark before the header, quoted names and a quoted header.
TEST(CsvReader, ReadsQuotedFieldsAndAByteOrderMark) {
    DataSet data;
    const auto error = readText(
        "\xEF\xBB\xBF\"subject\",\"session\",entry,latency1,latency2,"
        "latency3,latency4,latency5,latency6,\"latency7\"\r\n"
        "\"Smith, \"\"Al\"\"\" ,1,1,1,2,3,4,5,6,\"7.5\"\r\n"
        "bo,1,1,1,1,1,1,1,1,1\n",
        data);
    ASSERT_FALSE(error) << error->message();
    ASSERT_EQ(data.subjects.size(), 2u);
    EXPECT_EQ(data.subjects[0].name, "Smith, \"Al\"");
    EXPECT_EQ(data.subjects[0].entries.at(0).latencyPs[6], 7'500'000'000);
    EXPECT_EQ(data.subjects[1].name, "bo");
}

// Tallowen's recordings carry the stored levels of each test; older ones do not.
TEST(CsvReader, KeepsTheLevelsATestWasTypedAgainst) {
    DataSet data;
    const auto error = readText(kOwnHeader +
                                    ",kind,style_level,numeric_level\n"
                                    "al,1,1,1,1,1,1,1,1,1,set,,\n"
                                    "al,1,2,1,1,1,1,1,1,1,verify,,\n"
                                    "al,1,3,1,1,1,1,1,1,1,test,12,7\n"
                                    "al,1,4,1,1,1,1,1,1,1,test,,\n",
                                data);
    ASSERT_FALSE(error) << error->message();
    const std::vector<RecordedEntry>& entries = data.subjects.at(0).entries;
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_FALSE(entries[1].levelsAsTyped);
    EXPECT_EQ(entries[2].levelsAsTyped, (std::array<std::int32_t, 2>{12, 7}));
    EXPECT_FALSE(entries[3].levelsAsTyped);
}

// Rows in any order, as many as a long recording: each subject's entries end in order.
TEST(CsvReader, SortsRowsInReverseOrder) {
    std::string text = kOwnHeader + "\n";
    constexpr int kRows = 20'000;
    for (int row = kRows; row >= 1; --row) {
        text += "al," + std::to_string(1 + row % 3) + "," + std::to_string(row) + ",1,1,1,1,1,1," +
                std::to_string(row) + "\n";
    }
    DataSet data;
    ASSERT_FALSE(readText(text, data));
    const std::vector<RecordedEntry>& entries = data.subjects.at(0).entries;
    ASSERT_EQ(entries.size(), std::size_t{kRows});
    for (std::size_t e = 1; e < entries.size(); ++e) {
        ASSERT_TRUE(entries[e - 1].session < entries[e].session ||
                    (entries[e - 1].session == entries[e].session &&
                     entries[e - 1].number < entries[e].number))
            << e;
        EXPECT_EQ(entries[e].latencyPs[6], entries[e].number * 1'000'000'000);
    }
}

const std::string kBenchmarkHeader =
    "subject,sessionIndex,rep,H.period,DD.period.t,UD.period.t,DD.t.i,DD.i.e,DD.e.five,DD.five.R,"
    "DD.R.o,DD.o.a,H.a";

// On request, every H.*, DD.* and UD.* value in file order, in seconds, following its
// entry into the subject's order; otherwise none.
TEST(CsvReader, KeepsTheWholeFeatureVectorsOnRequest) {
    const std::string text = kBenchmarkHeader +
                             "\n"
                             "s1,1,2,0.1,0.2,-0.05,0.3,0.4,0.5,0.6,0.7,0.8,0.09\n"
                             "s2,1,1,1,1,1,1,1,1,1,1,1,1\n"
                             "s1,1,1,0.11,0.21,0.31,0.41,0.51,0.61,0.71,0.81,0.91,1e-2\n";
    DataSet data;
    ASSERT_FALSE(readText(text, data));
    EXPECT_TRUE(data.featureNames.empty());
    EXPECT_TRUE(data.subjects[0].features.empty());

    DataSet withFeatures;
    std::istringstream in(text);
    const auto error = readEntries(in, "in.csv", withFeatures, ReadOptions{true});
    ASSERT_FALSE(error) << error->message();
    EXPECT_EQ(
        withFeatures.featureNames,
        (std::vector<std::string>{"H.period", "DD.period.t", "UD.period.t", "DD.t.i", "DD.i.e",
                                  "DD.e.five", "DD.five.R", "DD.R.o", "DD.o.a", "H.a"}));
    const Subject& s1 = withFeatures.subjects.at(0);
    ASSERT_EQ(s1.entries.at(0).number, 1);
    EXPECT_EQ(s1.features,
              (std::vector<double>{0.11, 0.21, 0.31,  0.41, 0.51, 0.61, 0.71, 0.81, 0.91, 0.01,
                                   0.1,  0.2,  -0.05, 0.3,  0.4,  0.5,  0.6,  0.7,  0.8,  0.09}));
    EXPECT_EQ(withFeatures.subjects.at(1).features, std::vector<double>(10, 1.0));

    DataSet own;
    std::istringstream ownText(kOwnHeader + kRow);
    const auto refused = readEntries(ownText, "own.csv", own, ReadOptions{true});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message(),
              "own.csv:1: feature vectors need the benchmark layout (H.*, DD.* and UD.* columns) "
              "or the keypad's holds (hold1,...,hold8)");
}

const std::string kHoldsHeader =
    kOwnHeader + ",kind,style_level,numeric_level,hold1,hold2,hold3,hold4,hold5,hold6,hold7,hold8";

// The keypad's recordings of each header it has written, in one data set: the holds where a
// row has them, none where it is empty or its file has no such columns.
TEST(CsvReader, ReadsTheHoldsBesideTheEarlierHeaders) {
    DataSet data;
    ASSERT_FALSE(readText(kHoldsHeader +
                              "\n"
                              "al,2,1,1,1,1,1,1,1,1,test,7,10,96,15.625,0,1200.001,0.001,375,80.5,"
                              "2000\n"
                              "al,2,2,1,1,1,1,1,1,1,set,,,,,,,,,,\n",
                          data, "holds.csv"));
    ASSERT_FALSE(
        readText(kOwnHeader + ",kind,style_level,numeric_level\nal,1,1,1,1,1,1,1,1,1,set,,\n", data,
                 "levels.csv"));
    ASSERT_FALSE(readText(kOwnHeader + ",kind\nal,1,2,1,1,1,1,1,1,1,verify\n", data, "kind.csv"));
    const std::vector<RecordedEntry>& entries = data.subjects.at(0).entries;
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_FALSE(entries[0].holdPs);
    EXPECT_FALSE(entries[1].holdPs);
    EXPECT_EQ(entries[2].holdPs,
              (std::array<std::int64_t, kHoldCount>{96'000'000'000, 15'625'000'000, 0,
                                                    1'200'001'000'000, 1'000'000, 375'000'000'000,
                                                    80'500'000'000, 2'000'000'000'000}));
    EXPECT_EQ(entries[2].levelsAsTyped, (std::array<std::int32_t, 2>{7, 10}));
    EXPECT_FALSE(entries[3].holdPs);
}

class HoldsBadInput : public testing::TestWithParam<BadInputCase> {};

TEST_P(HoldsBadInput, NamesTheFileTheLineAndTheColumn) {
    DataSet data;
    const auto error = readText(
        kHoldsHeader + "\nal,1,1,1,1,1,1,1,1,1,set,,,1,1,1,1,1,1,1,1\n" + GetParam().text + "\n",
        data, "bad.csv");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Holds, HoldsBadInput,
    testing::Values(
        BadInputCase{"one hold empty", "al,1,2,1,1,1,1,1,1,1,set,,,1,1,1,,1,1,1,1",
                     "bad.csv:3: hold4: empty, while the entry's other holds are given"},
        BadInputCase{"negative hold", "al,1,2,1,1,1,1,1,1,1,set,,,1,1,1,1,1,1,1,-0.5",
                     "bad.csv:3: hold8: negative latency '-0.5'"},
        BadInputCase{"hold not a number", "al,1,2,1,1,1,1,1,1,1,set,,,x,1,1,1,1,1,1,1",
                     "bad.csv:3: hold1: not a number 'x'"},
        BadInputCase{"a hold too few", "al,1,2,1,1,1,1,1,1,1,set,,,1,1,1,1,1,1,1",
                     "bad.csv:3: wrong number of columns: 20, expected 21"}),
    [](const auto& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// The features that the keypad's holds give are those of the benchmark layout written by hand
// for the same entries, in its order (H, DD and UD per key), UD negative under rollover;
// entries without holds are left out and counted.
TEST(CsvReader, TheKeypadsHoldsGiveTheBenchmarkLayoutsFeatures) {
    const std::string recorded = kHoldsHeader +
                                 "\n"
                                 "al,1,1,200,150,210.5,180,190,205,220,test,7,10,"
                                 "90,170,100.25,95,80,88,99,120\n"
                                 "al,1,2,1,1,1,1,1,1,1,test,7,10,,,,,,,,\n"
                                 "bo,1,1,100,100,100,100,100,100,100,set,,,"
                                 "50,50,50,50,50,50,50,50\n";
    const std::string benchmark =
        "subject,sessionIndex,rep,H.1,DD.1.2,UD.1.2,H.2,DD.2.3,UD.2.3,H.3,DD.3.4,UD.3.4,H.4,"
        "DD.4.5,UD.4.5,H.5,DD.5.6,UD.5.6,H.6,DD.6.7,UD.6.7,H.7,DD.7.8,UD.7.8,H.8\n"
        "al,1,1,0.09,0.2,0.11,0.17,0.15,-0.02,0.10025,0.2105,0.11025,0.095,0.18,0.085,0.08,0.19,"
        "0.11,0.088,0.205,0.117,0.099,0.22,0.121,0.12\n"
        "bo,1,1,0.05,0.1,0.05,0.05,0.1,0.05,0.05,0.1,0.05,0.05,0.1,0.05,0.05,0.1,0.05,0.05,0.1,"
        "0.05,0.05,0.1,0.05,0.05\n";
    DataSet fromHolds;
    std::istringstream recordedText(recorded);
    const auto error = readEntries(recordedText, "mine.csv", fromHolds, ReadOptions{true});
    ASSERT_FALSE(error) << error->message();
    DataSet byHand;
    std::istringstream benchmarkText(benchmark);
    ASSERT_FALSE(readEntries(benchmarkText, "by-hand.csv", byHand, ReadOptions{true}));

    EXPECT_EQ(fromHolds.featureNames, byHand.featureNames);
    ASSERT_EQ(fromHolds.subjects.size(), 2u);
    const std::size_t width = byHand.featureNames.size();
    for (std::size_t s = 0; s < 2; ++s) {
        const std::vector<double>& features = fromHolds.subjects[s].features;
        EXPECT_EQ(std::vector<double>(features.begin(), features.begin() + width),
                  byHand.subjects[s].features)
            << s;
        EXPECT_EQ(fromHolds.subjects[s].entries[0].latencyPs,
                  byHand.subjects[s].entries[0].latencyPs);
    }
    // The entry without holds stays for the keypad's rule, its feature row all NaN.
    ASSERT_EQ(fromHolds.subjects[0].entries.size(), 2u);
    ASSERT_EQ(fromHolds.subjects[0].features.size(), 2 * width);
    EXPECT_TRUE(std::all_of(fromHolds.subjects[0].features.begin() + width,
                            fromHolds.subjects[0].features.end(),
                            [](double v) { return std::isnan(v); }));
    EXPECT_EQ(fromHolds.subjects[1].entries.size(), 1u);
    EXPECT_EQ(fromHolds.entriesWithoutHolds, 1u);
}

}  // namespace
