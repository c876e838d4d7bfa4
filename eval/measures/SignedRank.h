#pragma once

#include <cstddef>
#include <span>

// The Wilcoxon signed-rank test of paired values, two-sided: do two detectors' per-subject
// rates differ by more than chance would make them?

// Pairs where either value is NaN are left out, and so are zero differences (Wilcoxon's own
// rule, as R's wilcox.test has it). The n differences d = a - b left are ranked by |d| from 1,
// equal |d| taking the mean of the ranks they span. V is the sum of the ranks of the positive
// d. Under the null hypothesis each sign is + or - with chance 1/2, so V has mean
// n (n + 1) / 4.
// - Exact where n <= 50 and neither a tie nor a zero was met: p = min(1, 2 P(V' >= V)) where
//   V lies above the mean, min(1, 2 P(V' <= V)) otherwise, V' running over the 2^n equally
//   likely sign patterns.
// - Otherwise the normal approximation with the tie and continuity corrections:
//   sigma^2 = n (n + 1) (2n + 1) / 24 - sum (t^3 - t) / 48 over each group of t tied |d|,
//   z = (V - n (n + 1) / 4 - 0.5 sign) / sigma, the sign that of V - n (n + 1) / 4, and
//   p = 2 min(Phi(z), 1 - Phi(z)).
// With no difference left (n = 0), V = 0 and p = 1: nothing tells the two apart.
struct SignedRankTest {
    double statistic;  // V
    double p;
    std::size_t pairs;  // n, the non-zero differences ranked
    bool exact;
};

inline constexpr std::size_t kExactSignedRankPairs = 50;

// `a` and `b` hold one value a subject, in the same order (equal lengths).
SignedRankTest signedRankTest(std::span<const double> a, std::span<const double> b);
