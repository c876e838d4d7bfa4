#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Scores in rising order, held as their distinct values and, for each, how many scores are at
// or below it. The keypad's scores are ratios of whole tick counts and tie in long runs: a
// subject's 200,000 impostor tests take a few hundred values, so the counts, not the tests,
// set the evaluation's memory. Every curve and operating point is read off these counts.
class ScoreCounts {
  public:
    ScoreCounts() = default;

    // From scores sorted ascending (sortScores). -0 and 0 are one score; a NaN throws
    // std::invalid_argument (kNotANumberScore), since no threshold would accept it.
    static ScoreCounts ofSorted(std::span<const double> sorted);

    // Adds `count` scores of `value`, which is not below any score already held.
    void append(double value, std::uint64_t count);
    // Room for this many distinct scores, so that appending them takes no more.
    void reserve(std::size_t distinct);

    std::uint64_t size() const { return upTo_.empty() ? 0 : upTo_.back(); }
    bool empty() const { return upTo_.empty(); }
    std::size_t distinct() const { return values_.size(); }
    std::span<const double> values() const { return values_; }
    // The number of scores at or below the i-th distinct value.
    std::uint64_t upTo(std::size_t i) const { return upTo_[i]; }
    // The number of scores at the i-th distinct value.
    std::uint64_t countAt(std::size_t i) const { return upTo_[i] - (i == 0 ? 0 : upTo_[i - 1]); }

    // How many scores are at most `threshold`; how many are below it.
    std::uint64_t atOrBelow(double threshold) const;
    std::uint64_t below(double threshold) const;
    // The score at place `n` (0-based) in rising order; n < size().
    double nth(std::uint64_t n) const;

    bool operator==(const ScoreCounts&) const = default;

  private:
    std::vector<double> values_;
    std::vector<std::uint64_t> upTo_;
};

// The scores counted, after sorting them in place (sortScores).
ScoreCounts countScores(std::vector<double>& scores);

// Every list's scores as one: the pooled scores of many subjects. The lists are merged a
// distinct value at a time, so the work grows with the distinct values, not the scores.
ScoreCounts mergeCounts(std::span<const ScoreCounts* const> lists);
