#pragma once

#include <cstddef>
#include <vector>

#include "Evaluation.h"
#include "Measures.h"

// The enrolment sweep's measures: how each consecutive pair of entries does as an enrolment,
// and how that changes with the pair's place in the subject's entries (the learning curve).

// One enrolment's own rates: the FRR and FAR at its stored levels and its EER, from its own
// tests only. NaN where a list of tests is empty.
struct PairRates {
    double frr;
    double far;
    double eer;
};

// The rates of each enrolment of one subject, in its order, from its counts (byEnrolment).
std::vector<PairRates> pairRatesOf(const SubjectOutcome& outcome);

// At one position (the pair's first entry, 1-based): the mean FRR and FAR over the subjects
// that have a pair there.
struct LearningPoint {
    std::size_t position;
    std::size_t subjects;
    double frr;
    double far;
};

struct SweepSummary {
    std::size_t pairs;
    // Mean and sd over every pair of every subject (sample sd; NaN rates left out).
    Spread frr;
    Spread far;
    Spread eer;
    std::vector<LearningPoint> curve;
};

// The mean and sd over all pairs, and the learning curve: pair n of every subject is the n-th
// point.
SweepSummary sweepSummaryOf(const std::vector<std::vector<PairRates>>& bySubject);
