// The Wilcoxon signed-rank test: ranks of the differences, then the exact distribution of V
// for small samples without ties and the corrected normal approximation beyond.

#include "SignedRank.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// P(V' <= v) for n pairs without ties: the count of subsets of {1, ..., n} whose sum is at
// most v, over 2^n. The counts stay below 2^50, exact in a double.
double signedRankAtMost(std::size_t n, double v) {
    const std::size_t most = n * (n + 1) / 2;
    std::vector<double> counts(most + 1, 0.0);
    counts[0] = 1.0;
    for (std::size_t rank = 1; rank <= n; ++rank) {
        for (std::size_t sum = rank * (rank + 1) / 2; sum >= rank; --sum) {
            counts[sum] += counts[sum - rank];
        }
    }
    double below = 0.0;
    for (std::size_t sum = 0; sum <= most && static_cast<double>(sum) <= v; ++sum) {
        below += counts[sum];
    }
    return std::ldexp(below, -static_cast<int>(n));
}

double normalBelow(double z) {
    return 0.5 * std::erfc(-z / std::sqrt(2.0));
}

}  // namespace

SignedRankTest signedRankTest(std::span<const double> a, std::span<const double> b) {
    std::vector<double> differences;
    bool zeroDropped = false;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const double d = a[i] - b[i];
        if (std::isnan(d)) {
            continue;
        }
        if (d == 0.0) {
            zeroDropped = true;
            continue;
        }
        differences.push_back(d);
    }
    const std::size_t n = differences.size();
    if (n == 0) {
        return {0.0, 1.0, 0, false};
    }
    std::ranges::sort(differences, {}, [](double d) { return std::fabs(d); });
    double statistic = 0.0;
    double tieSum = 0.0;  // sum of t^3 - t over the groups of tied |d|
    for (std::size_t first = 0; first < n;) {
        std::size_t end = first + 1;
        while (end < n && std::fabs(differences[end]) == std::fabs(differences[first])) {
            ++end;
        }
        const double t = static_cast<double>(end - first);
        const double rank = static_cast<double>(first + end + 1) / 2.0;  // ranks first+1..end
        tieSum += t * t * t - t;
        for (std::size_t i = first; i < end; ++i) {
            if (differences[i] > 0.0) {
                statistic += rank;
            }
        }
        first = end;
    }
    const double pairs = static_cast<double>(n);
    const double mean = pairs * (pairs + 1.0) / 4.0;
    if (n <= kExactSignedRankPairs && tieSum == 0.0 && !zeroDropped) {
        // By symmetry P(V' >= v) = P(V' <= n (n + 1) / 2 - v).
        const double tail = statistic > mean
                                ? signedRankAtMost(n, pairs * (pairs + 1.0) / 2.0 - statistic)
                                : signedRankAtMost(n, statistic);
        return {statistic, std::min(1.0, 2.0 * tail), n, true};
    }
    const double variance = pairs * (pairs + 1.0) * (2.0 * pairs + 1.0) / 24.0 - tieSum / 48.0;
    const double offset = statistic - mean;
    const double continuity = offset > 0.0 ? 0.5 : offset < 0.0 ? -0.5 : 0.0;
    const double z = (offset - continuity) / std::sqrt(variance);
    return {statistic, 2.0 * std::min(normalBelow(z), normalBelow(-z)), n, false};
}
