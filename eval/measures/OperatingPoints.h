#pragma once

#include "ScoreCounts.h"

// The operating points read off one ROC: each rate at a target of the other, each rate where
// the other is zero, the area under the curve and the equal-error rate.
//
// Every function takes genuine and impostor scores as counts. As in rocOf, a test is accepted at
// threshold t when its score <= t, the thresholds are minus infinity and every distinct score, and
// FAR(t) and FRR(t) are counts divided by the number of tests. A measure over an empty list is NaN.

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
double frrAtFar(const ScoreCounts& genuine, const ScoreCounts& impostor, double targetFar);

// The FAR at the smallest threshold whose FRR does not exceed the target (0 to 1). An
// impostor score tied with the last genuine score that threshold must accept is accepted too.
double farAtFrr(const ScoreCounts& genuine, const ScoreCounts& impostor, double targetFrr);

// Zero-FAR: the FRR at the largest threshold where no impostor is accepted.
double zeroFar(const ScoreCounts& genuine, const ScoreCounts& impostor);

// Zero-FRR: the FAR at the smallest threshold where no genuine test is refused.
double zeroFrr(const ScoreCounts& genuine, const ScoreCounts& impostor);

// The AUC: the share of (genuine, impostor) pairs ranked right, the genuine score below the
// impostor's, a tie counting half. It equals the area under the ROC (1 - FRR against FAR)
// with straight segments between its points.
double areaUnderCurve(const ScoreCounts& genuine, const ScoreCounts& impostor);

// All of the above, with the EER by the CMU keystroke benchmark's rule (equalErrorRate) and
// the fixed targets FAR = 1 % and 0.1 %, FRR = 5 % and 10 %.
OperatingPoints operatingPointsOf(const ScoreCounts& genuine, const ScoreCounts& impostor);
