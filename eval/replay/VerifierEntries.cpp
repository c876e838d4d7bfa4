// The verifier's times of each recorded entry: the first 8 keys of the benchmark layout, as
// the keypad's rule takes the first 7 press-to-press times.

#include "VerifierEntries.h"

#include <string_view>

namespace {

// The columns of the first `count` names that begin with `prefix`, in file order; fewer where
// the file has fewer.
std::vector<std::size_t> firstColumns(const std::vector<std::string>& names,
                                      std::string_view prefix, std::size_t count) {
    std::vector<std::size_t> columns;
    for (std::size_t c = 0; c < names.size() && columns.size() < count; ++c) {
        if (names[c].starts_with(prefix)) {
            columns.push_back(c);
        }
    }
    return columns;
}

}  // namespace

std::vector<std::vector<EntryTimes>> verifierEntriesOf(const DataSet& data) {
    const std::vector<std::size_t> holds = firstColumns(data.featureNames, "H.", kHoldsPerEntry);
    const std::vector<std::size_t> pressToPress =
        firstColumns(data.featureNames, "DD.", kPressToPressPerEntry);
    const bool benchmarkHolds =
        holds.size() == kHoldsPerEntry && pressToPress.size() == kPressToPressPerEntry;
    const std::size_t width = data.featureNames.size();
    std::vector<std::vector<EntryTimes>> entries;
    entries.reserve(data.subjects.size());
    for (const Subject& subject : data.subjects) {
        std::vector<EntryTimes>& times = entries.emplace_back(subject.entries.size());
        for (std::size_t e = 0; e < subject.entries.size(); ++e) {
            EntryTimes& entry = times[e];
            if (benchmarkHolds) {
                const double* row = subject.features.data() + e * width;
                entry.holds.emplace();
                for (std::size_t k = 0; k < kHoldsPerEntry; ++k) {
                    entry.holds->at(k) = row[holds[k]];
                }
                for (std::size_t k = 0; k < kPressToPressPerEntry; ++k) {
                    entry.pressToPress[k] = row[pressToPress[k]];
                }
            } else {
                const RecordedEntry& recorded = subject.entries[e];
                for (std::size_t k = 0; k < kPressToPressPerEntry; ++k) {
                    entry.pressToPress[k] = secondsOfPicoseconds(recorded.latencyPs[k]);
                }
                if (recorded.holdPs) {
                    entry.holds.emplace();
                    for (std::size_t k = 0; k < kHoldsPerEntry; ++k) {
                        entry.holds->at(k) = secondsOfPicoseconds(recorded.holdPs->at(k));
                    }
                }
            }
        }
    }
    return entries;
}
