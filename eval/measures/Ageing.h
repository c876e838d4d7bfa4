#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "DataSet.h"
#include "Evaluation.h"
#include "Protocol.h"

// How the FRR at the stored levels grows as the profile ages, session by session.

// A genuine test: its session minus its enrolment's (the verify entry's), and whether the
// stored levels refused it.
struct DistancedTest {
    std::int64_t distance;
    bool refused;
};

struct AgeingRow {
    std::int64_t distance;
    std::size_t tests;
    std::size_t refused;
    double frr;
};

// The FRR by session distance: for each distance that has tests, the genuine tests refused
// (not "Within") over the genuine tests at that distance; in rising distance.
std::vector<AgeingRow> frrBySessionDistance(const std::vector<DistancedTest>& tests);

// Every genuine test of the evaluation with its session distance.
std::vector<DistancedTest> distancedTestsOf(const DataSet& data, const Plan& plan,
                                            const Evaluation& evaluation);
