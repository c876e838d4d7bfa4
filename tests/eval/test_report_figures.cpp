#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "DetectorReport.h"
#include "EvalFixtures.h"
#include "ReportWriters.h"
#include "WilsonInterval.h"

// The operating points of both policies, the intervals and the provenance, each in its own
// place in the table and the JSON, from the three subjects worked by hand.

namespace {

using Json = nlohmann::json;

Summary threeSubjects(const std::optional<BootstrapOptions>& bootstrap = std::nullopt,
                      unsigned threads = 1) {
    Protocol protocol;
    protocol.tickPs = kTenMillisecondTickPs;
    const DataSet data = dataSetOf(kThreeSubjects);
    return summarise(evaluate(data, planSubjects(data, protocol), protocol, threads), bootstrap);
}

void expectInterval(const Interval& actual, const Interval& expected, const char* what) {
    EXPECT_DOUBLE_EQ(actual.lo, expected.lo) << what;
    EXPECT_DOUBLE_EQ(actual.hi, expected.hi) << what;
}

// c's only genuine score, 0, ties with two impostor scores (a1, a3) and lies below the other
// eight: AUC (2 x 1/2 + 8) / 10. Its loose scores tie with three (a1, a3, a5: N within) and
// lie below seven. a's loose genuine scores 0, 0.225, 0.72 against c's three 0s and b's five
// from 2.475: FRR - FAR is 2/3 - 3/8 at 0 and 1/3 - 3/8 at 0.225, where FAR stays 3/8.
TEST(OperatingPointsOfEachSubject, ComeFromItsOwnStrictAndLooseScores) {
    const Summary summary = threeSubjects();
    const SubjectMeasures& a = summary.perSubject[0];
    const SubjectMeasures& b = summary.perSubject[1];
    const SubjectMeasures& c = summary.perSubject[2];
    EXPECT_DOUBLE_EQ(c.points.strict.auc, 9.0 / 10.0);
    EXPECT_DOUBLE_EQ(c.points.loose.auc, 8.5 / 10.0);
    EXPECT_DOUBLE_EQ(a.points.loose.eer, 3.0 / 8.0);
    EXPECT_EQ(a.points.loose.eerK, static_cast<double>(0.225f));
    EXPECT_DOUBLE_EQ(a.points.strict.eer, a.eer);
    // b is separable by both policies: no error anywhere between the two classes.
    for (const OperatingPoints* p : {&b.points.strict, &b.points.loose}) {
        EXPECT_EQ(p->auc, 1.0);
        EXPECT_EQ(p->zeroFar, 0.0);
        EXPECT_EQ(p->zeroFrr, 0.0);
    }
    // The spread of each point over the subjects: a's strict AUC is 16.5 / 24 (0.225 ties
    // with c's three impostor scores), its loose AUC the same; b's is 1.
    EXPECT_DOUBLE_EQ(summary.strictPointSpreads[8].mean, (16.5 / 24.0 + 1.0 + 0.9) / 3.0);
    EXPECT_DOUBLE_EQ(summary.loosePointSpreads[8].mean, (16.5 / 24.0 + 1.0 + 0.85) / 3.0);
    EXPECT_DOUBLE_EQ(summary.loosePointSpreads[0].max, 3.0 / 8.0);
    // Pooled over every test: the strict EER is the summary's own.
    EXPECT_EQ(summary.points.strict.eer, summary.eer);
    EXPECT_EQ(summary.points.strict.eerK, summary.eerK);
}

// Errors over tests, each rate from its own counts: 3 of 7 genuine tests refused, 5 of 26
// impostors accepted; loosely none of 7 and 7 of 26.
TEST(WilsonIntervals, StandBesideTheirOwnCounts) {
    const Summary summary = threeSubjects();
    expectInterval(summary.wilson.frr, wilsonInterval(3, 7), "FRR");
    expectInterval(summary.wilson.far, wilsonInterval(5, 26), "FAR");
    expectInterval(summary.wilson.looseFrr, wilsonInterval(0, 7), "loose FRR");
    expectInterval(summary.wilson.looseFar, wilsonInterval(7, 26), "loose FAR");
}

// What every resample must give: no subject refuses a genuine test loosely, so the loose
// FRR is 0 in all of them; each pooled rate lies between the subjects' lowest and highest;
// the mean EER between 0 (b) and 3/8 (a).
TEST(SubjectsBootstrap, BoundsEachRateByTheSubjectsDrawn) {
    const Summary summary = threeSubjects(BootstrapOptions{400, 7, 1});
    ASSERT_TRUE(summary.bootstrap);
    const BootstrapIntervals& ci = summary.bootstrap->intervals;
    expectInterval(ci.looseFrr, {0.0, 0.0}, "loose FRR");
    EXPECT_LT(ci.frr.lo, ci.frr.hi);
    for (const auto& [interval, low, high] :
         {std::tuple{ci.frr, 0.0, 2.0 / 3.0}, std::tuple{ci.far, 0.0, 3.0 / 8.0},
          std::tuple{ci.looseFar, 0.0, 0.4}, std::tuple{ci.eerMean, 0.0, 3.0 / 8.0}}) {
        EXPECT_GE(interval.lo, low);
        EXPECT_LE(interval.hi, high);
    }
    EXPECT_EQ(summary.bootstrap->options.resamples, 400u);
}

TEST(SubjectsBootstrap, GivesTheSameIntervalsForOneAndEightThreads) {
    const Summary one = threeSubjects(BootstrapOptions{300, 3, 1}, 1);
    const Summary eight = threeSubjects(BootstrapOptions{300, 3, 8}, 8);
    const ReportContext context{{"three.csv"}, kTenMillisecondTickPs, {}, "1"};
    EXPECT_EQ(jsonText(one, context), jsonText(eight, context));
    EXPECT_NE(jsonText(one, context),
              jsonText(threeSubjects(BootstrapOptions{300, 4, 1}), context));
}

// Every operating point and interval set apart from every other, so that each cell can only
// show its own.
Summary distinctFigures() {
    Summary summary = threeSubjects();
    summary.points.strict = {0.11, 1.5, 0.13, 0.14, 0.15, 0.16, 0.17, 0.18, 0.19};
    summary.points.loose = {0.21, 2.5, 0.23, 0.24, 0.25, 0.26, 0.27, 0.28, 0.29};
    for (std::size_t i = 0; i < kOperatingPointCount; ++i) {
        const double n = static_cast<double>(i);
        summary.strictPointSpreads[i] = {0.31 + n / 100, 0.41 + n / 100, 0.0, 1.0};
        summary.loosePointSpreads[i] = {0.51 + n / 100, 0.61 + n / 100, 0.0, 1.0};
    }
    summary.bootstrap = BootstrapResult{{1000, 5, 1},
                                        {{0.01, 0.02},
                                         {0.03, 0.04},
                                         {0.05, 0.06},
                                         {0.07, 0.08},
                                         {0.09, 0.10},
                                         {0.11, 0.12},
                                         {0.13, 0.14},
                                         {0.15, 0.16}}};
    summary.wilson = {{0.13, 0.14}, {0.15, 0.16}, {0.17, 0.18}, {0.19, 0.20}};
    return summary;
}

TEST(ReportTable, ShowsEachIntervalAndOperatingPointInItsOwnColumn) {
    const std::string table =
        tableText(distinctFigures(), {{"three.csv"}, kTenMillisecondTickPs, {}, "1"});
    const char* rows[] = {
        "FRR              42.86 %      [1.00, 2.00]    [13.00, 14.00]  33.33 %  33.33 %   0.00 %  "
        "66.67 %\n",
        "FAR              19.23 %      [3.00, 4.00]    [15.00, 16.00]  19.17 %  18.76 %   0.00 %  "
        "37.50 %\n",
        "FRR (loose)       0.00 %      [5.00, 6.00]    [17.00, 18.00]   0.00 %   0.00 %   0.00 %   "
        "0.00 %\n",
        "FAR (loose)      26.92 %      [7.00, 8.00]    [19.00, 20.00]  25.83 %  22.41 %   0.00 %  "
        "40.00 %\n",
        "EER              23.08 %     [9.00, 10.00]                    18.06 %  18.79 %   0.00 %  "
        "37.50 %\n",
        "EER mean         18.06 %    [11.00, 12.00]\n",
        "Intervals: bootstrap over subjects, 1000 resamples, seed 5; Wilson assumes independent "
        "tests,\n",
        "EER                  11.00 %   31.00 %   41.00 %   21.00 %   51.00 %   61.00 %\n",
        "EER k                  1.500     0.320     0.420     2.500     0.520     0.620\n",
        "FRR at FAR 1 %       13.00 %   33.00 %   43.00 %   23.00 %   53.00 %   63.00 %\n",
        "FRR at FAR 0.1 %     14.00 %   34.00 %   44.00 %   24.00 %   54.00 %   64.00 %\n",
        "FAR at FRR 5 %       15.00 %   35.00 %   45.00 %   25.00 %   55.00 %   65.00 %\n",
        "FAR at FRR 10 %      16.00 %   36.00 %   46.00 %   26.00 %   56.00 %   66.00 %\n",
        "Zero-FAR (FRR)       17.00 %   37.00 %   47.00 %   27.00 %   57.00 %   67.00 %\n",
        "Zero-FRR (FAR)       18.00 %   38.00 %   48.00 %   28.00 %   58.00 %   68.00 %\n",
        "AUC                  19.00 %   39.00 %   49.00 %   29.00 %   59.00 %   69.00 %\n",
    };
    for (const char* row : rows) {
        EXPECT_NE(table.find(std::string("\n") + row), std::string::npos) << row << table;
    }
    std::size_t start = 0;
    while (start < table.size()) {
        const std::size_t end = table.find('\n', start);
        EXPECT_LE(end - start, 100u) << table.substr(start, end - start);
        start = end + 1;
    }
}

// One's own recording alone has no impostor: the table says why its FAR is a dash, right
// below the FAR rows; a data set with impostor tests gets no such note.
TEST(ReportTable, SaysWhyOneSubjectHasNoFar) {
    const DataSet one = dataSetOf(
        "subject,session,entry,latency1,latency2,latency3,latency4,latency5,latency6,latency7\n"
        "ann,1,1,100,100,100,100,100,100,100\n"
        "ann,1,2,110,110,110,110,110,110,110\n"
        "ann,1,3,105,105,105,105,105,105,105\n");
    const std::string alone =
        tableText(summaryOf(one, Protocol{}), {{"ann.csv"}, kTenMillisecondTickPs, {}, "1"});
    const std::string note = "FAR: no impostor tests.";
    const std::size_t looseFar = alone.find("\nFAR (loose)");
    ASSERT_NE(looseFar, std::string::npos) << alone;
    EXPECT_EQ(alone.find(note), alone.find('\n', looseFar + 1) + 1) << alone;
    const std::string three =
        tableText(threeSubjects(), {{"three.csv"}, kTenMillisecondTickPs, {}, "1"});
    EXPECT_EQ(three.find(note), std::string::npos) << three;
}

TEST(ReportJson, CarriesEveryOperatingPointIntervalAndProvenanceKey) {
    const Json json =
        Json::parse(jsonText(distinctFigures(), {{"three.csv"}, kTenMillisecondTickPs, {}, "9.8"}));
    EXPECT_EQ(json.at("tool"), "tallowen-eval");
    EXPECT_EQ(json.at("version"), "9.8");
    EXPECT_EQ(json.at("schema"), 2);
    const char* keys[] = {"eer",
                          "eer_k",
                          "frr_at_far_1pct",
                          "frr_at_far_01pct",
                          "far_at_frr_5pct",
                          "far_at_frr_10pct",
                          "zero_far",
                          "zero_frr",
                          "auc"};
    const double strict[] = {0.11, 1.5, 0.13, 0.14, 0.15, 0.16, 0.17, 0.18, 0.19};
    const double loose[] = {0.21, 2.5, 0.23, 0.24, 0.25, 0.26, 0.27, 0.28, 0.29};
    const Json& points = json.at("operating_points");
    ASSERT_EQ(points.at("strict").size(), std::size(keys));
    ASSERT_EQ(points.at("loose").size(), std::size(keys));
    const Json& spreads = json.at("per_subject").at("operating_points");
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_EQ(points.at("strict").at(keys[i]), strict[i]) << keys[i];
        EXPECT_EQ(points.at("loose").at(keys[i]), loose[i]) << keys[i];
        EXPECT_DOUBLE_EQ(spreads.at("strict").at(keys[i]).at("mean").get<double>(),
                         0.31 + static_cast<double>(i) / 100)
            << keys[i];
        EXPECT_DOUBLE_EQ(spreads.at("loose").at(keys[i]).at("sd").get<double>(),
                         0.61 + static_cast<double>(i) / 100)
            << keys[i];
    }
    EXPECT_EQ(json.at("ci"), (Json{{"frr", {0.01, 0.02}},
                                   {"far", {0.03, 0.04}},
                                   {"loose_frr", {0.05, 0.06}},
                                   {"loose_far", {0.07, 0.08}},
                                   {"eer", {0.09, 0.10}},
                                   {"eer_mean", {0.11, 0.12}}}));
    EXPECT_EQ(json.at("wilson"), (Json{{"assumes_independent_tests", true},
                                       {"frr", {0.13, 0.14}},
                                       {"far", {0.15, 0.16}},
                                       {"loose_frr", {0.17, 0.18}},
                                       {"loose_far", {0.19, 0.20}}}));
    EXPECT_EQ(json.at("bootstrap"), (Json{{"resamples", 1000}, {"seed", 5}, {"level", 0.95}}));
    // Each subject's own points, under the same keys.
    const Json& c = json.at("by_subject").at(2).at("operating_points");
    EXPECT_DOUBLE_EQ(c.at("strict").at("auc").get<double>(), 0.9);
    EXPECT_DOUBLE_EQ(c.at("loose").at("auc").get<double>(), 0.85);
}

TEST(ReportJson, HasNoIntervalsWithoutTheBootstrap) {
    const Json json =
        Json::parse(jsonText(threeSubjects(), {{"three.csv"}, kTenMillisecondTickPs, {}, "1"}));
    EXPECT_TRUE(json.at("ci").is_null());
    EXPECT_EQ(json.at("bootstrap"), (Json{{"resamples", 0}}));
}

// Each of a detector's four figures stands beside its own interval, in the table and in the
// JSON: eight distinct values, so that one interval shown in another's place is seen.
TEST(DetectorReport, ShowsEachFigureWithItsOwnInterval) {
    DetectorFigures figures{
        "manhattan", {0.1, 0.01, 0, 0}, {0.2, 0.02, 0, 0}, 0.3, 0.4, {}, {}, {}, {}, {}};
    figures.intervals.eerMean = {0.11, 0.12};
    figures.intervals.zeroFarMean = {0.21, 0.22};
    figures.intervals.eer = {0.31, 0.32};
    figures.intervals.frrAtFar1pct = {0.41, 0.42};
    const DetectorContext context{FeatureSet::dd, std::nullopt, BootstrapOptions{}};
    const std::string table = detectorsTable({figures}, context);
    EXPECT_NE(table.find("manhattan           0.1000 (0.0100) [0.1100, 0.1200]   "
                         "0.2000 (0.0200) [0.2100, 0.2200]\n"),
              std::string::npos)
        << table;
    EXPECT_NE(table.find("manhattan           0.3000 [0.3100, 0.3200]   0.4000 [0.4100, 0.4200]\n"),
              std::string::npos)
        << table;
    const nlohmann::ordered_json ci = detectorsJson({figures}, context)["detectors"][0]["ci"];
    EXPECT_EQ(
        ci.dump(),
        R"({"eer_mean":[0.11,0.12],"zero_miss_far_mean":[0.21,0.22],"pooled_eer":[0.31,0.32],)"
        R"("frr_at_far_1pct":[0.41,0.42]})");
}

}  // namespace
