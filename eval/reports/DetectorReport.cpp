// The detectors' table and JSON.

#include "DetectorReport.h"

#include <algorithm>
#include <cmath>
#include "JsonValues.h"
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
        {"ci", intervals}};
}

}  // namespace

std::string detectorsTable(const std::vector<DetectorFigures>& detectors,
                           const DetectorContext& context) {
    // At least two spaces after the longest name (manhattan-nn-whitened has 21 letters).
    std::size_t nameWidth = 20;
    for (const DetectorFigures& d : detectors) {
        nameWidth = std::max(nameWidth, d.name.size() + 2);
    }
    constexpr std::size_t kSpread = 35;
    constexpr std::size_t kPooled = 26;
    std::string text = "\nDetectors on the ";
    text += context.features == FeatureSet::all ? "benchmark layout's every H., DD. and UD. time"
                                                : "7 press-to-press times";
    text += ", trained on " + trainingText(context.train) + "\n";
    text += "Per subject: mean (sd) [95 % interval of the mean]\n";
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
    text +=
        "keypad: the keypad's rule, by its strict score. Zero-miss FAR: the FRR at the "
        "largest\nthreshold where no impostor is accepted. Intervals: ";
    text += context.bootstrap.resamples == 0 ? std::string("none (--bootstrap 0).\n")
                                             : std::to_string(context.bootstrap.resamples) +
                                                   " resamples of the subjects, seed " +
                                                   std::to_string(context.bootstrap.seed) + ".\n";
    return text;
}

Json detectorsJson(const std::vector<DetectorFigures>& detectors, const DetectorContext& context) {
    Json list = Json::array();
    for (const DetectorFigures& d : detectors) {
        list.push_back(detectorJson(d, context.bootstrap.resamples > 0));
    }
    return {{"detector_features", context.features == FeatureSet::all ? "all" : "dd"},
            {"detector_train", context.train ? Json(*context.train) : Json(nullptr)},
            {"detectors", std::move(list)}};
}
