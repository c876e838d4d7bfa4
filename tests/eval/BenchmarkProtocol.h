#pragma once

// The CMU keystroke benchmark's protocol for the detector tests: a small reader of its layout
// that keeps every feature, each subject's training, genuine and impostor entries, and the
// benchmark's equal-error rule.

#include <filesystem>
#include <string>
#include <vector>

#include "TrainingStatistics.h"

struct BenchmarkSubject {
    std::string name;
    TrainingEntries training;  // sessions 1 to trainingSessions
    TrainingEntries genuine;   // the later sessions
    TrainingEntries impostor;  // the first impostorEntries of session 1 of every other subject
};

// Reads `subject,sessionIndex,rep,FEATURE...` rows, a subject's rows together and in order;
// fails the running test on a malformed row.
std::vector<BenchmarkSubject> benchmarkSubjects(const std::filesystem::path& file,
                                                int trainingSessions, int impostorEntries);

// The ROC from every distinct score (a test accepted when its score is at most the
// threshold, and a point where none is); the point where FRR - FAR is the smallest value
// >= 0 and its neighbour where it is the largest < 0; the EER where the segment between them
// meets FAR = FRR.
double benchmarkEqualErrorRate(std::vector<double> genuine, std::vector<double> impostor);
