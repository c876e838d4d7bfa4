#pragma once

#include <span>

// The operating points read off one ROC: each rate at a target of the other, each rate where
// the other is zero, the area under the curve and the equal-error rate.
//
// Every function takes genuine and impostor scores sorted ascending (none NaN). As in rocOf,
// a test is accepted at threshold t when its score <= t, the thresholds are minus infinity
// and every distinct score, and FAR(t) and FRR(t) are counts divided by the number of tests.
// A measure over an empty list is NaN.

struct OperatingPoints {
    double eer;
    double eerK;  // eer_k, the threshold the EER is read at; NaN where the EER is
    double frrAtFar1pct;
    double frrAtFar01pct;
    double farAtFrr5pct;
    double farAtFrr10pct;
    double zeroFar;
    double zeroFrr;
    double auc;
};

// The FRR at the largest threshold whose FAR does not exceed the target (0 to 1). A genuine
// score tied with the first impostor score that threshold must refuse is refused too.
double frrAtFar(std::span<const double> genuineSorted, std::span<const double> impostorSorted,
                double targetFar);

// The FAR at the smallest threshold whose FRR does not exceed the target (0 to 1). An
// impostor score tied with the last genuine score that threshold must accept is accepted too.
double farAtFrr(std::span<const double> genuineSorted, std::span<const double> impostorSorted,
                double targetFrr);

// Zero-FAR: the FRR at the largest threshold where no impostor is accepted.
double zeroFar(std::span<const double> genuineSorted, std::span<const double> impostorSorted);

// Zero-FRR: the FAR at the smallest threshold where no genuine test is refused.
double zeroFrr(std::span<const double> genuineSorted, std::span<const double> impostorSorted);

// The AUC: the share of (genuine, impostor) pairs ranked right, the genuine score below the
// impostor's, a tie counting half. It equals the area under the ROC (1 - FRR against FAR)
// with straight segments between its points.
double areaUnderCurve(std::span<const double> genuineSorted,
                      std::span<const double> impostorSorted);

// All of the above, with the EER by the CMU keystroke benchmark's rule (equalErrorRate) and
// the fixed targets FAR = 1 % and 0.1 %, FRR = 5 % and 10 %.
OperatingPoints operatingPointsOf(std::span<const double> genuineSorted,
                                  std::span<const double> impostorSorted);
