// tallowen-eval: replays recorded entries through the keypad's engine and verdict, and
// reports the error rates, the trade-off curve and the equal-error rate.

#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <new>
#include <numeric>
#include <string_view>
#include <system_error>

#include "AvailableMemory.h"
#include "ComparisonReport.h"
#include "CsvReader.h"
#include "DetectorOutputs.h"
#include "DetectorRegistry.h"
#include "DetectorReport.h"
#include "DistinctFiles.h"
#include "EvalOptions.h"
#include "Evaluation.h"
#include "ExitStatus.h"
#include "Measures.h"
#include "MemoryRefusal.h"
#include "PeakMemory.h"
#include "PlotModuleLoader.h"
#include "PlotOutput.h"
#include "PosixFiles.h"
#include "ProtocolReport.h"
#include "ProtocolSections.h"
#include "ReportWriters.h"
#include "ScoreFilesRun.h"
#include "ScoresCsv.h"
#include "SequentialReport.h"
#include "StagedFiles.h"
#include "VerifierEntries.h"

namespace {

constexpr std::size_t kMostWarnings = 10;

int complain(const std::string& message, int status) {
    std::cerr << "tallowen-eval: " << message << "\n";
    return status;
}

std::optional<std::string> readAll(const std::vector<std::string>& files, DataSet& data,
                                   const ReadOptions& readOptions) {
    for (const std::string& file : files) {
        if (const auto error = readEntryFile(file, data, readOptions)) {
            return error->message();
        }
    }
    return std::nullopt;
}

// The outputs that the command line names, with their options.
std::vector<NamedOutput> namedOutputs(const EvalOptions& options) {
    std::vector<NamedOutput> outputs;
    for (const auto& [option, path] :
         {std::pair{"--json", &options.jsonFile}, std::pair{"--curve", &options.curveFile},
          std::pair{"--plot", &options.plotFile}, std::pair{"--scores", &options.scoresFile}}) {
        if (!path->empty()) {
            outputs.push_back({option, *path});
        }
    }
    return outputs;
}

bool tableOnStandardOutput(const std::vector<NamedOutput>& outputs) {
    return std::none_of(outputs.begin(), outputs.end(),
                        [](const NamedOutput& output) { return output.path == "-"; });
}

// Every target is checked before the long work, and again as it is staged.
std::optional<std::string> outputFault(const EvalOptions& options) {
    const std::vector<NamedOutput> outputs = namedOutputs(options);
    std::vector<NamedOutput> written = outputs;
    if (tableOnStandardOutput(outputs)) {
        written.push_back({"the table", "-"});
    }
    if (auto fault = sameFileFault(options.files, written)) {
        return fault;
    }
    for (const NamedOutput& output : outputs) {
        if (std::string fault = StagedFiles::check(output.path); !fault.empty()) {
            return fault;
        }
    }
    return std::nullopt;
}

// A bar on the terminal, redrawn in place; nothing when stderr is a file or a pipe.
void drawProgress(std::size_t done, std::size_t total) {
    constexpr std::size_t kWidth = 40;
    const std::size_t filled = done * kWidth / total;
    std::fprintf(stderr, "\r[%s%s] %zu/%zu subjects", std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, '.').c_str(), done, total);
    if (done == total) {
        std::fputs("\r\033[K", stderr);
    }
    std::fflush(stderr);
}

// The subjects bootstrap as the command line asks for it, on the evaluation's threads.
std::optional<BootstrapOptions> bootstrapOptions(const EvalOptions& options) {
    if (options.bootstrap == 0) {
        return std::nullopt;
    }
    return BootstrapOptions{options.bootstrap, options.seed, options.threads};
}

// A run whose estimated peak is beyond the memory it may take is refused before any work.
std::optional<std::string> memoryRefusalOf(const DataSet& data, const Plan& plan,
                                           const EvalOptions& options) {
    const PeakMemoryJob job{trainedDetectorCount(options.detectors.names), options.bootstrap > 0,
                            !options.scoresFile.empty(), options.threads};
    const PlannedTests tests = plannedTests(plan);
    return memoryRefusal(estimatedPeakBytes(data, plan, options.protocol, job),
                         tests.genuine + tests.impostor, availableMemory(options.threads), options);
}

std::string plotTitle(const EvalOptions& options) {
    QStringList names;
    for (const std::string& file : options.files) {
        names << QFileInfo(QString::fromStdString(file)).fileName();
    }
    return names.join(", ").toStdString() + ": protocol " + protocolName(options.protocol.name) +
           ", tick " + numberText(tickMilliseconds(options.protocol.tickPs)) + " ms";
}

// The verifier replayed at its threshold, and at each of --thresholds for the curve.
SequentialReport sequentialReportOf(const DataSet& data, const Plan& plan,
                                    const EvalOptions& options, const Summary& classic,
                                    std::vector<SequentialSubject>& replayed) {
    const std::vector<std::vector<EntryTimes>> entries = verifierEntriesOf(data);
    const SequentialOptions& sequential = options.sequential;
    replayed = replaySequential(entries, plan, sequential.verifier, sequential.checkpoint,
                                options.threads);
    SequentialReport report{sequential.verifier,
                            sequential.checkpoint,
                            sequentialFigures(replayed, bootstrapOptions(options)),
                            classicRatesOf(classic),
                            {},
                            std::nullopt};
    for (const double threshold : sequential.thresholds) {
        VerifierSettings settings = sequential.verifier;
        settings.threshold = threshold;
        const SequentialFigures figures = sequentialFigures(
            replaySequential(entries, plan, settings, sequential.checkpoint, options.threads),
            std::nullopt);
        report.curve.push_back(
            {threshold, figures.frr.perSubject.mean, figures.far.perSubject.mean});
    }
    report.eer = curveEqualError(report.curve);
    return report;
}

// How many of the entries that the verifier replays have no holds: in the keypad's layout,
// those recorded without them (the benchmark layout has them all).
std::size_t entriesScoredWithoutHolds(const DataSet& data) {
    if (!data.featureNames.empty()) {
        return 0;
    }
    std::size_t without = 0;
    for (const Subject& subject : data.subjects) {
        without += static_cast<std::size_t>(
            std::count_if(subject.entries.begin(), subject.entries.end(),
                          [](const RecordedEntry& entry) { return !entry.holdPs; }));
    }
    return without;
}

int evaluateCommandLine(int argc, char** argv) {
    // Only a plot needs Qt's graphical libraries: its module loads them, with an application
    // of its own, once this one is gone.
    auto application = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName("tallowen-eval");
    QCoreApplication::setApplicationVersion(TALLOWEN_VERSION);

    const ParsedOptions parsed = parseOptions(QCoreApplication::arguments());
    if (!parsed.options) {
        return complain(parsed.error + " (see tallowen-eval --help)", kBadInput);
    }
    const EvalOptions& options = *parsed.options;

    if (const auto fault = outputFault(options)) {
        return complain(*fault, kBadInput);
    }
    // A plot's module is loaded before the long work, so that a broken installation is told
    // at once.
    DrawPlot drawPlot = nullptr;
    if (!options.plotFile.empty()) {
        const auto module = loadPlotModule();
        if (const auto* fault = std::get_if<std::string>(&module)) {
            return complain(*fault, kWriteFailed);
        }
        drawPlot = std::get<DrawPlot>(module);
    }
    if (options.fromScores) {
        const RunEnd end = evaluateScoreFiles(options, drawPlot, application);
        return end.message.empty() ? end.status : complain(end.message, end.status);
    }
    DataSet data;
    // The benchmark layout's every time only where the detectors or the verifier ask for them.
    const bool sequential = options.protocol.name == ProtocolName::sequential;
    const bool allFeatures = options.detectors.features == FeatureSet::all;
    const ReadOptions readOptions{allFeatures || sequential, sequential && !allFeatures};
    if (const auto error = readAll(options.files, data, readOptions)) {
        return complain(*error, kBadInput);
    }
    if (data.entriesWithoutHolds > 0) {
        complain("warning: " + std::to_string(data.entriesWithoutHolds) +
                     (data.entriesWithoutHolds == 1 ? " entry has" : " entries have") +
                     " no holds: the keypad's rule replays " +
                     (data.entriesWithoutHolds == 1 ? "it" : "them") +
                     ", the detectors of --features all leave " +
                     (data.entriesWithoutHolds == 1 ? "it" : "them") + " out",
                 0);
    }
    const Plan plan = planSubjects(data, options.protocol);
    if (!plan.refusal.empty()) {
        return complain(plan.refusal, kBadInput);
    }
    // The first few say what is wrong; a hundred thousand would bury every other message.
    for (std::size_t w = 0; w < std::min(plan.warnings.size(), kMostWarnings); ++w) {
        complain("warning: " + plan.warnings[w], 0);
    }
    if (plan.warnings.size() > kMostWarnings) {
        complain("warning: " + std::to_string(plan.warnings.size() - kMostWarnings) +
                     " more warnings like these",
                 0);
    }
    // One subject is enough for its own slider levels; its FAR stays unknown.
    if (plan.kept.empty()) {
        return complain("no subject left to evaluate (see the warnings above)", kBadInput);
    }

    if (const auto fault = trainingFault(data, plan, options.detectors)) {
        return complain(*fault, kBadInput);
    }
    if (const auto refusal = memoryRefusalOf(data, plan, options)) {
        return complain(*refusal, kBadInput);
    }

    const Progress progress = ::isatty(STDERR_FILENO) ? Progress(drawProgress) : Progress();
    const Evaluation evaluation = evaluate(data, plan, options.protocol, options.threads, progress);
    const Summary summary = summarise(evaluation, bootstrapOptions(options));
    ReportContext context{options.files, options.protocol.tickPs, options.protocol.suggestFrr,
                          TALLOWEN_VERSION};
    context.asTypedLeftOut = asTypedLeftOut(options.protocol);
    const ProtocolSections sections = protocolSectionsOf(data, plan, options.protocol, evaluation);
    context.protocolHeading = sections.heading;
    context.protocolTable = sections.table;
    context.protocolJson = sections.protocol;
    context.protocolSections = sections.json;

    // The detectors on the very tests of the replay, resampled as the keypad's figures are;
    // the keypad's rule among them is the summary's own.
    const DetectorContext detectorContext{
        options.detectors.features, options.detectors.train,
        bootstrapOptions(options).value_or(BootstrapOptions{0, options.seed, options.threads})};
    std::vector<DetectorRun> detectorRuns;
    try {
        detectorRuns =
            evaluateDetectors(data, plan, evaluation, options.detectors, options.threads);
    } catch (const std::invalid_argument& error) {
        return complain(error.what(), kBadInput);
    }
    std::vector<DetectorFigures> detectors;  // in the list's order
    auto run = detectorRuns.begin();
    for (const std::string& name : options.detectors.names) {
        detectors.push_back(name == kKeypadDetector
                                ? keypadFigures(summary)
                                : detectorFigures(*run++, detectorContext.bootstrap));
    }
    // Their keys follow the protocol's at the end of the JSON.
    context.protocolSections.update(detectorsJson(detectors, detectorContext));
    const std::vector<Comparison> comparisons =
        compareDetectors(detectors, detectorContext.bootstrap);
    context.protocolSections.update(comparisonsJson(detectors, comparisons));
    std::vector<SequentialSubject> replayed;
    std::string sequentialText;
    if (sequential) {
        if (const std::size_t without = entriesScoredWithoutHolds(data); without > 0) {
            complain("warning: " + std::to_string(without) +
                         " entries have no holds: the verifier scores them on their "
                         "press-to-press times alone",
                     0);
        }
        const SequentialReport report = sequentialReportOf(data, plan, options, summary, replayed);
        if (!report.curve.empty() && !report.eer) {
            complain("warning: --thresholds do not straddle FRR = FAR: the curve has no EER", 0);
        }
        context.protocolSections["sequential"] = sequentialJson(report);
        sequentialText = sequentialTable(report);
    }

    StagedFiles outputs;
    std::string failure;
    if (!options.jsonFile.empty()) {
        failure = outputs.stage(options.jsonFile, jsonText(summary, context));
    }
    if (failure.empty() && !options.curveFile.empty()) {
        failure = outputs.stage(options.curveFile, curveCsv(summary));
    }
    if (failure.empty() && !options.scoresFile.empty()) {
        failure = outputs.stage(options.scoresFile, [&](const auto& put) {
            if (sequential) {
                writeSequentialScoresCsv(data, plan, replayed, put);
            } else {
                writeEvaluationScores(data, plan, options.protocol, evaluation,
                                      detectorScoreColumns(detectorRuns), put);
            }
        });
    }
    if (failure.empty() && !options.plotFile.empty()) {
        PlotContent content = plotContentOf(summary);
        addDetectorCurves(content, detectorRuns);
        failure = stagePlot(outputs, options, plotTitle(options), content,
                            sections.sweep ? &*sections.sweep : nullptr, drawPlot, application);
    }
    if (failure.empty()) {
        failure = outputs.commit();
    }
    if (!failure.empty()) {
        return complain(failure, kWriteFailed);
    }
    // An output on the standard output takes the table's place there.
    if (tableOnStandardOutput(namedOutputs(options))) {
        const std::string table = tableText(summary, context) +
                                  detectorsTable(detectors, detectorContext) +
                                  comparisonsTable(detectors, comparisons) + sequentialText;
        if (!writeAll(STDOUT_FILENO, table.data(), table.size())) {
            return complain(std::string("standard output: cannot write: ") + std::strerror(errno),
                            kWriteFailed);
        }
    }
    return 0;
}

// Said with no allocation of its own, since memory has run out.
int ranOut(const char* message) {
    const std::string_view text(message);
    writeAll(STDERR_FILENO, text.data(), text.size());
    return kBadInput;
}

}  // namespace

// Memory or threads that run out anywhere end the run here, once every staged output has
// been removed on the way: a job too large for this machine is the input's fault, as the
// refusal before the work says.
int main(int argc, char** argv) {
    try {
        return evaluateCommandLine(argc, argv);
    } catch (const std::bad_alloc&) {
        return ranOut(
            "tallowen-eval: out of memory: nothing written (fewer tests, with --impostor-entries "
            "K, need less)\n");
    } catch (const std::system_error& error) {
        // std::thread's own error; a file system's error (filesystem_error) is none of these.
        if (error.code() != std::errc::resource_unavailable_try_again) {
            throw;
        }
        return ranOut(
            "tallowen-eval: a thread could not start: nothing written (try fewer --threads)\n");
    }
}
