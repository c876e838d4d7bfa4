// The table and JSON of a run on score files.

#include "ScoresReport.h"

#include "ComparisonReport.h"
#include "DetectorReport.h"
#include "JsonValues.h"
#include "ReportWriters.h"

std::string scoresTable(const std::vector<DetectorFigures>& systems,
                        const std::vector<Comparison>& comparisons, const ScoresContext& context) {
    std::string text;
    for (const ScoreSource& source : context.sources) {
        text += "Scores: " + source.file + " (" + scoreFormatName(source.format);
        text += source.negated ? ", higher is genuine: read negated)\n" : ", lower is genuine)\n";
    }
    text += "Subjects: " + std::to_string(context.subjects) + ", systems " +
            std::to_string(systems.size()) + "\n\n";
    return text + detectorFiguresTable(systems, context.bootstrap) +
           comparisonsTable(systems, comparisons);
}

std::string scoresJson(const std::vector<DetectorFigures>& systems,
                       const std::vector<Comparison>& comparisons, const ScoresContext& context) {
    Json files = Json::array();
    Json sources = Json::array();
    for (const ScoreSource& source : context.sources) {
        files.push_back(source.file);
        sources.push_back({{"file", source.file},
                           {"format", scoreFormatName(source.format)},
                           {"higher_is_genuine", source.negated}});
    }
    Json json = {{"tool", "tallowen-eval"},
                 {"version", context.version},
                 {"schema", kJsonSchema},
                 {"files", std::move(files)},
                 {"score_files", std::move(sources)},
                 {"subjects", context.subjects},
                 {"bootstrap",
                  {{"resamples", context.bootstrap.resamples},
                   {"seed", context.bootstrap.seed},
                   {"level", context.bootstrap.level}}},
                 {"detectors", detectorListJson(systems, context.bootstrap.resamples > 0)}};
    json.update(comparisonsJson(systems, comparisons));
    return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}
