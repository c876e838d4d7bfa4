#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "EvalFixtures.h"
#include "ReportWriters.h"

// Every figure of the reports, each from its own measure: the rates and their spreads over
// subjects, each subject's EER, the table's columns and the JSON's keys.

namespace {

using Json = nlohmann::json;

// The sample standard deviation of three values, written out.
double sdOfThree(double a, double b, double c) {
    const double mean = (a + b + c) / 3.0;
    return std::sqrt(((a - mean) * (a - mean) + (b - mean) * (b - mean) + (c - mean) * (c - mean)) /
                     2.0);
}

void expectSpread(const Spread& spread, double a, double b, double c, const char* rate) {
    EXPECT_NEAR(spread.mean, (a + b + c) / 3.0, 1e-12) << rate;
    EXPECT_NEAR(spread.sd, sdOfThree(a, b, c), 1e-12) << rate;
    EXPECT_DOUBLE_EQ(spread.min, std::min({a, b, c})) << rate;
    EXPECT_DOUBLE_EQ(spread.max, std::max({a, b, c})) << rate;
}

class ThreeSubjects : public testing::Test {
  protected:
    static Protocol protocol() {
        Protocol p;
        p.tickPs = kTenMillisecondTickPs;
        p.suggestFrr = 0.5;
        return p;
    }
    const Summary summary = summaryOf(dataSetOf(kThreeSubjects), protocol());
    const ReportContext context{{"three.csv"}, kTenMillisecondTickPs, 0.5};
};

// The scores, from the levels worked out for the evaluation's own test: a's genuine tests
// 0.225, 2.025 and 6.12, its impostors c1 to c3 at 0.225 and b's from 27.18 up; b's genuine
// 0, 0.9 and 1.8 against impostors from 102.6 (a5, S 114) up; c's genuine 0 against a1 and
// a3 at 0, a2 at 1.8 and the rest from 19.8 up. a: FAR stays 3/8 between 0.225 and 2.025,
// so its EER is 3/8; b is separable; c's segment from (0, 1) to (0.2, 0) meets FAR = FRR at
// 1/6. Pooled, FAR stays 6/26 between 1.8 and 2.025.
TEST_F(ThreeSubjects, EachSubjectHasItsOwnEqualErrorRate) {
    const struct {
        const char* name;
        double eer;
        double k;
    } expected[] = {
        {"a", 3.0 / 8.0, 8.1f / 4.0},
        {"b", 0.0, 102.6f},
        {"c", 1.0 / 6.0, 0.0},
    };
    ASSERT_EQ(summary.perSubject.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(summary.perSubject[i].name, expected[i].name);
        EXPECT_DOUBLE_EQ(summary.perSubject[i].eer, expected[i].eer) << expected[i].name;
        EXPECT_EQ(summary.perSubject[i].eerK, expected[i].k) << expected[i].name;
    }
    EXPECT_DOUBLE_EQ(summary.eer, 6.0 / 26.0);
    EXPECT_EQ(summary.eerK, 8.1f / 4.0);
}

TEST_F(ThreeSubjects, EveryRateHasItsOwnSpreadOverSubjects) {
    expectSpread(summary.frrSpread, 2.0 / 3.0, 1.0 / 3.0, 0.0, "FRR");
    expectSpread(summary.farSpread, 3.0 / 8.0, 0.0, 2.0 / 10.0, "FAR");
    expectSpread(summary.looseFrrSpread, 0.0, 0.0, 0.0, "loose FRR");
    expectSpread(summary.looseFarSpread, 3.0 / 8.0, 0.0, 4.0 / 10.0, "loose FAR");
    expectSpread(summary.eerSpread, 3.0 / 8.0, 0.0, 1.0 / 6.0, "EER");
}

// Each column carries its own figure: a's FAR and EER agree, so b and c tell them apart.
TEST_F(ThreeSubjects, TheTableShowsEachFigureInItsColumn) {
    const std::string table = tableText(summary, context);
    const char* rows[] = {
        "FRR              42.86 %                      [15.82, 74.95]  33.33 %  33.33 %   0.00 %  "
        "66.67 %\n",
        "FAR              19.23 %                       [8.51, 37.88]  19.17 %  18.76 %   0.00 %  "
        "37.50 %\n",
        "FRR (loose)       0.00 %                       [0.00, 35.43]   0.00 %   0.00 %   0.00 %   "
        "0.00 %\n",
        "FAR (loose)      26.92 %                      [13.70, 46.08]  25.83 %  22.41 %   0.00 %  "
        "40.00 %\n",
        "EER              23.08 %                                      18.06 %  18.79 %   0.00 %  "
        "37.50 %\n",
        "EER mean         18.06 %\n",
        "EER k              2.025\n",
        "a                       5      4        3        8    66.67 %    37.50 %    37.50 %      "
        "2.025\n",
        "b                       1      1        3        8    33.33 %     0.00 %     0.00 %    "
        "102.600\n",
        "c                       1      1        1       10     0.00 %    20.00 %    16.67 %      "
        "0.000\n",
        "a                      12      9      2.250    33.33 %    37.50 %\n",
    };
    for (const char* row : rows) {
        EXPECT_NE(table.find(std::string("\n") + row), std::string::npos) << row << table;
    }
    // The EER is no rate at the enrolled levels: it stands under a heading of its own.
    const std::size_t enrolled = table.find("At the enrolled levels\n");
    const std::size_t overK = table.find("Over the factor k on both levels\n");
    ASSERT_NE(overK, std::string::npos);
    EXPECT_LT(enrolled, overK);
    EXPECT_GT(table.find("\nEER "), overK);
}

TEST_F(ThreeSubjects, TheJsonParsesAndCarriesEveryKey) {
    const Json json = Json::parse(jsonText(summary, context));
    const auto keysOf = [](const Json& object) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : object.items()) {
            keys.push_back(key);
        }
        std::sort(keys.begin(), keys.end());
        return keys;
    };
    using Keys = std::vector<std::string>;
    EXPECT_EQ(keysOf(json), (Keys{"bootstrap",
                                  "by_subject",
                                  "ci",
                                  "curve",
                                  "eer",
                                  "eer_k",
                                  "far",
                                  "files",
                                  "frr",
                                  "genuine",
                                  "impostor",
                                  "loose",
                                  "operating_points",
                                  "per_subject",
                                  "rule_of_three",
                                  "schema",
                                  "skipped",
                                  "subjects",
                                  "suggest_frr",
                                  "tick_ms",
                                  "tool",
                                  "version",
                                  "wilson"}));
    EXPECT_EQ(json.at("tool"), "tallowen-eval");
    EXPECT_EQ(json.at("schema"), 2);
    EXPECT_EQ(keysOf(json.at("per_subject")),
              (Keys{"eer", "far", "frr", "loose", "operating_points"}));
    EXPECT_EQ(keysOf(json.at("per_subject").at("loose").at("far")),
              (Keys{"max", "mean", "min", "sd"}));
    EXPECT_EQ(json.at("eer"), 6.0 / 26.0);
    EXPECT_EQ(json.at("eer_k"), 8.1f / 4.0);
    EXPECT_EQ(json.at("loose").at("far"), 7.0 / 26.0);
    EXPECT_EQ(json.at("per_subject").at("loose").at("far").at("max"), 0.4);
    EXPECT_EQ(json.at("suggest_frr"), 0.5);
    // No subject's genuine test is outwith all parameters: only the loose FRR is bounded.
    const std::size_t genuineTests = json.at("genuine").at("tests");
    EXPECT_EQ(json.at("rule_of_three"), (Json{{"frr", nullptr},
                                              {"far", nullptr},
                                              {"loose_frr", 3.0 / genuineTests},
                                              {"loose_far", nullptr}}));
    EXPECT_NE(
        tableText(summary, context)
            .find("\nRule of 3: FRR (loose) 0 of " + std::to_string(genuineTests) + ", at most "),
        std::string::npos);

    const Json& a = json.at("by_subject").at(0);
    EXPECT_EQ(keysOf(a),
              (Keys{"eer", "eer_k", "enrolments", "far", "frr", "genuine", "impostor", "loose",
                    "name", "numeric_level", "operating_points", "style_level", "suggestion"}));
    EXPECT_EQ(a.at("genuine").at("tests"), 3);
    EXPECT_EQ(a.at("impostor").at("tests"), 8);
    EXPECT_EQ(json.at("by_subject").at(2).at("impostor").at("tests"), 10);
    EXPECT_EQ(a.at("name"), "a");
    EXPECT_EQ(a.at("style_level"), 5);
    EXPECT_EQ(a.at("numeric_level"), 4);
    EXPECT_EQ(a.at("enrolments"), 1);
    EXPECT_EQ(a.at("eer"), 3.0 / 8.0);
    EXPECT_EQ(a.at("loose").at("far"), 3.0 / 8.0);
    // k 2.25 from a4's numeric 9 over N 4: levels ceil(11.25) and 9.
    EXPECT_EQ(a.at("suggestion"), (Json{{"k", 2.25},
                                        {"style_level", 12},
                                        {"numeric_level", 9},
                                        {"frr", 1.0 / 3.0},
                                        {"far", 3.0 / 8.0}}));
    EXPECT_EQ(json.at("by_subject").at(1).at("eer_k"), static_cast<double>(102.6f));
    EXPECT_DOUBLE_EQ(json.at("by_subject").at(2).at("eer").get<double>(), 1.0 / 6.0);

    // The ROC from minus infinity (null) to the highest score.
    const Json& curve = json.at("curve");
    EXPECT_EQ(curve.front(), (Json{{"k", nullptr}, {"far", 0.0}, {"frr", 1.0}}));
    EXPECT_EQ(curve.back().at("far"), 1.0);
    EXPECT_EQ(curve.back().at("frr"), 0.0);
}

// The separable case: a types at 156.25 ms a key, then 312.5; b at 1000, then 1156.25.
// Every genuine score is 136.8 and every impostor score lies between 607.5 and 884.7, so no
// subject has any error at a threshold between them.
TEST(EqualErrorRate, IsZeroWhenTheScoresAreSeparable) {
    std::string csv =
        "subject,session,entry,latency1,latency2,latency3,latency4,latency5,latency6,latency7\n";
    const auto rows = [&](const char* subject, const char* first, const char* second) {
        for (int e = 1; e <= 4; ++e) {
            const std::string ms = e <= 2 ? first : second;
            csv += std::string(subject) + ",1," + std::to_string(e);
            for (int k = 0; k < 7; ++k) {
                csv += "," + ms;
            }
            csv += "\n";
        }
    };
    rows("a", "156.25", "312.5");
    rows("b", "1000", "1156.25");
    const Summary summary = summaryOf(dataSetOf(csv), Protocol{});
    ASSERT_EQ(summary.perSubject.size(), 2u);
    for (const SubjectMeasures& subject : summary.perSubject) {
        EXPECT_EQ(subject.eer, 0.0) << subject.name;
        EXPECT_GE(subject.eerK, 607.5) << subject.name;
        EXPECT_LE(subject.eerK, 884.7) << subject.name;
    }
    EXPECT_EQ(summary.eer, 0.0);
}

// A subject with no impostor test has no EER: null in the JSON, "-" in the table.
TEST(EqualErrorRate, IsMissingWithoutImpostorTests) {
    const DataSet data = dataSetOf(
        "subject,session,entry,latency1,latency2,latency3,latency4,latency5,latency6,latency7\n"
        "s,1,1,100,100,100,100,100,100,100\n"
        "s,1,2,100,100,100,100,100,100,100\n"
        "s,1,3,100,100,100,100,100,100,120\n");
    const Summary summary = summaryOf(data, Protocol{});
    ASSERT_EQ(summary.perSubject.size(), 1u);
    EXPECT_TRUE(std::isnan(summary.perSubject[0].eer));
    const ReportContext context{{"s.csv"}, kKeypadTickPs, {}};
    const Json json = Json::parse(jsonText(summary, context));
    EXPECT_TRUE(json.at("eer").is_null());
    EXPECT_TRUE(json.at("by_subject").at(0).at("eer").is_null());
    EXPECT_TRUE(json.at("by_subject").at(0).at("eer_k").is_null());
    const std::string table = tableText(summary, context);
    EXPECT_NE(table.find("        -          -\n"), std::string::npos) << table;
}

struct SliderNoteCase {
    const char* name;
    Levels levels;
    std::string note;  // after the row's last rate, to the table's end
};

void PrintTo(const SliderNoteCase& c, std::ostream* out) {
    *out << c.name;
}

class SliderNotes : public testing::TestWithParam<SliderNoteCase> {};

// Each note against its own slider: S from 0 to 100, N from 0 to 50.
TEST_P(SliderNotes, EachLevelAgainstItsOwnSlider) {
    const SliderNoteCase& c = GetParam();
    Summary summary{};
    SubjectMeasures subject{};
    subject.name = "s";
    subject.suggestion = Suggestion{1.0, c.levels};
    summary.perSubject.push_back(subject);
    const std::string table = tableText(summary, {{"s.csv"}, kKeypadTickPs, 0.1});
    const std::size_t row = table.find("\ns    ", table.find("Slider levels"));
    ASSERT_NE(row, std::string::npos) << table;
    // The row and the lines of its notes, to the table's end.
    const std::string lines = table.substr(row + 1);
    const std::size_t percentSign = lines.rfind('%');
    EXPECT_EQ(lines.substr(percentSign + 1), c.note) << lines;
}

const SliderNoteCase kSliderNoteCases[] = {
    {"BothAtTheirEnds", {100, 50}, "\n"},
    {"StyleBeyond", {101, 50}, "  (S beyond its slider's 0 to 100)\n"},
    {"NumericBeyond", {100, 51}, "  (N beyond its slider's 0 to 50)\n"},
    {"NumericAboveFiftyIsNotStyle", {60, 60}, "  (N beyond its slider's 0 to 50)\n"},
    // Side by side they would pass 100 columns: the second goes under the first.
    {"Both",
     {101, 51},
     "  (S beyond its slider's 0 to 100)\n" + std::string(67, ' ') +
         "(N beyond its slider's 0 to 50)\n"},
};

INSTANTIATE_TEST_SUITE_P(Levels, SliderNotes, testing::ValuesIn(kSliderNoteCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
