#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Replay.h"

// Whole slider levels for one subject from its own genuine tests.
struct Suggestion {
    double factor;
    // ceil(factor x stored level), as the user would set them on the sliders.
    Levels levels;
};

// The smallest factor k of the form level / stored level for which the levels ceil(k x S)
// and ceil(k x N) accept at least 1 - frr of the genuine tests. None when a stored level is
// not positive, since no factor then moves it, or when there is no genuine test to fit on.
std::optional<Suggestion> suggestLevels(const std::vector<Levels>& genuine, Levels stored,
                                        double frr);

// Why suggestLevels gave none for these stored levels, as a report says it.
const char* noSuggestionReason(Levels stored);
