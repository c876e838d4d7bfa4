#pragma once

#include <string>

#include "JsonValues.h"
#include "Measures.h"

// The operating points of the strict and the loose policy in the table and in the JSON.

// {"eer", "eer_k", ...}, the keys of operatingPointFields(), for one policy's points.
Json jsonPolicy(const OperatingPoints& points);
// The same keys, each with its mean, sd, min and max over subjects.
Json jsonSpreads(const PointSpreads& spreads);
// {"strict": {"eer", "eer_k", ...}, "loose": {...}}.
Json jsonPoints(const PolicyPoints& points);
// The same keys, each with its mean, sd, min and max over subjects.
Json jsonPointSpreads(const Summary& summary);
// Each operating point a row: pooled, mean and sd over subjects, for each policy.
std::string pointsTable(const Summary& summary);
