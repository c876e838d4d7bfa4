#pragma once

#include <cstddef>
#include <vector>

#include "Evaluation.h"
#include "SuggestionHeldOut.h"

// The rates if every subject set the sliders to its suggestion.

struct PooledSuggestions {
    std::size_t subjects = 0;   // those that have a suggestion
    AcceptanceCounts inSample;  // fitted and judged on all the genuine tests
    AcceptanceCounts heldOut;   // fitted on the first half, judged on the second
    AcceptanceCounts clipped;   // the held-out levels clipped to the sliders
};

// The counts of every subject that has a suggestion, summed: the pooled FRR is all their
// refused genuine tests over all their genuine tests, the FAR likewise.
PooledSuggestions pooledSuggestionsOf(const std::vector<SubjectOutcome>& subjects);
