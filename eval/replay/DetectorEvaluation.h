#pragma once

// The standard detectors of keystroke dynamics on the very tests that the keypad's rule is
// judged on: each subject's detectors trained on its training entries, and each of its tests
// scored by each of them, in the order of its test records.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "DataSet.h"
#include "Evaluation.h"
#include "Protocol.h"
#include "ScoreCounts.h"

// What the detectors see of an entry.
enum class FeatureSet {
    dd,   // the 7 press-to-press latencies, in seconds
    all,  // every H.*, DD.* and UD.* column of the benchmark layout, in file order, in seconds
};

// Under the benchmark protocol, whether each genuine test session has a model of its own,
// retrained on the entries before it: the labelled updates, which know every genuine entry.
enum class Retrain {
    none,     // one model, on the training sessions
    sliding,  // on the N entries just before the session, N the training entries' count
    growing,  // on every entry before the session
};

struct DetectorOptions {
    // In the order of the report; `keypad` is the keypad's rule, measured by the evaluation's
    // own summary (keypadFigures).
    std::vector<std::string> names = {"keypad"};
    FeatureSet features = FeatureSet::dd;
    // Train on the last N training entries only; 2 is exactly the keypad's enrolment pair.
    std::optional<std::size_t> train;
    // Where the random parts of a detector start (--seed): subject s's enrolment e draws from
    // splitmix64 started at streamSeed(streamSeed(seed, s), e), s counted in the data set.
    std::uint64_t seed = 1;
    Retrain retrain = Retrain::none;
};

// The training entries of one enrolment (0-based, in the subject's order): the plan's, or
// with `train` its last N, or for N = 2 the set and verify entries themselves.
std::vector<std::size_t> trainingEntriesOf(const EnrolmentPlan& enrolment,
                                           const DetectorOptions& options);

// Why the detectors cannot be trained as asked (--train beyond a subject's training
// entries), naming the first such subject; nothing when they can.
std::optional<std::string> trainingFault(const DataSet& data, const Plan& plan,
                                         const DetectorOptions& options);

// One detector's scores of one subject's tests: in the order of its test records, and each
// class counted, as the measures take them. With retraining, each impostor record is scored
// by every session's model, so that `impostor` holds one score for each, and `byTest` is
// empty.
struct DetectorScores {
    std::vector<double> byTest;
    ScoreCounts genuine;
    ScoreCounts impostor;
};

struct DetectorRun {
    std::string name;
    std::vector<DetectorScores> subjects;  // in the order of Evaluation::subjects
};

// Every named detector but the keypad's rule, in the list's order, on every planned subject's
// tests of the replay `keypad`, the subjects spread over `threads` threads; the result does
// not depend on their number. Throws std::invalid_argument where a detector cannot train (see
// trainDetector) or the features are not in the data set.
std::vector<DetectorRun> evaluateDetectors(const DataSet& data, const Plan& plan,
                                           const Evaluation& keypad, const DetectorOptions& options,
                                           unsigned threads);
