// The ROC built from the scores themselves, and the equal-error rate by the rule of the CMU
// keystroke benchmark, so that per-subject EERs compare with its published tables.

#include "Roc.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <stdexcept>

#include "ScoreSort.h"

namespace {

double rateOf(std::size_t count, std::size_t tests) {
    return tests == 0 ? std::numeric_limits<double>::quiet_NaN()
                      : static_cast<double>(count) / static_cast<double>(tests);
}

}  // namespace

std::vector<RocPoint> rocOf(std::span<const double> genuineSorted,
                            std::span<const double> impostorSorted) {
    const std::size_t genuineTests = genuineSorted.size();
    const std::size_t impostorTests = impostorSorted.size();
    std::size_t genuineAccepted = 0;
    std::size_t impostorAccepted = 0;
    const auto pointAt = [&](double threshold) {
        return RocPoint{threshold, rateOf(impostorAccepted, impostorTests),
                        rateOf(genuineTests - genuineAccepted, genuineTests)};
    };

    // One merge over both lists: each distinct score is the next threshold, and it accepts
    // every score up to and including it.
    double threshold = -std::numeric_limits<double>::infinity();
    std::vector<RocPoint> roc{pointAt(threshold)};
    std::size_t acceptedBefore = 0;
    while (genuineAccepted < genuineTests || impostorAccepted < impostorTests) {
        const double nextGenuine = genuineAccepted < genuineTests
                                       ? genuineSorted[genuineAccepted]
                                       : std::numeric_limits<double>::infinity();
        const double nextImpostor = impostorAccepted < impostorTests
                                        ? impostorSorted[impostorAccepted]
                                        : std::numeric_limits<double>::infinity();
        threshold = std::min(nextGenuine, nextImpostor);
        while (genuineAccepted < genuineTests && genuineSorted[genuineAccepted] <= threshold) {
            ++genuineAccepted;
        }
        while (impostorAccepted < impostorTests && impostorSorted[impostorAccepted] <= threshold) {
            ++impostorAccepted;
        }
        // Each threshold accepts the score it was taken from, unless that is a NaN, which
        // would stop the merge here for ever.
        if (genuineAccepted + impostorAccepted == acceptedBefore) {
            throw std::invalid_argument(kNotANumberScore);
        }
        acceptedBefore = genuineAccepted + impostorAccepted;
        // A score of minus infinity is accepted by the first point already.
        if (threshold == roc.back().threshold) {
            roc.back() = pointAt(threshold);
        } else {
            roc.push_back(pointAt(threshold));
        }
    }
    return roc;
}

// FRR - FAR is 1 at minus infinity, -1 at the highest score, and falls at every threshold
// between, since each one accepts at least one more test. The last point where it is still
// >= 0 and the point after it straddle FAR = FRR; the EER is where the straight segment
// between them meets that line.
std::optional<EqualError> equalErrorRate(std::span<const double> genuineSorted,
                                         std::span<const double> impostorSorted) {
    if (genuineSorted.empty() || impostorSorted.empty()) {
        return std::nullopt;
    }
    const std::vector<RocPoint> roc = rocOf(genuineSorted, impostorSorted);
    const auto gap = [](const RocPoint& p) { return p.frr - p.far; };
    const auto after =
        std::find_if(roc.begin(), roc.end(), [&](const RocPoint& p) { return gap(p) < 0.0; });
    return equalErrorBetween(*(after - 1), *after);
}

EqualError equalErrorBetween(const RocPoint& last, const RocPoint& after) {
    const double lastGap = last.frr - last.far;
    const double along = lastGap / (lastGap - (after.frr - after.far));
    return EqualError{last.far + along * (after.far - last.far), after.threshold};
}
