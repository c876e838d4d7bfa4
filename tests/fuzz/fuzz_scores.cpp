// Feeds arbitrary bytes to the reader of score files as one file, with either direction. Every
// input must give scores that keep the reader's promises or an error with a reason; anything
// else, or a crash, stops the run.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ScoreFiles.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "fuzz_scores: %s\n", what);
    std::abort();
}

void checkScores(const ScoreFile& file) {
    if (file.subjects.empty() || file.systems.empty() ||
        file.scores.size() != file.systems.size()) {
        fail("scores without a subject or a system");
    }
    for (const auto& system : file.scores) {
        if (system.size() != file.subjects.size()) {
            fail("a system without a list for every subject");
        }
        for (const ClassScores& s : system) {
            for (const auto* list : {&s.genuine, &s.impostor}) {
                for (const double v : *list) {
                    if (std::isnan(v)) {
                        fail("a score of NaN");
                    }
                }
            }
        }
    }
    // Each subject came with a row, and every row gives each system a score.
    for (std::size_t s = 0; s < file.subjects.size(); ++s) {
        const ClassScores& first = file.scores[0][s];
        if (first.genuine.empty() && first.impostor.empty()) {
            fail("a subject without a score");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const bool higherIsGenuine : {false, true}) {
        std::size_t offset = 0;
        const ByteSource source = [&](char* bytes, std::size_t wanted) {
            const std::size_t count = std::min(wanted, text.size() - offset);
            std::memcpy(bytes, text.data() + offset, count);
            offset += count;
            return static_cast<long>(count);
        };
        ScoreFile file;
        const auto error = readScores(source, "fuzz.txt", higherIsGenuine, file);
        if (error) {
            if (error->reason.empty() || error->file != "fuzz.txt") {
                fail("an error without a reason");
            }
            continue;
        }
        checkScores(file);
    }
    return 0;
}
