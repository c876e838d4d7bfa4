// The run on score files: read every file, measure each system, compare them, then write the
// outputs whole or not at all.

#include "ScoreFilesRun.h"

#include <unistd.h>

#include <QString>
#include <QStringList>
#include <cerrno>
#include <cstring>

#include "DetectorComparisons.h"
#include "DetectorMeasures.h"
#include "DetectorOutputs.h"
#include "ExitStatus.h"
#include "PlotOutput.h"
#include "PosixFiles.h"
#include "ScoreRuns.h"
#include "ScoresReport.h"

RunEnd evaluateScoreFiles(const EvalOptions& options, DrawPlot drawPlot,
                          std::unique_ptr<QCoreApplication>& application) {
    std::vector<ScoreFile> files(options.files.size());
    ScoresContext context{
        {}, 0, {options.bootstrap, options.seed, options.threads}, TALLOWEN_VERSION};
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (const auto error = readScoreFile(options.files[i], options.higherIsGenuine, files[i])) {
            return {kBadInput, error->message()};
        }
        context.sources.push_back({options.files[i], files[i].format, files[i].negated});
    }
    const ScoreRuns runs = scoreRunsOf(files, options.files);
    if (!runs.fault.empty()) {
        return {kBadInput, runs.fault};
    }
    context.subjects = runs.subjects.size();
    std::vector<DetectorFigures> systems;
    for (const DetectorRun& run : runs.runs) {
        systems.push_back(detectorFigures(run, context.bootstrap));
    }
    const std::vector<Comparison> comparisons = compareDetectors(systems, context.bootstrap);

    StagedFiles outputs;
    std::string failure;
    if (!options.jsonFile.empty()) {
        failure = outputs.stage(options.jsonFile, scoresJson(systems, comparisons, context));
    }
    if (failure.empty() && !options.plotFile.empty()) {
        PlotContent content;
        addDetectorCurves(content, runs.runs);
        QStringList names;
        for (const std::string& file : options.files) {
            names << QString::fromStdString(file).section('/', -1);
        }
        failure = stagePlot(outputs, options, names.join(", ").toStdString(), content, nullptr,
                            drawPlot, application);
    }
    if (failure.empty()) {
        failure = outputs.commit();
    }
    if (!failure.empty()) {
        return {kWriteFailed, failure};
    }
    // An output on the standard output takes the table's place there.
    if (options.jsonFile != "-" && options.plotFile != "-") {
        const std::string table = scoresTable(systems, comparisons, context);
        if (!writeAll(STDOUT_FILENO, table.data(), table.size())) {
            return {kWriteFailed,
                    std::string("standard output: cannot write: ") + std::strerror(errno)};
        }
    }
    return {0, {}};
}
