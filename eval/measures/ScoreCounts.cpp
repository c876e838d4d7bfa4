// Sorted scores as counts at their distinct values, and the merge of many such lists.

#include "ScoreCounts.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>
#include <stdexcept>
#include <utility>

#include "ScoreSort.h"

ScoreCounts ScoreCounts::ofSorted(std::span<const double> sorted) {
    // Held exactly, so that a detector's continuous scores take 16 bytes each, not up to 32.
    std::size_t distinct = sorted.empty() ? 0 : 1;
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        distinct += sorted[i] != sorted[i - 1] ? 1 : 0;
    }
    ScoreCounts counts;
    counts.reserve(distinct);
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t j = i + 1;
        while (j < sorted.size() && sorted[j] == sorted[i]) {
            ++j;
        }
        counts.append(sorted[i], j - i);
        i = j;
    }
    return counts;
}

void ScoreCounts::append(double value, std::uint64_t count) {
    if (std::isnan(value)) {
        throw std::invalid_argument(kNotANumberScore);
    }
    if (count == 0) {
        return;
    }
    if (!values_.empty() && value == values_.back()) {
        upTo_.back() += count;
        return;
    }
    if (!values_.empty() && value < values_.back()) {
        throw std::invalid_argument("scores out of order");
    }
    values_.push_back(value == 0.0 ? 0.0 : value);
    upTo_.push_back(size() + count);
}

void ScoreCounts::reserve(std::size_t distinct) {
    values_.reserve(distinct);
    upTo_.reserve(distinct);
}

std::uint64_t ScoreCounts::atOrBelow(double threshold) const {
    const auto at = std::ranges::upper_bound(values_, threshold) - values_.begin();
    return at == 0 ? 0 : upTo_[static_cast<std::size_t>(at) - 1];
}

std::uint64_t ScoreCounts::below(double threshold) const {
    const auto at = std::ranges::lower_bound(values_, threshold) - values_.begin();
    return at == 0 ? 0 : upTo_[static_cast<std::size_t>(at) - 1];
}

double ScoreCounts::nth(std::uint64_t n) const {
    return values_[static_cast<std::size_t>(std::ranges::upper_bound(upTo_, n) - upTo_.begin())];
}

ScoreCounts countScores(std::vector<double>& scores) {
    sortScores(scores);
    return ScoreCounts::ofSorted(scores);
}

ScoreCounts mergeCounts(std::span<const ScoreCounts* const> lists) {
    // The next distinct value of each list not yet taken, smallest on top.
    using Head = std::pair<double, std::size_t>;  // the value, and its list
    std::priority_queue<Head, std::vector<Head>, std::greater<>> heads;
    std::vector<std::size_t> taken(lists.size(), 0);
    for (std::size_t i = 0; i < lists.size(); ++i) {
        if (!lists[i]->empty()) {
            heads.emplace(lists[i]->values().front(), i);
        }
    }
    std::size_t most = 0;
    for (const ScoreCounts* list : lists) {
        most += list->distinct();
    }
    ScoreCounts merged;
    merged.reserve(most);
    while (!heads.empty()) {
        const auto [value, i] = heads.top();
        heads.pop();
        merged.append(value, lists[i]->countAt(taken[i]));
        if (++taken[i] < lists[i]->distinct()) {
            heads.emplace(lists[i]->values()[taken[i]], i);
        }
    }
    return merged;
}
