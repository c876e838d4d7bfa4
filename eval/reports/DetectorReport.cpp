// The detectors' table and JSON.

#include "DetectorReport.h"

#include <algorithm>
#include <cmath>

#include "DetectorRegistry.h"
#include "JsonValues.h"
#include "PointsReport.h"
#include "TextColumns.h"

namespace {

std::string fraction(double value) {
    return std::isnan(value) ? "-" : formatted("%.4f", value);
}

// The figure and its interval, alone where the interval is unknown at both ends, as without
// the bootstrap.
std::string withInterval(const std::string& figure, const Interval& interval) {
    if (std::isnan(interval.lo) && std::isnan(interval.hi)) {
        return figure;
    }
    return figure + " [" + fraction(interval.lo) + ", " + fraction(interval.hi) + "]";
}

std::string spreadText(const Spread& spread, const Interval& interval) {
    return withInterval(fraction(spread.mean) + " (" + fraction(spread.sd) + ")", interval);
}

std::string trainingText(const std::optional<std::size_t>& train) {
    if (!train) {
        return "the protocol's training entries";
    }
    if (*train == 2) {
        return "the keypad's enrolment pair";
    }
    return "the last " + std::to_string(*train) + " training entries";
}

Json numbers(const std::vector<double>& values) {
    Json list = Json::array();
    for (const double v : values) {
        list.push_back(number(v));
    }
    return list;
}

// The operating points of the third block: those the first two do not show.
struct PointColumn {
    const char* heading;
    double OperatingPoints::*field;
};
constexpr PointColumn kPointColumns[] = {
    {"FRR@0.1%", &OperatingPoints::frrAtFar01pct}, {"FAR@5%", &OperatingPoints::farAtFrr5pct},
    {"FAR@10%", &OperatingPoints::farAtFrr10pct},  {"zero-FAR", &OperatingPoints::zeroFar},
    {"zero-FRR", &OperatingPoints::zeroFrr},       {"AUC", &OperatingPoints::auc}};

// Without the bootstrap there are no intervals: `ci` is null, as the pooled figures' is.
Json detectorJson(const DetectorFigures& d, bool resampled) {
    const Json intervals = resampled
                               ? Json{{"eer_mean", jsonInterval(d.intervals.eerMean)},
                                      {"zero_miss_far_mean", jsonInterval(d.intervals.zeroFarMean)},
                                      {"pooled_eer", jsonInterval(d.intervals.eer)},
                                      {"frr_at_far_1pct", jsonInterval(d.intervals.frrAtFar1pct)}}
                               : Json(nullptr);
    return {
        {"name", d.name},
        {"eer", {{"mean", number(d.eer.mean)}, {"sd", number(d.eer.sd)}}},
        {"zero_miss_far", {{"mean", number(d.zeroMissFar.mean)}, {"sd", number(d.zeroMissFar.sd)}}},
        {"pooled_eer", number(d.pooledEer)},
        {"frr_at_far_1pct", number(d.frrAtFar1pct)},
        {"ci", intervals},
        {"operating_points", jsonPolicy(d.points)},
        {"per_subject", {{"operating_points", jsonSpreads(d.pointSpreads)}}},
        {"by_subject",
         {{"eer", numbers(d.subjectEers)}, {"zero_miss_far", numbers(d.subjectZeroMissFars)}}}};
}

}  // namespace

std::string detectorFiguresTable(const std::vector<DetectorFigures>& detectors,
                                 const BootstrapOptions& bootstrap) {
    // At least two spaces after the longest name (manhattan-nn-whitened has 21 letters).
    std::size_t nameWidth = 20;
    for (const DetectorFigures& d : detectors) {
        nameWidth = std::max(nameWidth, d.name.size() + 2);
    }
    constexpr std::size_t kSpread = 35;
    constexpr std::size_t kPooled = 26;
    constexpr std::size_t kPoint = 10;
    std::string text = "Per subject: mean (sd) [95 % interval of the mean]\n";
    text += padded("detector", nameWidth) + padded("EER", kSpread) + "zero-miss FAR\n";
    for (const DetectorFigures& d : detectors) {
        text += padded(d.name, nameWidth) +
                padded(spreadText(d.eer, d.intervals.eerMean), kSpread) +
                spreadText(d.zeroMissFar, d.intervals.zeroFarMean) + "\n";
    }
    text += "Pooled over every test [95 % interval]\n";
    text += padded("detector", nameWidth) + padded("EER", kPooled) + "FRR at FAR 1 %\n";
    for (const DetectorFigures& d : detectors) {
        text += padded(d.name, nameWidth) +
                padded(withInterval(fraction(d.pooledEer), d.intervals.eer), kPooled) +
                withInterval(fraction(d.frrAtFar1pct), d.intervals.frrAtFar1pct) + "\n";
    }
    text += "Pooled over every test: the other operating points\n";
    text += padded("detector", nameWidth);
    for (const PointColumn& column : kPointColumns) {
        text += rightAligned(column.heading, kPoint);
    }
    text += "\n";
    for (const DetectorFigures& d : detectors) {
        text += padded(d.name, nameWidth);
        for (const PointColumn& column : kPointColumns) {
            text += rightAligned(fraction(d.points.*column.field), kPoint);
        }
        text += "\n";
    }
    if (std::ranges::any_of(detectors,
                            [](const DetectorFigures& d) { return d.name == kKeypadDetector; })) {
        text += "keypad: the keypad's rule, by its strict score. ";
    }
    text +=
        "Zero-miss FAR: the FRR at the largest\nthreshold where no impostor is accepted. "
        "FRR@x: at FAR x; FAR@x: at FRR x.\nIntervals: ";
    text += bootstrap.resamples == 0
                ? std::string("none (--bootstrap 0).\n")
                : std::to_string(bootstrap.resamples) + " resamples of the subjects, seed " +
                      std::to_string(bootstrap.seed) + ".\n";
    return text;
}

std::string detectorsTable(const std::vector<DetectorFigures>& detectors,
                           const DetectorContext& context) {
    std::string heading = "Detectors on the ";
    heading += context.features == FeatureSet::all ? "benchmark layout's every H., DD. and UD. time"
                                                   : "7 press-to-press times";
    heading += ", trained on " + trainingText(context.train);
    std::string text = "\n";
    text += wrapped("", wordsOf(heading), 2);
    return text + detectorFiguresTable(detectors, context.bootstrap);
}

Json detectorListJson(const std::vector<DetectorFigures>& detectors, bool resampled) {
    Json list = Json::array();
    for (const DetectorFigures& d : detectors) {
        list.push_back(detectorJson(d, resampled));
    }
    return list;
}

Json detectorsJson(const std::vector<DetectorFigures>& detectors, const DetectorContext& context) {
    return {{"detector_features", context.features == FeatureSet::all ? "all" : "dd"},
            {"detector_train", context.train ? Json(*context.train) : Json(nullptr)},
            {"detectors", detectorListJson(detectors, context.bootstrap.resamples > 0)}};
}
