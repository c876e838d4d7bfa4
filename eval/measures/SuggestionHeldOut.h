#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "Replay.h"
#include "Suggestion.h"

// The suggested levels judged on tests they were not fitted on, and clipped to the sliders.

// How many tests some levels accept: a test is accepted when it is "Within" at them.
struct AcceptanceCounts {
    std::size_t genuineTests = 0;
    std::size_t genuineAccepted = 0;
    std::size_t impostorTests = 0;
    std::size_t impostorAccepted = 0;

    void add(const AcceptanceCounts& other);
    // Genuine tests refused over genuine tests, and impostor tests accepted over impostor
    // tests; NaN over none.
    double frr() const;
    double far() const;
};

AcceptanceCounts acceptanceAt(Levels levels, const std::vector<Levels>& genuine,
                              const std::vector<Levels>& impostors);

// The levels within the sliders' ranges: S at most 100 and N at most 50.
Levels clippedToSliders(Levels levels);

struct HeldOutSuggestion {
    Suggestion fitted;
    std::size_t fitTests;
    // At the fitted levels: the held-out genuine tests and every impostor test.
    AcceptanceCounts heldOut;
    // The same tests at the fitted levels clipped to the sliders.
    Levels clipped;
    AcceptanceCounts clippedCounts;
};

// Fits the levels (as suggestLevels does) on the first ceil(n/2) of the n genuine tests in the
// order typed, and judges them on the other floor(n/2) and on every impostor test. None when a
// stored level is not positive.
std::optional<HeldOutSuggestion> heldOutSuggestion(const std::vector<Levels>& genuineInOrder,
                                                   const std::vector<Levels>& impostors,
                                                   Levels stored, double frr);
