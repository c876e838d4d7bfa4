#pragma once

#include <string>

#include "JsonValues.h"
#include "Measures.h"

// The rule-of-3 bounds of the rates at the enrolled levels that saw no error, where the
// Wilson and bootstrap intervals say little: a Wilson interval of 0 errors still rests on
// independent tests, and a bootstrap of subjects none of whom erred resamples only zeros.

// A line "Rule of 3: FAR 0 of 2750, at most 0.11 % (95 %)." for each such rate.
std::string ruleOfThreeNote(const Summary& summary);
// {"frr", "far", "loose_frr", "loose_far"}: each bound, null where the rate is not 0.
Json ruleOfThreeJson(const Summary& summary);
