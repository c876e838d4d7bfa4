#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "Evaluation.h"

// The error rates of an evaluation, pooled and per subject, as fractions. A rate over no
// tests is NaN and is left out of every spread.

// A point of the ROC at the factor k on both stored levels: a test is accepted when its
// score <= k.
struct CurvePoint {
    double k;
    double far;
    double frr;
};

// Mean, sample standard deviation (0 for one value), minimum and maximum over subjects.
struct Spread {
    double mean;
    double sd;
    double min;
    double max;
};

struct SubjectMeasures {
    std::string name;
    Levels enrolled;  // the last enrolment's
    std::size_t enrolments;
    double frr;
    double far;
    double looseFrr;
    double looseFar;
    double eer;
    double eerK;
    std::optional<Suggestion> suggestion;
    double suggestedFrr;
    double suggestedFar;
};

struct Summary {
    std::size_t subjects;
    VerdictCounts genuine;
    VerdictCounts impostor;
    VerdictCounts genuineAsTyped;  // no tests where the entries carry no levels
    // At the enrolled levels: FRR counts genuine tests not within, FAR impostor tests
    // within; the loose policy accepts all but "outwith all".
    double frr;
    double far;
    double looseFrr;
    double looseFar;
    // Over the factor k on both levels: the equal-error rate and the k where it is read.
    double eer;
    double eerK;
    Spread frrSpread;
    Spread farSpread;
    Spread looseFrrSpread;
    Spread looseFarSpread;
    Spread eerSpread;
    std::vector<CurvePoint> curve;  // the pooled ROC, from k = minus infinity
    std::vector<SubjectMeasures> perSubject;
    std::vector<std::string> skipped;
};

double rate(std::size_t count, std::size_t tests);
Spread spreadOf(const std::vector<double>& values);
Summary summarise(const Evaluation& evaluation);
