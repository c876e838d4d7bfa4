// Score files' systems, aligned on the first file's subjects, as runs of detectors.

#include "ScoreRuns.h"

#include <algorithm>
#include <unordered_map>

namespace {

std::string systemName(const ScoreFile& file, std::size_t system, const std::string& fileName,
                       bool several) {
    const std::string& column = file.systems[system];
    if (column.empty()) {
        return fileName;
    }
    return several ? fileName + ":" + column : column;
}

}  // namespace

ScoreRuns scoreRunsOf(const std::vector<ScoreFile>& files, const std::vector<std::string>& names) {
    ScoreRuns result;
    if (files.empty()) {
        return result;
    }
    result.subjects = files.front().subjects;
    std::unordered_map<std::string, std::size_t> position;
    for (std::size_t i = 0; i < result.subjects.size(); ++i) {
        position.emplace(result.subjects[i], i);
    }
    for (std::size_t f = 0; f < files.size(); ++f) {
        const ScoreFile& file = files[f];
        // Paired measures need the same subjects in every file.
        const auto stranger = std::ranges::find_if(
            file.subjects, [&](const std::string& s) { return !position.contains(s); });
        if (stranger != file.subjects.end() || file.subjects.size() != result.subjects.size()) {
            const std::string missing =
                stranger != file.subjects.end()
                    ? "has subject '" + *stranger + "', which " + names.front() + " has not"
                    : "lacks subjects that " + names.front() + " has";
            result.fault = names[f] + ": " + missing + "; every file must score the same subjects";
            return result;
        }
        for (std::size_t system = 0; system < file.systems.size(); ++system) {
            DetectorRun run{systemName(file, system, names[f], files.size() > 1),
                            std::vector<DetectorScores>(result.subjects.size())};
            for (std::size_t s = 0; s < file.subjects.size(); ++s) {
                const ClassScores& scores = file.scores[system][s];
                DetectorScores& subject = run.subjects[position.at(file.subjects[s])];
                std::vector<double> genuine = scores.genuine;
                std::vector<double> impostor = scores.impostor;
                subject.genuine = countScores(genuine);
                subject.impostor = countScores(impostor);
            }
            result.runs.push_back(std::move(run));
        }
    }
    return result;
}
