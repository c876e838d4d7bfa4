#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "Bootstrap.h"
#include "Evaluation.h"
#include "OperatingPoints.h"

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

// The operating points of the strict policy's scores and of the loose policy's (the smaller of
// the two level ratios, so accepted unless "Outwith all parameters").
struct PolicyPoints {
    OperatingPoints strict;
    OperatingPoints loose;
};

// The operating points in the order reported, each with its name in the JSON.
struct OperatingPointField {
    const char* key;
    double OperatingPoints::*field;
};
inline constexpr std::size_t kOperatingPointCount = 9;
const std::array<OperatingPointField, kOperatingPointCount>& operatingPointFields();
// The spread over subjects of each operating point, in the order of operatingPointFields().
using PointSpreads = std::array<Spread, kOperatingPointCount>;

// The 95 % Wilson intervals of the pooled rates at the stored levels; they assume
// independent tests.
struct WilsonIntervals {
    Interval frr;
    Interval far;
    Interval looseFrr;
    Interval looseFar;
};

// The subjects bootstrap as it was asked for, and its intervals.
struct BootstrapResult {
    BootstrapOptions options;
    BootstrapIntervals intervals;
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
    VerdictCounts genuine;
    VerdictCounts impostor;
    PolicyPoints points;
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
    // Pooled, and spread over subjects.
    PolicyPoints points;
    PointSpreads strictPointSpreads;
    PointSpreads loosePointSpreads;
    std::vector<CurvePoint> looseCurve;  // the loose scores' pooled ROC
    WilsonIntervals wilson;
    std::optional<BootstrapResult> bootstrap;  // where it was asked for
};

double rate(std::size_t count, std::size_t tests);
Spread spreadOf(const std::vector<double>& values);
// With `bootstrap`, also the subjects bootstrap's intervals (subjectsBootstrap) over each
// subject's strict and loose scores.
Summary summarise(const Evaluation& evaluation,
                  const std::optional<BootstrapOptions>& bootstrap = std::nullopt);
