// The ROC built from the scores themselves, and the equal-error rate by the rule of the CMU
// keystroke benchmark, so that per-subject EERs compare with its published tables.

#include "Roc.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

double rateOf(std::uint64_t count, std::uint64_t tests) {
    return tests == 0 ? std::numeric_limits<double>::quiet_NaN()
                      : static_cast<double>(count) / static_cast<double>(tests);
}

}  // namespace

std::vector<RocPoint> rocOf(const ScoreCounts& genuine, const ScoreCounts& impostor) {
    const std::uint64_t genuineTests = genuine.size();
    const std::uint64_t impostorTests = impostor.size();
    std::uint64_t genuineAccepted = 0;
    std::uint64_t impostorAccepted = 0;
    const auto pointAt = [&](double threshold) {
        return RocPoint{threshold, rateOf(impostorAccepted, impostorTests),
                        rateOf(genuineTests - genuineAccepted, genuineTests)};
    };

    // One merge over both lists' distinct scores: each is the next threshold, and it accepts
    // every score up to and including it.
    std::vector<RocPoint> roc{pointAt(-std::numeric_limits<double>::infinity())};
    std::size_t g = 0;
    std::size_t i = 0;
    while (g < genuine.distinct() || i < impostor.distinct()) {
        const double threshold =
            std::min(g < genuine.distinct() ? genuine.values()[g] : kInfinity,
                     i < impostor.distinct() ? impostor.values()[i] : kInfinity);
        if (g < genuine.distinct() && genuine.values()[g] == threshold) {
            genuineAccepted = genuine.upTo(g++);
        }
        if (i < impostor.distinct() && impostor.values()[i] == threshold) {
            impostorAccepted = impostor.upTo(i++);
        }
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
std::optional<EqualError> equalErrorRate(const ScoreCounts& genuine, const ScoreCounts& impostor) {
    if (genuine.empty() || impostor.empty()) {
        return std::nullopt;
    }
    const std::vector<RocPoint> roc = rocOf(genuine, impostor);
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
