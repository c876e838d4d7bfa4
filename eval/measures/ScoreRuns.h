#pragma once

// The systems of score files as detectors' runs, so that every detector's measure and the
// comparisons take them as they take a replay's.

#include <string>
#include <vector>

#include "DetectorEvaluation.h"
#include "ScoreFiles.h"

struct ScoreRuns {
    std::vector<std::string> subjects;  // the first file's, in its order
    // A run a system, file by file, each subject's scores sorted (no byTest). A system is
    // named by its column in a tallowen-eval scores file and by its file in the others, and
    // the column's name is prefixed by "FILE:" where there is more than one file.
    std::vector<DetectorRun> runs;
    // Why the files cannot be compared: a file's subjects are not the first's.
    std::string fault;
};

// `names` are the files' names, as the command line gives them, one for each of `files`.
ScoreRuns scoreRunsOf(const std::vector<ScoreFile>& files, const std::vector<std::string>& names);
