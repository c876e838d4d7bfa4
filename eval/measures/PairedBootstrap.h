#pragma once

#include <span>

#include "Bootstrap.h"
#include "Interval.h"

// How far apart two detectors' per-subject means are, with the subjects bootstrap's
// uncertainty: both are resampled together, subject by subject (a paired bootstrap).

// `a` and `b` hold one value a subject, in the same order. Over the subjects where both are
// defined (not NaN), `mean` is the mean of a - b, which is the mean of a less the mean of b.
// Resample r takes subject i w_i times, the draws of drawSubjects(seed, r), the very resamples
// of subjectsBootstrap with the same seed, and gives sum w_i (a_i - b_i) / sum w_i over those
// subjects (none if no such subject is drawn). The interval runs between the (1 - level) / 2
// and (1 + level) / 2 percentiles of the resamples' values, as subjectsBootstrap's do. NaN
// where no subject has both values, and an interval of NaN without resamples.
struct MeanDifference {
    double mean;
    Interval interval;
};

MeanDifference pairedMeanDifference(std::span<const double> a, std::span<const double> b,
                                    const BootstrapOptions& options);
