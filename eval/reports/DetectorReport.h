#pragma once

// The detectors' section of the table and their list in the JSON.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Bootstrap.h"
#include "DetectorEvaluation.h"
#include "DetectorMeasures.h"

// What the detectors were run on, for the heading.
struct DetectorContext {
    FeatureSet features;
    std::optional<std::size_t> train;
    BootstrapOptions bootstrap;
};

// Three blocks, each a row per detector in the list's order: the per-subject EER and zero-miss
// false-alarm rate as mean (sd) [interval of the mean], the pooled EER and FRR at FAR = 1 %
// [interval], then the pooled scores' other operating points, as fractions to 4 decimals
// ("-" where undefined); a note on the intervals of `bootstrap`.
std::string detectorFiguresTable(const std::vector<DetectorFigures>& detectors,
                                 const BootstrapOptions& bootstrap);
// The same under a heading of what the detectors saw.
std::string detectorsTable(const std::vector<DetectorFigures>& detectors,
                           const DetectorContext& context);

// The list of "detectors" below, for any report of detectors' figures; `ci` null unless
// `resampled`.
nlohmann::ordered_json detectorListJson(const std::vector<DetectorFigures>& detectors,
                                        bool resampled);

// "detector_features" ("dd" or "all"), "detector_train" (null for all the training entries)
// and "detectors": [{"name", "eer": {"mean", "sd"}, "zero_miss_far": {"mean", "sd"},
// "pooled_eer", "frr_at_far_1pct", "ci": {"eer_mean", "zero_miss_far_mean", "pooled_eer",
// "frr_at_far_1pct"}, "operating_points": {"eer", ...} of the pooled scores, "per_subject":
// {"operating_points": {"eer": {"mean", "sd", "min", "max"}, ...}}, "by_subject": {"eer",
// "zero_miss_far"}: each a list in the subjects' order}], keys to add at the end of the
// report's JSON.
nlohmann::ordered_json detectorsJson(const std::vector<DetectorFigures>& detectors,
                                     const DetectorContext& context);
