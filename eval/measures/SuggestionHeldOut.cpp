// The suggestion fitted on the first half of a subject's genuine tests, judged on the second.

#include "SuggestionHeldOut.h"

#include <algorithm>

#include "Measures.h"
#include "SliderRanges.h"

void AcceptanceCounts::add(const AcceptanceCounts& other) {
    genuineTests += other.genuineTests;
    genuineAccepted += other.genuineAccepted;
    impostorTests += other.impostorTests;
    impostorAccepted += other.impostorAccepted;
}

double AcceptanceCounts::frr() const {
    return rate(genuineTests - genuineAccepted, genuineTests);
}

double AcceptanceCounts::far() const {
    return rate(impostorAccepted, impostorTests);
}

AcceptanceCounts acceptanceAt(Levels levels, const std::vector<Levels>& genuine,
                              const std::vector<Levels>& impostors) {
    const auto accepted = [&](const std::vector<Levels>& tests) {
        return static_cast<std::size_t>(std::count_if(tests.begin(), tests.end(), [&](Levels t) {
            return verdictOf(t, levels) == Verdict::within;
        }));
    };
    return {genuine.size(), accepted(genuine), impostors.size(), accepted(impostors)};
}

Levels clippedToSliders(Levels levels) {
    return {std::min(levels.style, kStyleSliderMax), std::min(levels.numeric, kNumericSliderMax)};
}

std::optional<HeldOutSuggestion> heldOutSuggestion(const std::vector<Levels>& genuineInOrder,
                                                   const std::vector<Levels>& impostors,
                                                   Levels stored, double frr) {
    const std::size_t fitTests = (genuineInOrder.size() + 1) / 2;
    const auto half = genuineInOrder.begin() + static_cast<std::ptrdiff_t>(fitTests);
    const std::optional<Suggestion> fitted =
        suggestLevels(std::vector<Levels>(genuineInOrder.begin(), half), stored, frr);
    if (!fitted) {
        return std::nullopt;
    }
    const std::vector<Levels> heldOut(half, genuineInOrder.end());
    const Levels clipped = clippedToSliders(fitted->levels);
    return HeldOutSuggestion{*fitted, fitTests, acceptanceAt(fitted->levels, heldOut, impostors),
                             clipped, acceptanceAt(clipped, heldOut, impostors)};
}
