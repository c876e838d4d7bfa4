// The operating points of one ROC, each read straight off the sorted scores with a binary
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
double rateOf(std::size_t count, std::size_t tests) {
    return static_cast<double>(count) / static_cast<double>(tests);
}

// The most errors of `tests` whose rate does not exceed the target. The floor of the product
// can be one off either way (0.29 x 100 is 28.999...), so it is only the starting guess.
std::size_t mostErrorsWithin(double target, std::size_t tests) {
    const double guess = std::floor(target * static_cast<double>(tests));
    auto count = static_cast<std::size_t>(std::clamp(guess, 0.0, static_cast<double>(tests)));
    while (count < tests && rateOf(count + 1, tests) <= target) {
        ++count;
    }
    while (count > 0 && rateOf(count, tests) > target) {
        --count;
    }
    return count;
}

}  // namespace

double frrAtFar(std::span<const double> genuineSorted, std::span<const double> impostorSorted,
                double targetFar) {
    if (genuineSorted.empty() || impostorSorted.empty()) {
        return kNaN;
    }
    const std::size_t accepted = mostErrorsWithin(targetFar, impostorSorted.size());
    if (accepted == impostorSorted.size()) {
        return 0.0;  // the highest score itself is such a threshold, and it accepts every test
    }
    // Any threshold at or above this impostor score accepts one impostor too many; the
    // largest threshold below it refuses every genuine score from it upwards.
    const double firstRefused = impostorSorted[accepted];
    const auto refused =
        genuineSorted.end() - std::ranges::lower_bound(genuineSorted, firstRefused);
    return rateOf(static_cast<std::size_t>(refused), genuineSorted.size());
}

double farAtFrr(std::span<const double> genuineSorted, std::span<const double> impostorSorted,
                double targetFrr) {
    if (genuineSorted.empty() || impostorSorted.empty()) {
        return kNaN;
    }
    const std::size_t refused = mostErrorsWithin(targetFrr, genuineSorted.size());
    // The threshold must accept every genuine score up to the (tests - refused)-th; the
    // smallest that does is that score itself, or minus infinity when none need be accepted.
    const double threshold = refused == genuineSorted.size()
                                 ? -std::numeric_limits<double>::infinity()
                                 : genuineSorted[genuineSorted.size() - 1 - refused];
    const auto accepted =
        std::ranges::upper_bound(impostorSorted, threshold) - impostorSorted.begin();
    return rateOf(static_cast<std::size_t>(accepted), impostorSorted.size());
}

double zeroFar(std::span<const double> genuineSorted, std::span<const double> impostorSorted) {
    return frrAtFar(genuineSorted, impostorSorted, 0.0);
}

double zeroFrr(std::span<const double> genuineSorted, std::span<const double> impostorSorted) {
    return farAtFrr(genuineSorted, impostorSorted, 0.0);
}

double areaUnderCurve(std::span<const double> genuineSorted,
                      std::span<const double> impostorSorted) {
    if (genuineSorted.empty() || impostorSorted.empty()) {
        return kNaN;
    }
    // Counted in half pairs, so that the sum is exact: 2 for each impostor score above a
    // genuine score, 1 for each tie.
    const std::size_t impostors = impostorSorted.size();
    std::uint64_t halfPairs = 0;
    std::size_t below = 0;  // impostor scores below the genuine score
    std::size_t upTo = 0;   // impostor scores at or below it, counted on from the last one
    for (const double genuine : genuineSorted) {
        while (below < impostors && impostorSorted[below] < genuine) {
            ++below;
        }
        while (upTo < impostors && impostorSorted[upTo] <= genuine) {
            ++upTo;
        }
        halfPairs += 2 * (impostors - upTo) + (upTo - below);
    }
    return static_cast<double>(halfPairs) /
           (2.0 * static_cast<double>(genuineSorted.size()) * static_cast<double>(impostors));
}

OperatingPoints operatingPointsOf(std::span<const double> genuineSorted,
                                  std::span<const double> impostorSorted) {
    const std::optional<EqualError> eer = equalErrorRate(genuineSorted, impostorSorted);
    return {eer ? eer->rate : kNaN,
            eer ? eer->k : kNaN,
            frrAtFar(genuineSorted, impostorSorted, 0.01),
            frrAtFar(genuineSorted, impostorSorted, 0.001),
            farAtFrr(genuineSorted, impostorSorted, 0.05),
            farAtFrr(genuineSorted, impostorSorted, 0.10),
            zeroFar(genuineSorted, impostorSorted),
            zeroFrr(genuineSorted, impostorSorted),
            areaUnderCurve(genuineSorted, impostorSorted)};
}
