#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "EvalFixtures.h"
#include "Probit.h"
#include "ProgramRun.h"
#include "ScratchFiles.h"
#include "SvgChart.h"

namespace fs = std::filesystem;

namespace {

// How close a drawn point must lie to where its rate puts it, in pixels.
constexpr double kPixel = 1.0;

double linearScale(double percent) {
    return percent;
}

double detScale(double percent) {
    return probit(percent / 100.0);
}

// The plots of tallowen-eval, read back from their SVG.
class PlotPicture : public testing::Test {
  protected:
    void SetUp() override { std::ofstream(folder / "three.csv") << kThreeSubjects; }

    ProgramRun run(const std::vector<std::string>& arguments) const {
        return runProgram(TALLOWEN_EVAL_PROGRAM, arguments, folder);
    }

    // The plot and the JSON of one run.
    std::pair<SvgChart, nlohmann::json> plotted(std::vector<std::string> arguments) const {
        arguments.insert(arguments.end(), {"--plot", "p.svg", "--json", "p.json"});
        const ProgramRun result = run(arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        return {SvgChart(textOf(folder / "p.svg")),
                nlohmann::json::parse(textOf(folder / "p.json"))};
    }

    ScratchFolder scratch;
    const fs::path& folder = scratch.path();
};

struct AxesCase {
    const char* name;
    std::vector<std::string> arguments;
    double (*scale)(double);
    std::string title;
};

void PrintTo(const AxesCase& row, std::ostream* out) {
    *out << row.name;
}

class CurvePlotAxes : public PlotPicture, public testing::WithParamInterface<AxesCase> {};

// The title names the data, the protocol and the tick. Every labelled tick lies where its axis's
// scale puts it (on a DET chart the labels above 50 % mirror those below it); the strict and loose
// operating points and the EER sit at their own (FAR, FRR), as the JSON gives them; and the line
// FAR = FRR runs through the places where the two rates are equal.
TEST_P(CurvePlotAxes, PutEveryMarkAndLabelAtItsRate) {
    const AxesCase& row = GetParam();
    const auto [chart, json] = plotted(row.arguments);
    EXPECT_EQ(chart.title(), row.title);
    ASSERT_GE(chart.xTicks().size(), 5u);
    ASSERT_GE(chart.yTicks().size(), 5u);
    for (const auto* ticks : {&chart.xTicks(), &chart.yTicks()}) {
        for (const AxisTick& tick : *ticks) {
            EXPECT_NEAR(tick.at, placeOnAxis(*ticks, std::stod(tick.label), row.scale), kPixel)
                << tick.label;
        }
    }
    const struct {
        const char* legend;
        double far;
        double frr;
    } marks[] = {{"keypad, strict: k = 1", json["far"], json["frr"]},
                 {"keypad, loose: k = 1", json["loose"]["far"], json["loose"]["frr"]},
                 {"keypad, strict: EER", json["eer"], json["eer"]}};
    for (const auto& mark : marks) {
        SCOPED_TRACE(mark.legend);
        const std::vector<SvgPoint> drawn = chart.marks(chart.legendColour(mark.legend));
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_NEAR(drawn[0].x, placeOnAxis(chart.xTicks(), mark.far * 100, row.scale), kPixel);
        EXPECT_NEAR(drawn[0].y, placeOnAxis(chart.yTicks(), mark.frr * 100, row.scale), kPixel);
    }
    const std::vector<SvgPoint> diagonal = chart.line(chart.legendColour("FAR = FRR"));
    ASSERT_EQ(diagonal.size(), 2u);
    for (const double percent : {10.0, 40.0}) {
        const double x = placeOnAxis(chart.xTicks(), percent, row.scale);
        const double share = (x - diagonal[0].x) / (diagonal[1].x - diagonal[0].x);
        EXPECT_NEAR(diagonal[0].y + share * (diagonal[1].y - diagonal[0].y),
                    placeOnAxis(chart.yTicks(), percent, row.scale), kPixel)
            << percent;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Charts, CurvePlotAxes,
    testing::Values(
        // IIITBh's strict FRR lies above 50 %, among the mirrored labels.
        AxesCase{
            "det", {TALLOWEN_IIITBH}, detScale, "IIITBh-Big.csv: protocol all, tick 15.625 ms"},
        AxesCase{"linear",
                 {"three.csv", "--tick-ms", "10", "--protocol", "after", "--plot-axes", "linear"},
                 linearScale,
                 "three.csv: protocol after, tick 10 ms"}),
    [](const testing::TestParamInfo<AxesCase>& info) { return std::string(info.param.name); });

// With every detector, each curve's legend name is whole and its colour its own, and each
// mark names its detector.
TEST_F(PlotPicture, EveryCurveOfSeveralDetectorsCanBeTold) {
    const auto [chart, json] =
        plotted({"three.csv", "--tick-ms", "10", "--detectors", "all", "--plot-axes", "linear"});
    const std::vector<std::string> texts = chart.texts();
    const auto drawn = [&](const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    std::vector<std::string> curves = {"keypad, strict", "keypad, loose"};
    for (const nlohmann::json& detector : json["detectors"]) {
        if (detector["name"] != "keypad") {
            curves.push_back(detector["name"]);
        }
    }
    ASSERT_GE(curves.size(), 9u);
    std::set<std::string> colours;
    for (const std::string& curve : curves) {
        EXPECT_TRUE(drawn(curve)) << curve;
        colours.insert(chart.legendColour(curve));
    }
    EXPECT_EQ(colours.size(), curves.size());
    EXPECT_EQ(colours.count(""), 0u);
    for (const char* mark :
         {"keypad, strict: k = 1 (FAR 19.2 %, FRR 42.9 %)",
          "keypad, loose: k = 1 (FAR 26.9 %, FRR 0.0 %)", "keypad, strict: EER 23.1 %"}) {
        EXPECT_TRUE(drawn(mark)) << mark;
    }
}

// The DET axes reach down to the lowest rate that a curve has: their first label lies within
// a tick's step (2.5 times) of it.
TEST_F(PlotPicture, DetLabelsReachTheLowestRate) {
    const auto [chart, json] = plotted({TALLOWEN_IIITBH});
    double lowest = 1.0;
    for (const nlohmann::json& point : json["curve"]) {
        for (const char* rate : {"far", "frr"}) {
            const double value = point[rate];
            if (value > 0.0) {
                lowest = std::min({lowest, value, 1.0 - value > 0.0 ? 1.0 - value : 1.0});
            }
        }
    }
    ASSERT_LT(lowest, 0.001);
    ASSERT_FALSE(chart.xTicks().empty());
    EXPECT_LT(std::stod(chart.xTicks().front().label), lowest * 100.0 * 2.5)
        << "lowest rate " << lowest * 100.0 << " %";
}

// No label of a DET axis touches its neighbour, on a plot with a short legend and on one whose
// legend of every detector leaves the plot less height: 99.8 beside 99.9 once did. A label
// is centred on its tick, so its box ends as far past the tick as it begins before it.
TEST_F(PlotPicture, DetLabelsKeepApartFromTheirNeighbours) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{TALLOWEN_IIITBH, "--bootstrap", "0"},
          std::vector<std::string>{"three.csv", "--tick-ms", "10", "--detectors", "all"}}) {
        const SvgChart chart = plotted(arguments).first;
        for (const auto* ticks : {&chart.xTicks(), &chart.yTicks()}) {
            ASSERT_GE(ticks->size(), 8u);
            std::vector<AxisTick> along = *ticks;
            std::sort(along.begin(), along.end(),
                      [](const AxisTick& a, const AxisTick& b) { return a.at < b.at; });
            for (std::size_t i = 1; i < along.size(); ++i) {
                const AxisTick& before = along[i - 1];
                EXPECT_LT(2.0 * before.at - before.from, along[i].from)
                    << before.label << " and " << along[i].label << " with " << arguments.back();
            }
        }
    }
}

// The learning curve: each pair's mean FAR and FRR at its own pair number, the first at
// x = 1, on ticks labelled by whole pair numbers.
TEST_F(PlotPicture, TheSweepDrawsEachPairsRatesAtItsNumber) {
    const auto [chart, json] =
        plotted({"three.csv", "--tick-ms", "10", "--enrol-sweep", "--window", "2"});
    const nlohmann::json& curve = json["enrol_sweep"]["curve"];
    ASSERT_EQ(curve.size(), 2u);
    std::vector<std::string> labels;
    for (const AxisTick& tick : chart.xTicks()) {
        labels.push_back(tick.label);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"1", "2"}));
    for (const char* rate : {"far", "frr"}) {
        SCOPED_TRACE(rate);
        const std::vector<SvgPoint> line =
            chart.line(chart.legendColour(std::string(rate) == "far" ? "FAR" : "FRR"));
        ASSERT_EQ(line.size(), curve.size());
        for (std::size_t i = 0; i < line.size(); ++i) {
            EXPECT_NEAR(line[i].x, placeOnAxis(chart.xTicks(), curve[i]["position"], linearScale),
                        kPixel);
            EXPECT_NEAR(line[i].y,
                        placeOnAxis(chart.yTicks(), double(curve[i][rate]) * 100, linearScale),
                        kPixel);
        }
        EXPECT_NEAR(line[0].x, chart.xTicks().front().at, kPixel);
    }
}

// The bytes of each chunk of a PNG of the given type, one after another.
std::string pngChunks(const std::string& png, const std::string& type) {
    std::string found;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(png[i]); };
        const std::size_t length = (std::size_t{byte(at)} << 24) | (byte(at + 1) << 16) |
                                   (byte(at + 2) << 8) | byte(at + 3);
        if (png.compare(at + 4, 4, type) == 0) {
            found += png.substr(at + 8, length);
        }
        at += 12 + length;
    }
    return found;
}

// `--plot -` writes the SVG to the standard output, in the table's place, and a name ending
// in .png (in any case) takes a PNG, whose palette holds the curves' colours exactly.
TEST_F(PlotPicture, TheOutputNameChoosesTheFormat) {
    const ProgramRun svg = run({"three.csv", "--tick-ms", "10", "--plot", "-"});
    ASSERT_EQ(svg.status, 0) << svg.err;
    EXPECT_EQ(svg.out.rfind("<?xml", 0), 0u) << svg.out.substr(0, 100);
    const SvgChart chart(svg.out);
    ASSERT_EQ(run({"three.csv", "--tick-ms", "10", "--plot", "OUT.PNG"}).status, 0);
    const std::string png = textOf(folder / "OUT.PNG");
    EXPECT_EQ(png.rfind("\x89PNG\r\n\x1a\n", 0), 0u);
    const std::string palette = pngChunks(png, "PLTE");
    for (const char* curve : {"keypad, strict", "keypad, loose"}) {
        const std::string colour = chart.legendColour(curve);
        ASSERT_EQ(colour.size(), 7u) << curve;
        std::string rgb;
        for (std::size_t i = 1; i < 7; i += 2) {
            rgb += static_cast<char>(std::stoi(colour.substr(i, 2), nullptr, 16));
        }
        bool held = false;
        for (std::size_t i = 0; i + 3 <= palette.size(); i += 3) {
            held = held || palette.compare(i, 3, rgb) == 0;
        }
        EXPECT_TRUE(held || palette.empty()) << curve << " " << colour;
    }
}

}  // namespace
