#pragma once

#include <optional>
#include <vector>

#include "ScoreCounts.h"

// The ROC of one set of scores: every threshold on the scores themselves, and the
// equal-error rate read off it.

// One point of the ROC: at threshold t a test is accepted when its score <= t.
struct RocPoint {
    double threshold;
    double far;
    double frr;
};

// Points at minus infinity and at every distinct score, in rising order of threshold. A rate
// over no tests is NaN.
std::vector<RocPoint> rocOf(const ScoreCounts& genuine, const ScoreCounts& impostor);

struct EqualError {
    double rate;
    double k;  // eer_k, the second of the two thresholds
};

// The CMU keystroke benchmark's rule; nothing when either list is empty.
std::optional<EqualError> equalErrorRate(const ScoreCounts& genuine, const ScoreCounts& impostor);

// The rule's last step: where the straight segment from `last`, the last point where
// FRR - FAR >= 0, to `after`, the next point, meets FAR = FRR.
EqualError equalErrorBetween(const RocPoint& last, const RocPoint& after);
