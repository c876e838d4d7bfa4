#pragma once

#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Bootstrap.h"
#include "DetectorEvaluation.h"
#include "PlotRequest.h"
#include "Protocol.h"

// The command line of tallowen-eval.
struct EvalOptions {
    std::vector<std::string> files;
    Protocol protocol;
    unsigned threads = 1;
    std::string jsonFile;
    std::string curveFile;
    std::string plotFile;
    // The detectors scored beside the keypad's rule, on which features and training.
    DetectorOptions detectors;
    // The uncertainty, the scores file and the plot's axes.
    std::size_t bootstrap = kDefaultResamples;  // resamples; 0 for none
    std::uint64_t seed = 1;
    std::string scoresFile;
    PlotAxes plotAxes = PlotAxes::det;
    // The files hold scores of other systems, or of an earlier run, not recorded entries; a
    // plain subject,class,score file's higher scores are genuine.
    bool fromScores = false;
    bool higherIsGenuine = false;
    // The most memory the run may take, in bytes, in place of the memory available.
    std::optional<std::uint64_t> maxMemory;
};

// The options, or why the command line is wrong. --help and --version print and end the
// program here, as Qt programs do.
struct ParsedOptions {
    std::optional<EvalOptions> options;
    std::string error;
};

ParsedOptions parseOptions(const QStringList& arguments);
