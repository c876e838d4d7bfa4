// The detectors by name, and the checks on training entries that all of them need.

#include "DetectorRegistry.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "EuclideanDetectors.h"
#include "KMeansDetector.h"
#include "MahalanobisDetectors.h"
#include "ManhattanDetectors.h"
#include "NeuralNetworkDetectors.h"
#include "OutlierCountDetector.h"
#include "SvmDetector.h"

namespace {

using Trainer = std::unique_ptr<TrainedDetector> (*)(const TrainingEntries&, std::uint64_t seed);
using PlainTrainer = std::unique_ptr<TrainedDetector> (*)(const TrainingEntries&);

struct NamedTrainer {
    std::string_view name;
    Trainer train;
};

// A detector that draws nothing at random, with the seed left unused.
template <PlainTrainer train>
std::unique_ptr<TrainedDetector> withoutSeed(const TrainingEntries& entries, std::uint64_t) {
    return train(entries);
}

constexpr std::array<NamedTrainer, 15> kTrainers{{
    {"euclidean", withoutSeed<trainEuclidean>},
    {"euclidean-normed", withoutSeed<trainEuclideanNormed>},
    {"manhattan", withoutSeed<trainManhattan>},
    {"manhattan-filtered", withoutSeed<trainManhattanFiltered>},
    {"manhattan-scaled", withoutSeed<trainManhattanScaled>},
    {"mahalanobis", withoutSeed<trainMahalanobis>},
    {"mahalanobis-normed", withoutSeed<trainMahalanobisNormed>},
    {"nn-mahalanobis", withoutSeed<trainNearestNeighbourMahalanobis>},
    {"outlier-count", withoutSeed<trainOutlierCount>},
    {"svm", trainSvm},
    {"k-means", trainKMeans},
    {"nn-standard", trainStandardNetwork},
    {"nn-autoassoc", trainAutoAssociativeNetwork},
    {"manhattan-nn-whitened", withoutSeed<trainManhattanNearestNeighbourWhitened>},
    {"manhattan-nn-scaled", withoutSeed<trainManhattanNearestNeighbourScaled>},
}};

constexpr std::array<std::string_view, kTrainers.size() + 1> kNames = [] {
    std::array<std::string_view, kTrainers.size() + 1> names{};
    std::transform(kTrainers.begin(), kTrainers.end(), names.begin(),
                   [](const NamedTrainer& trainer) { return trainer.name; });
    names.back() = kKeypadDetector;
    return names;
}();

std::string knownNamesText() {
    std::string text;
    for (const std::string_view name : kNames) {
        text.append(name).append(", ");
    }
    return text.append("or all");
}

[[noreturn]] void refuseName(const std::string& problem) {
    throw std::invalid_argument("--detectors: " + problem + "; the detectors are " +
                                knownNamesText());
}

}  // namespace

std::span<const std::string_view> knownDetectorNames() {
    return kNames;
}

std::size_t trainedDetectorCount(const std::vector<std::string>& names) {
    return static_cast<std::size_t>(
        std::count_if(names.begin(), names.end(),
                      [](const std::string& name) { return name != kKeypadDetector; }));
}

std::vector<std::string> parseDetectorList(std::string_view list) {
    if (list == "all") {
        return {kNames.begin(), kNames.end()};
    }
    std::vector<std::string> names;
    for (std::size_t begin = 0;;) {
        const std::size_t end = std::min(list.find(',', begin), list.size());
        const std::string name(list.substr(begin, end - begin));
        if (name.empty()) {
            refuseName("an empty name in '" + std::string(list) + "'");
        }
        if (std::find(kNames.begin(), kNames.end(), name) == kNames.end()) {
            refuseName("unknown detector '" + name + "'");
        }
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            refuseName("'" + name + "' named twice");
        }
        names.push_back(name);
        if (end == list.size()) {
            return names;
        }
        begin = end + 1;
    }
}

std::unique_ptr<TrainedDetector> trainDetector(std::string_view name,
                                               const TrainingEntries& entries, std::uint64_t seed) {
    const auto trainer = std::find_if(kTrainers.begin(), kTrainers.end(),
                                      [name](const NamedTrainer& t) { return t.name == name; });
    if (trainer == kTrainers.end()) {
        throw std::invalid_argument("no detector to train named '" + std::string(name) + "'");
    }
    if (entries.rows() < 2) {
        throw std::invalid_argument(std::string(name) + " needs at least 2 training entries, not " +
                                    std::to_string(entries.rows()));
    }
    if (entries.cols() == 0) {
        throw std::invalid_argument(std::string(name) + " needs at least one feature");
    }
    if (std::string fault = featureFault(entries, std::string(name) + ": a training feature");
        !fault.empty()) {
        throw std::invalid_argument(fault);
    }
    return trainer->train(entries, seed);
}
