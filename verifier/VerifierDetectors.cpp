// The verifier's detectors by name, and the checks on the names and thresholds that a user
// gives.

#include "VerifierDetectors.h"

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace {

constexpr std::array<std::string_view, 1> kNames{kDefaultVerifier};

}  // namespace

std::span<const std::string_view> knownVerifierNames() {
    return kNames;
}

std::string parseVerifierName(std::string_view name) {
    for (const std::string_view known : kNames) {
        if (name == known) {
            return std::string(name);
        }
    }
    std::string names;
    for (const std::string_view known : kNames) {
        names.append(names.empty() ? "" : ", ").append(known);
    }
    throw std::invalid_argument("unknown verifier '" + std::string(name) + "'; the verifiers are " +
                                names);
}

double parseVerifierThreshold(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        throw std::invalid_argument("'" + std::string(text) + "' is not a number");
    }
    if (!std::isfinite(value) || value <= 0.0) {
        throw std::invalid_argument("the threshold must be a number above 0, not '" +
                                    std::string(text) + "'");
    }
    return value;
}

std::unique_ptr<TrainedDetector> trainVerifierDetector(const VerifierSettings& settings,
                                                       const TrainingEntries& entries) {
    parseVerifierName(settings.detector);
    return trainManhattanScaledMean(entries, settings.prior);
}
