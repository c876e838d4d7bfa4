// A radix sort of scores on the bits of their doubles, one byte a pass, least significant
// first. Flipping the sign bit of a non-negative double, and every bit of a negative one,
// gives an unsigned key in the order of the values (infinity included).

#include "ScoreSort.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <queue>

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

std::vector<double> mergeSorted(std::span<const std::span<const double>> lists) {
    std::size_t total = 0;
    // The next score of each list not yet merged, smallest on top.
    using Head = std::pair<double, std::size_t>;  // the score, and its list
    std::priority_queue<Head, std::vector<Head>, std::greater<>> heads;
    std::vector<std::size_t> taken(lists.size(), 0);
    for (std::size_t i = 0; i < lists.size(); ++i) {
        total += lists[i].size();
        if (!lists[i].empty()) {
            heads.emplace(lists[i].front(), i);
        }
    }
    std::vector<double> merged;
    merged.reserve(total);
    while (!heads.empty()) {
        const std::size_t i = heads.top().second;
        heads.pop();
        const std::span<const double> list = lists[i];
        const auto from = list.begin() + static_cast<std::ptrdiff_t>(taken[i]);
        const auto to = std::upper_bound(from, list.end(), *from);
        merged.insert(merged.end(), from, to);
        taken[i] = static_cast<std::size_t>(to - list.begin());
        if (to != list.end()) {
            heads.emplace(*to, i);
        }
    }
    return merged;
}
