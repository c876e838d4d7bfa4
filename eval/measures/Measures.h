#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "Evaluation.h"

// Error rates as fractions. A rate over no tests is NaN and is left out of every spread.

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
    Levels enrolled;
    double frr;
    double far;
    double looseFrr;
    double looseFar;
    double eer;
    std::optional<Suggestion> suggestion;
    double suggestedFrr;
    double suggestedFar;
};

struct Summary {
    std::size_t subjects;
    VerdictCounts genuine;
    VerdictCounts impostor;
    // At the enrolled levels: FRR counts genuine tests not within, FAR impostor tests
    // within; the loose policy accepts all but "outwith all".
    double frr;
    double far;
    double looseFrr;
    double looseFar;
    double eer;
    Spread frrSpread;
    Spread farSpread;
    Spread looseFrrSpread;
    Spread looseFarSpread;
    Spread eerSpread;
    std::vector<CurvePoint> curve;  // pooled over all tests
    std::vector<SubjectMeasures> perSubject;
    std::vector<std::string> skipped;
};

double rate(std::size_t count, std::size_t tests);
// Where FAR(k) - FRR(k) changes sign, the rate at which the straight line between the two
// straddling points crosses FAR = FRR; at a curve's end that never crosses, the nearer
// end's mean of the two rates.
double equalErrorRate(const std::vector<CurvePoint>& curve);
Spread spreadOf(const std::vector<double>& values);
Summary summarise(const Evaluation& evaluation);
