#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "EnrolmentSweep.h"

// The enrolment sweep's table and JSON.

std::string sweepTable(const SweepSummary& sweep);
// {"pairs", "frr": {"mean", "sd"}, "far": {...}, "eer": {...}, "curve": [{"position",
// "subjects", "frr", "far"}]}
nlohmann::ordered_json sweepJson(const SweepSummary& sweep);
