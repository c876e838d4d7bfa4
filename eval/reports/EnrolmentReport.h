#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Ageing.h"
#include "EnrolmentQuality.h"

// The enrolment's quality and the profile's ageing, as table text and JSON.

std::string enrolmentTable(const EnrolmentQuality& quality);
// {"skipped": [{"name", "reason"}] (not enrolled), "excluded": [...] (for lack of test data),
// "enrolment_attempts", "degenerate": [...], "beyond_sliders": [...], "failure_to_enrol_rate"};
// an enrolment is {"name", "enrolment": [I, J] (1-based), "style_level", "numeric_level"}.
nlohmann::ordered_json enrolmentJson(const EnrolmentQuality& quality);

std::string ageingTable(const std::vector<AgeingRow>& rows);
// [{"session_distance", "tests", "refused", "frr"}]
nlohmann::ordered_json ageingJson(const std::vector<AgeingRow>& rows);
