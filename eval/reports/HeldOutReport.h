#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Evaluation.h"
#include "PooledSuggestions.h"

// The suggestion judged on held-out tests, clipped to the sliders, and pooled: table and JSON.

std::string heldOutTable(const std::vector<SubjectOutcome>& subjects,
                         const PooledSuggestions& pooled);
// {"by_subject": [{"name", "fit_tests", "held_out_tests", "k", "style_level", "numeric_level",
// "frr", "far", "clipped": {"style_level", "numeric_level", "frr", "far"}}], "pooled":
// {"subjects", "in_sample": {"frr", "far"}, "held_out": {...}, "clipped": {...}}}
nlohmann::ordered_json heldOutJson(const std::vector<SubjectOutcome>& subjects,
                                   const PooledSuggestions& pooled);
