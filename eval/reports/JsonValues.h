#pragma once

#include <nlohmann/json.hpp>

#include "Interval.h"
#include "Measures.h"

// The JSON's values, as every part of the JSON writes them.

// Keys in the order written, so the file reads in the order of the table.
using Json = nlohmann::ordered_json;

// A rate over no tests, and an infinite k, are null.
Json number(double value);
Json jsonSpread(const Spread& spread);
// [lo, hi], each end null where it is unknown.
Json jsonInterval(const Interval& interval);
