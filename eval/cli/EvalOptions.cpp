#include "EvalOptions.h"

#include <QCommandLineParser>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "DetectorRegistry.h"
#include "ExactDecimal.h"
#include "MemorySize.h"

namespace {

// Ticks between 10 microseconds and 1000 seconds: finer ones would make a pause of an hour
// overflow the keypad's 32-bit tick count.
constexpr std::int64_t kMinTickPs = 10'000'000;
constexpr std::int64_t kMaxTickPs = 1'000'000'000'000'000;

constexpr qulonglong kMaxCount = 1'000'000'000;
// Each resample keeps its six figures until the percentiles are read.
constexpr qulonglong kMaxResamples = 10'000'000;

std::optional<std::size_t> positiveCount(const QString& text) {
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok);
    if (!ok || value == 0 || value > kMaxCount) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(value);
}

// --protocol and the options that shape it; an error's text, empty when they are right.
std::string readProtocolOptions(const QCommandLineParser& parser, const QCommandLineOption& name,
                                const QCommandLineOption& trainSessions,
                                const QCommandLineOption& enrolSweep,
                                const QCommandLineOption& window, Protocol& protocol) {
    const QString value = parser.value(name);
    if (parser.isSet(name)) {
        if (value != "all" && value != "after" && value != "benchmark" && value != "sequential") {
            return "--protocol needs all, after, benchmark or sequential, not '" +
                   value.toStdString() + "'";
        }
        protocol.name = value == "all"         ? ProtocolName::all
                        : value == "after"     ? ProtocolName::after
                        : value == "benchmark" ? ProtocolName::benchmark
                                               : ProtocolName::sequential;
    }
    for (const auto& [option, count] : {std::pair{&trainSessions, &protocol.trainSessions},
                                        std::pair{&window, &protocol.window}}) {
        if (parser.isSet(*option)) {
            const std::optional<std::size_t> read = positiveCount(parser.value(*option));
            if (!read) {
                return "--" + option->names().constFirst().toStdString() +
                       " needs a whole number from 1 to " + std::to_string(kMaxCount) + ", not '" +
                       parser.value(*option).toStdString() + "'";
            }
            *count = *read;
        }
    }
    if (parser.isSet(trainSessions) && protocol.name != ProtocolName::benchmark) {
        return "--train-sessions needs --protocol benchmark";
    }
    if (parser.isSet(window) && !parser.isSet(enrolSweep)) {
        return "--window needs --enrol-sweep";
    }
    if (parser.isSet(enrolSweep)) {
        // Each pair is tested by the entries after it, as under `after`.
        if (parser.isSet(name) && protocol.name != ProtocolName::after) {
            return "--enrol-sweep tests each pair by the entries after it: it goes with "
                   "--protocol after, not '" +
                   value.toStdString() + "'";
        }
        if (protocol.enrol) {
            return "--enrol-sweep enrols every pair in turn: it cannot go with --enrol";
        }
        protocol.name = ProtocolName::after;
        protocol.enrolSweep = true;
    }
    return {};
}

}  // namespace

ParsedOptions parseOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Replays recorded 8-key entries through the keypad's rhythm check and reports how often "
        "it turns its owner away (FRR) and accepts someone else who knows the PIN (FAR).");
    // --help of its own: Qt's adds --help-all, which lists display options that the program
    // does not take.
    const QCommandLineOption help({"h", "help"}, "Displays help on command-line options.");
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption enrol("enrol",
                                   "Enrol each subject with its entries I and J (1-based).", "I,J");
    const QCommandLineOption impostorEntries(
        "impostor-entries", "Test each subject with only the first K entries of every other.", "K");
    const QCommandLineOption tick("tick-ms", "Replay on a clock of X ms (default 15.625).", "X");
    const QCommandLineOption suggest(
        "suggest-frr", "For each subject, slider levels that reject at most X of its entries.",
        "X");
    const QCommandLineOption threads("threads", "Spread the subjects over N threads.", "N");
    const QCommandLineOption json("json", "Write the results as JSON (- for the standard output).",
                                  "FILE");
    const QCommandLineOption curve("curve", "Write the trade-off curve as CSV (k,far,frr).",
                                   "FILE.csv");
    const QCommandLineOption plot("plot", "Draw FRR against FAR as SVG or PNG.", "FILE.svg|png");
    parser.addOptions({enrol, impostorEntries, tick, suggest, threads, json, curve, plot});
    const QCommandLineOption protocol(
        "protocol",
        "Genuine tests: all other entries (all, the default), those after the enrolment (after), "
        "the sessions after the training ones (benchmark), or those after the enrolment in the "
        "order typed, through the verifier (sequential).",
        "NAME");
    const QCommandLineOption trainSessions(
        "train-sessions", "Under --protocol benchmark, the first T sessions train (default 4).",
        "T");
    const QCommandLineOption enrolSweep(
        "enrol-sweep", "Enrol each consecutive pair of entries in turn, tested by those after it.");
    const QCommandLineOption window(
        "window", "With --enrol-sweep, test each pair with the W entries after it (default 20).",
        "W");
    parser.addOptions({protocol, trainSessions, enrolSweep, window});
    const QCommandLineOption detectors(
        "detectors", "Score the tests with these detectors too (keypad is the keypad's rule).",
        "LIST|all");
    const QCommandLineOption features(
        "features",
        "The detectors' features: the 7 press-to-press times (dd, the default) or "
        "every H., DD. and UD. column of the benchmark layout (all).",
        "dd|all");
    const QCommandLineOption train(
        "train", "Train the detectors on the last N training entries (2: the enrolment pair).",
        "N");
    parser.addOptions({detectors, features, train});
    const SequentialOptionNames sequential = addSequentialOptions(parser);
    // The uncertainty, the scores file and the plot's axes.
    const QCommandLineOption bootstrap(
        "bootstrap", "Resample the subjects B times for 95 % intervals (default 1000, 0 for none).",
        "B");
    const QCommandLineOption seed(
        "seed", "Start the bootstrap's and the detectors' random draws from S (default 1).", "S");
    const QCommandLineOption scores("scores", "Write every test's score as CSV.", "FILE.csv");
    const QCommandLineOption plotAxes("plot-axes", "Plot on det (the default) or linear axes.",
                                      "det|linear");
    const QCommandLineOption maxMemory(
        "max-memory",
        "Refuse a run whose estimated peak exceeds SIZE, such as 4G (default: the memory "
        "available).",
        "SIZE");
    parser.addOptions({bootstrap, seed, scores, plotAxes, maxMemory});
    const QCommandLineOption fromScores(
        "from-scores",
        "The files hold scores, a system a file: tallowen-eval's --scores CSV, bob's 4 "
        "columns, or subject,class,score.");
    const QCommandLineOption higherIsGenuine(
        "higher-is-genuine",
        "With --from-scores, a subject,class,score file's higher scores "
        "are genuine.");
    parser.addOptions({fromScores, higherIsGenuine});
    parser.addPositionalArgument("files", "CSV files of recorded entries.", "FILE.csv...");

    const auto fail = [](const QString& message) {
        return ParsedOptions{std::nullopt, message.toStdString()};
    };
    if (!parser.parse(arguments)) {
        return fail(parser.errorText());
    }
    if (parser.isSet(help)) {
        const QByteArray text = parser.helpText().toLocal8Bit();
        std::fwrite(text.data(), 1, static_cast<std::size_t>(text.size()), stdout);
        std::exit(std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1);
    }
    if (parser.isSet(version)) {
        parser.showVersion();
    }

    EvalOptions options;
    for (const QString& file : parser.positionalArguments()) {
        options.files.push_back(file.toStdString());
    }
    if (std::count(options.files.begin(), options.files.end(), "-") > 1) {
        return fail("'-' names the standard input twice: it can be read only once");
    }
    if (options.files.empty()) {
        return fail("no data file given");
    }
    if (parser.isSet(enrol)) {
        const QStringList parts = parser.value(enrol).split(',');
        const auto first = parts.size() == 2 ? positiveCount(parts[0]) : std::nullopt;
        const auto second = parts.size() == 2 ? positiveCount(parts[1]) : std::nullopt;
        if (!first || !second || *first == *second) {
            return fail("--enrol needs two different entry numbers I,J from 1, not '" +
                        parser.value(enrol) + "'");
        }
        options.protocol.enrol = std::array<std::size_t, 2>{*first, *second};
    }
    if (parser.isSet(impostorEntries)) {
        options.protocol.impostorEntries = positiveCount(parser.value(impostorEntries));
        if (!options.protocol.impostorEntries) {
            return fail("--impostor-entries needs a whole number from 1 to " +
                        QString::number(kMaxCount) + ", not '" + parser.value(impostorEntries) +
                        "'");
        }
    }
    if (const std::string error = readProtocolOptions(parser, protocol, trainSessions, enrolSweep,
                                                      window, options.protocol);
        !error.empty()) {
        return {std::nullopt, error};
    }
    if (parser.isSet(tick)) {
        const DecimalReading reading =
            readLatency(parser.value(tick).toStdString(), kMillisecondsToPicoseconds);
        if (!reading.ok || reading.picoseconds < kMinTickPs || reading.picoseconds > kMaxTickPs) {
            return fail("--tick-ms needs a number of milliseconds from 0.01 to 1000000, not '" +
                        parser.value(tick) + "'");
        }
        options.protocol.tickPs = reading.picoseconds;
    }
    if (parser.isSet(suggest)) {
        bool ok = false;
        const double frr = parser.value(suggest).toDouble(&ok);
        if (!ok || !(frr >= 0.0 && frr < 1.0)) {
            return fail("--suggest-frr needs a fraction from 0 to below 1, not '" +
                        parser.value(suggest) + "'");
        }
        options.protocol.suggestFrr = frr;
    }
    options.threads = std::max(1u, std::thread::hardware_concurrency());
    if (parser.isSet(threads)) {
        const auto count = positiveCount(parser.value(threads));
        if (!count || *count > 1024) {
            return fail("--threads needs a whole number from 1 to 1024, not '" +
                        parser.value(threads) + "'");
        }
        options.threads = static_cast<unsigned>(*count);
    }
    if (parser.isSet(maxMemory)) {
        options.maxMemory = memorySize(parser.value(maxMemory).toStdString());
        if (!options.maxMemory) {
            return fail("--max-memory needs a size such as 4G, 512M or 1.5T, not '" +
                        parser.value(maxMemory) + "'");
        }
    }
    if (parser.isSet(bootstrap)) {
        bool ok = false;
        const qulonglong count = parser.value(bootstrap).toULongLong(&ok);
        if (!ok || count > kMaxResamples) {
            return fail("--bootstrap needs a whole number from 0 to " +
                        QString::number(kMaxResamples) + ", not '" + parser.value(bootstrap) + "'");
        }
        options.bootstrap = static_cast<std::size_t>(count);
    }
    if (parser.isSet(seed)) {
        bool ok = false;
        options.seed = parser.value(seed).toULongLong(&ok);
        if (!ok) {
            return fail("--seed needs a whole number from 0 to 18446744073709551615, not '" +
                        parser.value(seed) + "'");
        }
        options.detectors.seed = options.seed;
    }
    if (parser.isSet(plotAxes)) {
        const QString axes = parser.value(plotAxes);
        if (axes != "det" && axes != "linear") {
            return fail("--plot-axes needs det or linear, not '" + axes + "'");
        }
        options.plotAxes = axes == "det" ? PlotAxes::det : PlotAxes::linear;
        // Not silently ignored, as a lone option would be.
        if (!parser.isSet(plot)) {
            return fail("--plot-axes needs --plot FILE");
        }
    }
    for (const auto& [option, file] :
         {std::pair{&json, &options.jsonFile}, std::pair{&curve, &options.curveFile},
          std::pair{&plot, &options.plotFile}, std::pair{&scores, &options.scoresFile}}) {
        if (parser.isSet(*option) && parser.value(*option).isEmpty()) {
            return fail("--" + option->names().constFirst() + " needs a file name, not ''");
        }
        *file = parser.value(*option).toStdString();
    }
    if (parser.isSet(detectors)) {
        try {
            options.detectors.names = parseDetectorList(parser.value(detectors).toStdString());
        } catch (const std::invalid_argument& error) {
            return fail(QString::fromStdString(error.what()));
        }
    }
    if (parser.isSet(features)) {
        const QString value = parser.value(features);
        if (value != "dd" && value != "all") {
            return fail("--features needs dd or all, not '" + value + "'");
        }
        options.detectors.features = value == "all" ? FeatureSet::all : FeatureSet::dd;
    }
    if (parser.isSet(train)) {
        // A detector's spread needs two entries at least.
        options.detectors.train = positiveCount(parser.value(train));
        if (!options.detectors.train || *options.detectors.train < 2) {
            return fail("--train needs a whole number of entries from 2 to " +
                        QString::number(kMaxCount) + ", not '" + parser.value(train) + "'");
        }
        // The keypad's rule is enrolled from its pair whatever --train says.
        if (trainedDetectorCount(options.detectors.names) == 0) {
            return fail(
                "--train sets the training entries of the detectors: it needs --detectors "
                "with one other than keypad");
        }
    }
    if (const std::string error = readSequentialOptions(parser, sequential, options.protocol,
                                                        options.sequential, options.detectors);
        !error.empty()) {
        return {std::nullopt, error};
    }
    if (options.detectors.retrain != Retrain::none && !options.scoresFile.empty()) {
        return fail(
            "--scores cannot go with --retrain: each impostor test has a score from "
            "every session's model");
    }
    // Only the detectors other than the keypad's rule read the impostor tests one by one
    // from the evaluation; the scores file replays them a subject at a time where no
    // detector keeps them, and the sweep keeps counts of each pair.
    options.protocol.impostorRecords = trainedDetectorCount(options.detectors.names) > 0;
    options.fromScores = parser.isSet(fromScores);
    options.higherIsGenuine = parser.isSet(higherIsGenuine);
    if (options.higherIsGenuine && !options.fromScores) {
        return fail("--higher-is-genuine needs --from-scores");
    }
    // Scores carry no entries to replay.
    for (const QCommandLineOption* option :
         {&enrol, &impostorEntries, &tick, &suggest, &protocol, &trainSessions, &enrolSweep,
          &window, &detectors, &features, &train, &curve, &scores}) {
        if (options.fromScores && parser.isSet(*option)) {
            return fail("--" + option->names().constFirst() +
                        " needs recorded entries: it cannot go with --from-scores");
        }
    }
    const QString plotName = parser.value(plot).toLower();
    if (parser.isSet(plot) && plotName != "-" && !plotName.endsWith(".svg") &&
        !plotName.endsWith(".png")) {
        return fail("--plot needs a file name ending in .svg or .png, or -, not '" +
                    parser.value(plot) + "'");
    }
    return {options, {}};
}
