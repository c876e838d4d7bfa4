// The pairwise comparisons of detectors and the groups that they leave.

#include "DetectorComparisons.h"

#include <algorithm>
#include <cmath>

namespace {

const std::vector<double>& ratesOf(const DetectorFigures& d, ComparedRate rate) {
    return rate == ComparedRate::eer ? d.subjectEers : d.subjectZeroMissFars;
}

double meanOf(const DetectorFigures& d, ComparedRate rate) {
    return rate == ComparedRate::eer ? d.eer.mean : d.zeroMissFar.mean;
}

}  // namespace

std::vector<Comparison> compareDetectors(const std::vector<DetectorFigures>& detectors,
                                         const BootstrapOptions& options) {
    const std::size_t n = detectors.size();
    const double pairs = n < 2 ? 0.0 : static_cast<double>(n * (n - 1) / 2);
    std::vector<Comparison> comparisons;
    for (const ComparedRate rate : {ComparedRate::eer, ComparedRate::zeroMissFar}) {
        for (std::size_t a = 0; a < n; ++a) {
            for (std::size_t b = a + 1; b < n; ++b) {
                const std::vector<double>& first = ratesOf(detectors[a], rate);
                const std::vector<double>& second = ratesOf(detectors[b], rate);
                const SignedRankTest test = signedRankTest(first, second);
                const double adjusted = std::min(1.0, test.p * pairs);
                comparisons.push_back({a, b, rate, test, adjusted, adjusted < kComparisonAlpha,
                                       pairedMeanDifference(first, second, options)});
            }
        }
    }
    return comparisons;
}

std::vector<std::vector<std::size_t>> groupsOf(const std::vector<DetectorFigures>& detectors,
                                               const std::vector<Comparison>& comparisons,
                                               ComparedRate rate) {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < detectors.size(); ++i) {
        if (!std::isnan(meanOf(detectors[i], rate))) {
            order.push_back(i);
        }
    }
    std::ranges::stable_sort(order, {}, [&](std::size_t i) { return meanOf(detectors[i], rate); });
    const auto differ = [&](std::size_t x, std::size_t y) {
        return std::ranges::any_of(comparisons, [&](const Comparison& c) {
            return c.rate == rate && c.differ && ((c.a == x && c.b == y) || (c.a == y && c.b == x));
        });
    };
    std::vector<std::vector<std::size_t>> groups;
    std::size_t lastEnd = 0;
    for (std::size_t first = 0; first < order.size(); ++first) {
        std::size_t end = first + 1;
        while (end < order.size() &&
               std::none_of(order.begin() + static_cast<std::ptrdiff_t>(first),
                            order.begin() + static_cast<std::ptrdiff_t>(end),
                            [&](std::size_t member) { return differ(member, order[end]); })) {
            ++end;
        }
        // A run that ends where the previous one did lies inside it.
        if (end > lastEnd) {
            groups.emplace_back(order.begin() + static_cast<std::ptrdiff_t>(first),
                                order.begin() + static_cast<std::ptrdiff_t>(end));
            lastEnd = end;
        }
    }
    return groups;
}
