// Scores sorted on the bits of their doubles: flipping the sign bit of a non-negative
// double, and every bit of a negative one, gives an unsigned key in the order of the values
// (infinity included). Scores tie heavily (a subject's 20,000 impostor scores may take a
// hundred distinct values), so they are first counted by key in a small hash table and only
// the distinct keys sorted; where too many are distinct for that to pay, a radix sort, one
// byte a pass, least significant first.

#include "ScoreSort.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <utility>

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

// The scores' distinct keys and how often each occurs, in a table of open addressing that
// grows to at most `most` keys; nothing when there are more. No key is 0, the mark of an
// empty slot: only NaN (never a score) has every bit set.
std::optional<std::vector<std::pair<std::uint64_t, std::size_t>>> countedKeys(
    const std::vector<double>& scores, std::size_t most) {
    std::size_t bits = 8;
    std::vector<std::uint64_t> slots(std::size_t{1} << bits, 0);
    std::vector<std::size_t> counts(slots.size(), 0);
    std::size_t distinct = 0;
    const auto slotOf = [&](std::uint64_t key) {
        std::size_t slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15U) >> (64 - bits));
        while (slots[slot] != 0 && slots[slot] != key) {
            slot = (slot + 1) & (slots.size() - 1);
        }
        return slot;
    };
    for (const double score : scores) {
        const std::uint64_t key = keyOf(score);
        std::size_t slot = slotOf(key);
        if (slots[slot] == 0) {
            if (++distinct > most) {
                return std::nullopt;
            }
            // At most half full, so that a probe stays short.
            if (2 * distinct > slots.size()) {
                ++bits;
                const auto previousSlots =
                    std::exchange(slots, std::vector<std::uint64_t>(std::size_t{1} << bits, 0));
                const auto previousCounts =
                    std::exchange(counts, std::vector<std::size_t>(slots.size(), 0));
                for (std::size_t i = 0; i < previousSlots.size(); ++i) {
                    if (previousSlots[i] != 0) {
                        const std::size_t moved = slotOf(previousSlots[i]);
                        slots[moved] = previousSlots[i];
                        counts[moved] = previousCounts[i];
                    }
                }
                slot = slotOf(key);
            }
            slots[slot] = key;
        }
        ++counts[slot];
    }
    std::vector<std::pair<std::uint64_t, std::size_t>> keys;
    keys.reserve(distinct);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i] != 0) {
            keys.emplace_back(slots[i], counts[i]);
        }
    }
    return keys;
}

void radixSort(std::vector<double>& scores) {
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

}  // namespace

void sortScores(std::vector<double>& scores) {
    if (std::ranges::any_of(scores, [](double score) { return std::isnan(score); })) {
        throw std::invalid_argument(kNotANumberScore);
    }
    // Beyond one distinct score in eight, the table costs more than it saves.
    auto counted = countedKeys(scores, scores.size() / 8);
    if (!counted) {
        radixSort(scores);
        return;
    }
    std::ranges::sort(*counted);
    auto out = scores.begin();
    for (const auto& [key, count] : *counted) {
        out = std::fill_n(out, count, valueOf(key));
    }
}
