// A radix sort of scores on the bits of their doubles, one byte a pass, least significant
// first. Flipping the sign bit of a non-negative double, and every bit of a negative one,
// gives an unsigned key in the order of the values (infinity included).

#include "ScoreSort.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace {

std::uint64_t keyOf(double value) {
    // -0 and 0 are one score.
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value == 0.0 ? 0.0 : value);
    constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
    return (bits & kSign) != 0 ? ~bits : bits | kSign;
}

double valueOf(std::uint64_t key) {
    constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
    return std::bit_cast<double>((key & kSign) != 0 ? key & ~kSign : ~key);
}

}  // namespace

void sortScores(std::vector<double>& scores) {
    std::vector<std::uint64_t> keys(scores.size());
    for (std::size_t i = 0; i < scores.size(); ++i) {
        keys[i] = keyOf(scores[i]);
    }
    std::vector<std::uint64_t> spare(keys.size());
    for (int shift = 0; shift < 64; shift += 8) {
        std::array<std::size_t, 257> starts{};
        for (const std::uint64_t key : keys) {
            ++starts[((key >> shift) & 0xff) + 1];
        }
        // A byte that every key shares (most of the exponent's) needs no pass.
        if (keys.empty() || starts[((keys.front() >> shift) & 0xff) + 1] == keys.size()) {
            continue;
        }
        for (std::size_t b = 1; b < starts.size(); ++b) {
            starts[b] += starts[b - 1];
        }
        for (const std::uint64_t key : keys) {
            spare[starts[(key >> shift) & 0xff]++] = key;
        }
        keys.swap(spare);
    }
    for (std::size_t i = 0; i < scores.size(); ++i) {
        scores[i] = valueOf(keys[i]);
    }
}
