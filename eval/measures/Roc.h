#pragma once

#include <optional>
#include <span>
#include <vector>

// The ROC of one set of scores: every threshold on the scores themselves, and the
// equal-error rate read off it.

// One point of the ROC: at threshold t a test is accepted when its score <= t.
struct RocPoint {
    double threshold;
    double far;
    double frr;
};

// Scores sorted ascending (sortScores). Points at minus infinity and at every distinct score,
// in rising order of threshold. A rate over no tests is NaN. A NaN among the scores throws
// std::invalid_argument: no threshold would accept it.
std::vector<RocPoint> rocOf(std::span<const double> genuineSorted,
                            std::span<const double> impostorSorted);

struct EqualError {
    double rate;
    double k;  // eer_k, the second of the two thresholds
};

// The CMU keystroke benchmark's rule; nothing when either list is empty.
std::optional<EqualError> equalErrorRate(std::span<const double> genuineSorted,
                                         std::span<const double> impostorSorted);

// The rule's last step: where the straight segment from `last`, the last point where
// FRR - FAR >= 0, to `after`, the next point, meets FAR = FRR.
EqualError equalErrorBetween(const RocPoint& last, const RocPoint& after);
