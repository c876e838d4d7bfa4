// Feeds arbitrary bytes to the evaluation's CSV reader as one file. Every input must give
// either entries that keep the reader's promises (with feature vectors when asked for) or
// an error with a line number and a reason; anything else, or a crash, stops the run.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "CsvReader.h"
#include "ExactDecimal.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "fuzz_csv: %s\n", what);
    std::abort();
}

void checkEntries(const DataSet& data, bool withFeatures) {
    if (data.subjectIndex.size() != data.subjects.size()) {
        fail("the name index and the subjects disagree");
    }
    for (std::size_t s = 0; s < data.subjects.size(); ++s) {
        const Subject& subject = data.subjects[s];
        const auto found = data.subjectIndex.find(subject.name);
        if (subject.name.empty() || found == data.subjectIndex.end() || found->second != s) {
            fail("a subject is not found by its name");
        }
        if (subject.entries.empty()) {
            fail("a subject without entries");
        }
        const std::size_t width = withFeatures ? data.featureNames.size() : 0;
        if (subject.features.size() != subject.entries.size() * width) {
            fail("feature vectors that do not match the entries");
        }
        for (std::size_t e = 0; e < subject.entries.size(); ++e) {
            const RecordedEntry& entry = subject.entries[e];
            if (entry.session < 0 || entry.number < 0) {
                fail("a negative session or entry number");
            }
            if (std::any_of(entry.latencyPs.begin(), entry.latencyPs.end(),
                            [](std::int64_t ps) { return ps < 0 || ps > kMaxLatencyPs; })) {
                fail("a latency out of range");
            }
            if (e > 0) {
                const RecordedEntry& before = subject.entries[e - 1];
                if (before.session > entry.session ||
                    (before.session == entry.session && before.number >= entry.number)) {
                    fail("entries out of order or repeated");
                }
            }
        }
    }
}

}  // namespace

// Each input is read twice: with and without the whole feature vectors.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const bool withFeatures : {false, true}) {
        std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
        DataSet entries;
        const auto error = readEntries(in, "fuzz.csv", entries, ReadOptions{withFeatures});
        if (error) {
            // Only a file without entries is at fault as a whole.
            if ((error->line == 0 && error->reason != "no entries") || error->reason.empty() ||
                error->file != "fuzz.csv") {
                fail("an error without a line number or a reason");
            }
            continue;
        }
        checkEntries(entries, withFeatures);
    }
    return 0;
}
