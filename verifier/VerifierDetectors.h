#pragma once

// The detectors that the verifier offers, by the names of tallowen-eval's --detectors, and the
// settings that both programs take from their command lines.

#include <Eigen/Core>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "Detector.h"
#include "ManhattanDetectors.h"

inline constexpr std::string_view kDefaultVerifier = "manhattan-scaled";
// The balance point of the per-subject mean FRR and FAR on the shipped IIITBh set under
// tallowen-eval's sequential protocol (bench/verifier_benchmark).
inline constexpr double kDefaultVerifierThreshold = 1.83;
// The template's newest entries; and the spread's prior, both measured on IIITBh likewise.
inline constexpr std::size_t kTemplateWindow = 20;
inline constexpr SpreadPrior kSpreadPrior{5.0, 0.15};

struct VerifierSettings {
    std::string detector{kDefaultVerifier};
    // A test is accepted when its score is at most this.
    double threshold = kDefaultVerifierThreshold;
    std::size_t window = kTemplateWindow;
    SpreadPrior prior = kSpreadPrior;
};

std::span<const std::string_view> knownVerifierNames();

// The name itself, or std::invalid_argument naming the known ones.
std::string parseVerifierName(std::string_view name);

// A finite number above 0, or std::invalid_argument saying why not.
double parseVerifierThreshold(std::string_view text);

// The named detector on the template's entries (a row an entry, at least two).
std::unique_ptr<TrainedDetector> trainVerifierDetector(const VerifierSettings& settings,
                                                       const TrainingEntries& entries);
