#include "Suggestion.h"

#include <algorithm>
#include <cmath>

#include "Verdict.h"

namespace {

// A factor as the exact fraction level / stored level; both parts are below 2^32, so the
// cross products of a comparison stay below 2^64.
struct Fraction {
    std::uint64_t numerator;
    std::uint64_t denominator;
};

bool operator<(const Fraction& a, const Fraction& b) {
    return a.numerator * b.denominator < b.numerator * a.denominator;
}

// The lowest whole level at which the measured level is within: its reduced value rounded up.
std::uint64_t levelNeeded(std::int32_t testLevel) {
    return static_cast<std::uint64_t>(std::ceil(static_cast<double>(reducedLevel(testLevel))));
}

std::int32_t scaledLevel(const Fraction& factor, std::int32_t stored) {
    const std::uint64_t product = factor.numerator * static_cast<std::uint64_t>(stored);
    const std::uint64_t level = (product + factor.denominator - 1) / factor.denominator;
    return static_cast<std::int32_t>(std::min<std::uint64_t>(level, INT32_MAX));
}

}  // namespace

std::optional<Suggestion> suggestLevels(const std::vector<Levels>& genuine, Levels stored,
                                        double frr) {
    if (stored.style <= 0 || stored.numeric <= 0 || genuine.empty()) {
        return std::nullopt;
    }
    const auto storedStyle = static_cast<std::uint64_t>(stored.style);
    const auto storedNumeric = static_cast<std::uint64_t>(stored.numeric);
    std::vector<Fraction> needed;
    needed.reserve(genuine.size());
    for (const Levels& test : genuine) {
        const Fraction style{levelNeeded(test.style), storedStyle};
        const Fraction numeric{levelNeeded(test.numeric), storedNumeric};
        needed.push_back(std::max(style, numeric));
    }
    // Rejecting at most floor(frr x n) tests; the small allowance keeps 0.1 x 30 at 3.
    const auto rejectable =
        static_cast<std::size_t>(std::floor(frr * static_cast<double>(needed.size()) + 1e-9));
    const std::size_t accepted = needed.size() - std::min(rejectable, needed.size());
    if (accepted == 0) {
        return Suggestion{0.0, {0, 0}};
    }
    std::nth_element(needed.begin(), needed.begin() + static_cast<std::ptrdiff_t>(accepted - 1),
                     needed.end());
    const Fraction factor = needed[accepted - 1];
    return Suggestion{
        static_cast<double>(factor.numerator) / static_cast<double>(factor.denominator),
        {scaledLevel(factor, stored.style), scaledLevel(factor, stored.numeric)}};
}

const char* noSuggestionReason(Levels stored) {
    return stored.style <= 0 || stored.numeric <= 0 ? "a stored level is not positive"
                                                    : "no genuine tests to fit them on";
}
