#pragma once

// The detectors' paired comparisons in the table and in the JSON.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "DetectorComparisons.h"

// A row for each comparison (the rate, the two detectors, V with its pairs, p, p adjusted,
// whether they differ, and a's mean less b's [95 % interval]), then each rate's groups of
// detectors that do not differ, by rising mean. Nothing with fewer than two detectors.
std::string comparisonsTable(const std::vector<DetectorFigures>& detectors,
                             const std::vector<Comparison>& comparisons);

// "comparisons": [{"a", "b", "rate" ("eer" or "zero_miss_far"), "statistic" (V), "pairs",
// "exact", "p", "p_adjusted", "differ", "mean_difference", "ci"}], and "comparison_groups":
// {"alpha", "eer": [[names]], "zero_miss_far": [[names]]}, keys to add to the report's JSON.
nlohmann::ordered_json comparisonsJson(const std::vector<DetectorFigures>& detectors,
                                       const std::vector<Comparison>& comparisons);
