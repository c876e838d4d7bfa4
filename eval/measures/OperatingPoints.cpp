// The operating points of one ROC, each read straight off the counted scores with a binary
// search instead of a walk over every point.

#include "OperatingPoints.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

#include "Roc.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The rate exactly as rocOf gives it, so that a target is compared with the same double.
double rateOf(std::uint64_t count, std::uint64_t tests) {
    return static_cast<double>(count) / static_cast<double>(tests);
}

// The most errors of `tests` whose rate does not exceed the target. The floor of the product
// can be one off either way (0.29 x 100 is 28.999...), so it is only the starting guess.
std::uint64_t mostErrorsWithin(double target, std::uint64_t tests) {
    const double guess = std::floor(target * static_cast<double>(tests));
    auto count = static_cast<std::uint64_t>(std::clamp(guess, 0.0, static_cast<double>(tests)));
    while (count < tests && rateOf(count + 1, tests) <= target) {
        ++count;
    }
    while (count > 0 && rateOf(count, tests) > target) {
        --count;
    }
    return count;
}

}  // namespace

double frrAtFar(const ScoreCounts& genuine, const ScoreCounts& impostor, double targetFar) {
    if (genuine.empty() || impostor.empty()) {
        return kNaN;
    }
    const std::uint64_t accepted = mostErrorsWithin(targetFar, impostor.size());
    if (accepted == impostor.size()) {
        return 0.0;  // the highest score itself is such a threshold, and it accepts every test
    }
    // Any threshold at or above this impostor score accepts one impostor too many; the
    // largest threshold below it refuses every genuine score from it upwards.
    const double firstRefused = impostor.nth(accepted);
    return rateOf(genuine.size() - genuine.below(firstRefused), genuine.size());
}

double farAtFrr(const ScoreCounts& genuine, const ScoreCounts& impostor, double targetFrr) {
    if (genuine.empty() || impostor.empty()) {
        return kNaN;
    }
    const std::uint64_t refused = mostErrorsWithin(targetFrr, genuine.size());
    // The threshold must accept every genuine score up to the (tests - refused)-th; the
    // smallest that does is that score itself, or minus infinity when none need be accepted.
    const double threshold = refused == genuine.size() ? -std::numeric_limits<double>::infinity()
                                                       : genuine.nth(genuine.size() - 1 - refused);
    return rateOf(impostor.atOrBelow(threshold), impostor.size());
}

double zeroFar(const ScoreCounts& genuine, const ScoreCounts& impostor) {
    return frrAtFar(genuine, impostor, 0.0);
}

double zeroFrr(const ScoreCounts& genuine, const ScoreCounts& impostor) {
    return farAtFrr(genuine, impostor, 0.0);
}

double areaUnderCurve(const ScoreCounts& genuine, const ScoreCounts& impostor) {
    if (genuine.empty() || impostor.empty()) {
        return kNaN;
    }
    // Counted in half pairs: 2 for each impostor score above a genuine score, 1 for each tie.
    // A long double holds the sum exactly up to 2^64 half pairs, and beyond that rounds
    // rather than wraps round.
    const std::uint64_t impostors = impostor.size();
    long double halfPairs = 0;
    for (std::size_t g = 0; g < genuine.distinct(); ++g) {
        const double score = genuine.values()[g];
        const std::uint64_t upTo = impostor.atOrBelow(score);
        const std::uint64_t below = impostor.below(score);
        halfPairs += static_cast<long double>(genuine.countAt(g)) *
                     static_cast<long double>(2 * (impostors - upTo) + (upTo - below));
    }
    return static_cast<double>(halfPairs) /
           (2.0 * static_cast<double>(genuine.size()) * static_cast<double>(impostors));
}

OperatingPoints operatingPointsOf(const ScoreCounts& genuine, const ScoreCounts& impostor) {
    const std::optional<EqualError> eer = equalErrorRate(genuine, impostor);
    return {eer ? eer->rate : kNaN,
            eer ? eer->k : kNaN,
            frrAtFar(genuine, impostor, 0.01),
            frrAtFar(genuine, impostor, 0.001),
            farAtFrr(genuine, impostor, 0.05),
            farAtFrr(genuine, impostor, 0.10),
            zeroFar(genuine, impostor),
            zeroFrr(genuine, impostor),
            areaUnderCurve(genuine, impostor)};
}
