// --checkpoint, --verifier, --verifier-threshold, --thresholds and --retrain.

#include "SequentialOptions.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// A curve of more replays than this is a typing slip, not a sweep.
constexpr double kMaxThresholds = 1000;
// Beyond these, a threshold is kept as computed.
constexpr std::size_t kMaxDecimals = 12;

std::string optionName(const QCommandLineOption& option) {
    return "--" + option.names().constFirst().toStdString();
}

// A:B:STEP into its thresholds, or an error's text.
std::string readThresholds(const std::string& text, std::vector<double>& thresholds) {
    const auto refuse = [&](const std::string& why) {
        return "--thresholds needs A:B:STEP, numbers above 0 with A <= B, not '" + text +
               "': " + why;
    };
    const std::size_t first = text.find(':');
    const std::size_t second = first == std::string::npos ? first : text.find(':', first + 1);
    if (second == std::string::npos || text.find(':', second + 1) != std::string::npos) {
        return refuse("three numbers are needed");
    }
    double values[3] = {};
    const std::string parts[3] = {text.substr(0, first), text.substr(first + 1, second - first - 1),
                                  text.substr(second + 1)};
    for (int i = 0; i < 3; ++i) {
        try {
            values[i] = parseVerifierThreshold(parts[i]);
        } catch (const std::invalid_argument& error) {
            return refuse(error.what());
        }
    }
    const auto [from, to, step] = values;
    if (from > to) {
        return refuse("A is above B");
    }
    const double steps = std::floor((to - from) / step * (1 + 1e-12));
    if (steps + 1 > kMaxThresholds) {
        return refuse("more than 1000 thresholds");
    }
    // Each threshold at the decimals that the three numbers were written with, so that 1.8 by
    // 0.01 reaches 1.88 and not 1.8800000000000001.
    std::size_t decimals = 0;
    for (const std::string& part : parts) {
        if (part.find_first_of("eE") != std::string::npos) {
            decimals = kMaxDecimals;
        } else if (const std::size_t point = part.find('.'); point != std::string::npos) {
            decimals = std::max(decimals, part.size() - point - 1);
        }
    }
    const double scale = std::pow(10.0, static_cast<double>(std::min(decimals, kMaxDecimals)));
    for (double i = 0; i <= steps; ++i) {
        thresholds.push_back(std::round((from + i * step) * scale) / scale);
    }
    return {};
}

}  // namespace

SequentialOptionNames addSequentialOptions(QCommandLineParser& parser) {
    SequentialOptionNames names{
        {"checkpoint",
         "Under --protocol sequential, test the impostor entries after every C genuine tests "
         "(default 25).",
         "C"},
        {"verifier",
         "Under --protocol sequential, the verifier's detector (default " +
             QString::fromUtf8(kDefaultVerifier.data(), kDefaultVerifier.size()) + ").",
         "NAME"},
        {"verifier-threshold",
         "Under --protocol sequential, accept a test whose score is at most X (default " +
             QString::number(kDefaultVerifierThreshold) + ").",
         "X"},
        {"thresholds",
         "Under --protocol sequential, replay at each threshold from A to B by STEP for the "
         "curve of FRR and FAR.",
         "A:B:STEP"},
        {"retrain",
         "Under --protocol benchmark, retrain the detectors before each test session on the "
         "entries just before it (sliding) or on all before it (growing).",
         "sliding|growing"}};
    parser.addOptions(
        {names.checkpoint, names.verifier, names.threshold, names.thresholds, names.retrain});
    return names;
}

std::string readSequentialOptions(const QCommandLineParser& parser,
                                  const SequentialOptionNames& names, const Protocol& protocol,
                                  SequentialOptions& sequential, DetectorOptions& detectors) {
    const bool isSequential = protocol.name == ProtocolName::sequential;
    for (const QCommandLineOption* option :
         {&names.checkpoint, &names.verifier, &names.threshold, &names.thresholds}) {
        if (parser.isSet(*option) && !isSequential) {
            return optionName(*option) + " needs --protocol sequential";
        }
    }
    if (parser.isSet(names.checkpoint)) {
        bool ok = false;
        const qulonglong value = parser.value(names.checkpoint).toULongLong(&ok);
        if (!ok || value == 0 || value > 1'000'000'000) {
            return "--checkpoint needs a whole number from 1 to 1000000000, not '" +
                   parser.value(names.checkpoint).toStdString() + "'";
        }
        sequential.checkpoint = static_cast<std::size_t>(value);
    }
    // Each read by the verifier's own rule, its refusal told with the option's name.
    const auto readWith = [&parser](const QCommandLineOption& option, auto parse,
                                    auto& value) -> std::string {
        try {
            if (parser.isSet(option)) {
                value = parse(parser.value(option).toStdString());
            }
        } catch (const std::invalid_argument& error) {
            return optionName(option) + ": " + error.what();
        }
        return {};
    };
    for (const std::string& error :
         {readWith(names.verifier, parseVerifierName, sequential.verifier.detector),
          readWith(names.threshold, parseVerifierThreshold, sequential.verifier.threshold)}) {
        if (!error.empty()) {
            return error;
        }
    }
    if (parser.isSet(names.thresholds)) {
        if (std::string error =
                readThresholds(parser.value(names.thresholds).toStdString(), sequential.thresholds);
            !error.empty()) {
            return error;
        }
    }
    if (parser.isSet(names.retrain)) {
        const QString value = parser.value(names.retrain);
        if (value != "sliding" && value != "growing") {
            return "--retrain needs sliding or growing, not '" + value.toStdString() + "'";
        }
        if (protocol.name != ProtocolName::benchmark) {
            return "--retrain needs --protocol benchmark";
        }
        detectors.retrain = value == "sliding" ? Retrain::sliding : Retrain::growing;
    }
    return {};
}
