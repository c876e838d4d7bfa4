#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "DataSet.h"
#include "Evaluation.h"
#include "Protocol.h"
#include "Replay.h"

// How well the subjects enrolled: who could not, whose stored levels say little, and whose the
// keypad's sliders cannot show or set.

struct SkippedSubject {
    std::string name;
    std::string reason;  // one of Protocol.h's k... reasons
};

// One enrolment of a subject, by its entries (0-based, in the subject's order).
struct EnrolmentNote {
    std::string name;
    std::size_t set;
    std::size_t verify;
    Levels levels;
};

struct EnrolmentQuality {
    // Failures to enrol, and subjects left out for lack of test data (Protocol.h).
    std::vector<SkippedSubject> notEnrolled;
    std::vector<SkippedSubject> excluded;
    // The subjects that were not excluded.
    std::size_t attempts;
    std::vector<EnrolmentNote> degenerate;
    std::vector<EnrolmentNote> beyondSliders;
    double failureToEnrolRate;
};

// Degenerate: a stored level of 0, or both levels 1 or less; typically two identical entries,
// after which almost any other entry is refused.
bool isDegenerate(Levels stored);
// Beyond the sliders: S > 100 or N > 50, levels that the keypad can neither show nor set.
bool isBeyondSliders(Levels stored);
// The failure-to-enrol rate: the subjects not enrolled over the enrolment attempts, which are
// the data set's subjects less those excluded for lack of test data; NaN for no attempt.
double failureToEnrolRate(std::size_t notEnrolled, std::size_t attempts);

// Every skipped subject with its reason, and every enrolment of the evaluation that is
// degenerate or beyond the sliders, in the data set's order and then the order typed.
EnrolmentQuality enrolmentQualityOf(const DataSet& data, const Plan& plan,
                                    const Evaluation& evaluation);
