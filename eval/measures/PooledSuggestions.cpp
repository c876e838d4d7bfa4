// Every subject's suggestion at once: the counts summed over subjects.

#include "PooledSuggestions.h"

PooledSuggestions pooledSuggestionsOf(const std::vector<SubjectOutcome>& subjects) {
    PooledSuggestions pooled;
    for (const SubjectOutcome& subject : subjects) {
        if (!subject.suggestion || !subject.heldOutSuggestion) {
            continue;
        }
        ++pooled.subjects;
        pooled.inSample.add({subject.suggestedGenuineTests, subject.suggestedGenuineAccepted,
                             subject.suggestedImpostorTests, subject.suggestedImpostorAccepted});
        pooled.heldOut.add(subject.heldOutSuggestion->heldOut);
        pooled.clipped.add(subject.heldOutSuggestion->clippedCounts);
    }
    return pooled;
}
