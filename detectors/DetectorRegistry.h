#pragma once

// The detectors by name: the list that --detectors takes, and training a named detector on a
// subject's entries.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Detector.h"
#include "TrainingStatistics.h"

// The keypad's own rule. It is a valid name in a list, but it is trained and scored by the
// replay through the engine, not here.
inline constexpr std::string_view kKeypadDetector = "keypad";

// Every known name, in the order of a report and of `all`: the detectors of the CMU keystroke
// benchmark (Killourhy and Maxion, DSN 2009) but fuzzy logic, then this project's own
// manhattan-nn-whitened and manhattan-nn-scaled, then the keypad's rule.
std::span<const std::string_view> knownDetectorNames();

// How many of `names` are detectors that train on entries: every name but the keypad's rule.
std::size_t trainedDetectorCount(const std::vector<std::string>& names);

// A comma-separated list of known names, or `all` for every one, into names in the list's
// order. Throws std::invalid_argument, naming the known ones, for an unknown, empty or
// repeated name.
std::vector<std::string> parseDetectorList(std::string_view list);

// The named detector (not the keypad's rule) trained on the entries. A detector with random
// parts (svm, k-means, nn-standard, nn-autoassoc) draws them from splitmix64 started at
// `seed`, and the same seed gives the same model. Throws std::invalid_argument for an unknown
// name, fewer than two entries, no features or a value that featureFault refuses.
std::unique_ptr<TrainedDetector> trainDetector(std::string_view name,
                                               const TrainingEntries& entries,
                                               std::uint64_t seed = 1);
