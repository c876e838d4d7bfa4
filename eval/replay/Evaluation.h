#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "DataSet.h"
#include "Protocol.h"
#include "Replay.h"
#include "Suggestion.h"
#include "Verdict.h"

struct VerdictCounts {
    std::size_t tests = 0;
    std::size_t within = 0;
    std::size_t outwithOne = 0;
    std::size_t outwithAll = 0;

    void add(Verdict verdict);
    void add(const VerdictCounts& other);
};

// Everything measured for one enrolled subject.
struct SubjectOutcome {
    std::string name;
    Levels enrolled;
    VerdictCounts genuine;
    VerdictCounts impostor;
    // For each curve factor, how many tests it accepts.
    std::vector<std::size_t> genuineAccepted;
    std::vector<std::size_t> impostorAccepted;
    std::optional<Suggestion> suggestion;
    // At the suggested levels.
    std::size_t suggestedGenuineAccepted = 0;
    std::size_t suggestedImpostorAccepted = 0;
};

struct Evaluation {
    std::vector<SubjectOutcome> subjects;  // in the data set's order
    std::vector<std::string> skipped;
};

// Called after each subject, from whichever thread finished it, one call at a time.
using Progress = std::function<void(std::size_t done, std::size_t total)>;

// Replays every test of every planned subject, spreading the subjects over `threads`
// threads; the result does not depend on their number.
Evaluation evaluate(const DataSet& data, const Plan& plan, const Protocol& protocol,
                    unsigned threads, const Progress& progress = {});
