#pragma once

// The report of scores read from files: each system's figures as the detectors' section of a
// replay gives them, and the comparisons between the systems.

#include <string>
#include <vector>

#include "DetectorComparisons.h"
#include "ScoreFiles.h"

struct ScoreSource {
    std::string file;
    ScoreFormat format;
    bool negated;  // higher was genuine, read negated
};

struct ScoresContext {
    std::vector<ScoreSource> sources;
    std::size_t subjects;
    BootstrapOptions bootstrap;
    std::string version;
};

// A line a file (its format and direction), the subjects, then detectorFiguresTable and
// comparisonsTable over the systems.
std::string scoresTable(const std::vector<DetectorFigures>& systems,
                        const std::vector<Comparison>& comparisons, const ScoresContext& context);

// {"tool", "version", "schema", "files", "score_files": [{"file", "format",
// "higher_is_genuine"}], "subjects", "bootstrap": {"resamples", "seed", "level"}, then the
// replay's "detectors" list and comparisons' keys.
std::string scoresJson(const std::vector<DetectorFigures>& systems,
                       const std::vector<Comparison>& comparisons, const ScoresContext& context);
