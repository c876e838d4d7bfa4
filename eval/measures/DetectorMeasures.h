#pragma once

// Each detector's figures over the subjects, side by side with the keypad's rule: the
// per-subject EER and zero-miss false-alarm rate, the pooled EER and FRR at FAR = 1 %, each
// with its subjects-bootstrap interval.

#include <string>
#include <vector>

#include "Bootstrap.h"
#include "DetectorEvaluation.h"
#include "Measures.h"

struct DetectorFigures {
    std::string name;
    // Over the subjects that have the measure (genuine and impostor tests both).
    Spread eer;
    // The zero-miss false-alarm rate of the CMU keystroke benchmark: the FRR at the largest
    // threshold where no impostor is accepted (zeroFar).
    Spread zeroMissFar;
    // All subjects' scores pooled, by equalErrorRate and frrAtFar.
    double pooledEer;
    double frrAtFar1pct;
    // With `options`' resamples and seed, so that every detector, the keypad's rule among
    // them, is resampled alike: eerMean, zeroFarMean, eer and frrAtFar1pct are the intervals
    // of the four figures above.
    BootstrapIntervals intervals;
    // Each subject's EER and zero-miss false-alarm rate, in the subjects' order (NaN where a
    // subject lacks the measure), which the paired comparisons take.
    std::vector<double> subjectEers;
    std::vector<double> subjectZeroMissFars;
    // Every operating point of the pooled scores (operatingPointsOf), and each spread over the
    // subjects, in the order of operatingPointFields().
    OperatingPoints points;
    PointSpreads pointSpreads;
};

DetectorFigures detectorFigures(const DetectorRun& run, const BootstrapOptions& options);

// The keypad's rule as a detector, its strict scores its detector scores: the figures that
// detectorFigures would give them, read off the evaluation's summary, which has measured those
// very scores, with its bootstrap's resamples (NaN intervals without one).
DetectorFigures keypadFigures(const Summary& summary);
