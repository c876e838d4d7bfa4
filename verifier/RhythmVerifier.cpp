// The template, its update policy and the score of a test against it.

#include "RhythmVerifier.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

Eigen::VectorXd featuresOf(const EntryTimes& entry, bool withHolds) {
    if (!withHolds) {
        return Eigen::Map<const Eigen::VectorXd>(entry.pressToPress.data(), kPressToPressPerEntry);
    }
    Eigen::VectorXd features(kHoldsPerEntry + kPressToPressPerEntry);
    for (std::size_t key = 0; key < kHoldsPerEntry; ++key) {
        features(static_cast<Eigen::Index>(2 * key)) = entry.holds->at(key);
        if (key < kPressToPressPerEntry) {
            features(static_cast<Eigen::Index>(2 * key + 1)) = entry.pressToPress[key];
        }
    }
    return features;
}

RhythmVerifier::RhythmVerifier(VerifierSettings settings, const EntryTimes& set,
                               const EntryTimes& verify)
    : RhythmVerifier(std::move(settings), std::vector<EntryTimes>{set, verify}) {}

RhythmVerifier::RhythmVerifier(VerifierSettings settings, std::vector<EntryTimes> entries)
    : settings_(std::move(settings)) {
    parseVerifierName(settings_.detector);
    if (entries.size() < 2) {
        throw std::invalid_argument("a template needs at least two entries");
    }
    const std::size_t kept = std::min(entries.size(), std::max<std::size_t>(settings_.window, 2));
    entries_.assign(entries.end() - static_cast<std::ptrdiff_t>(kept), entries.end());
}

RhythmDecision RhythmVerifier::check(const EntryTimes& test) const {
    // The holds are used where the test and at least two of the template's entries have them;
    // the training rows are then those entries alone.
    const auto withHolds = [](const EntryTimes& entry) { return entry.holds.has_value(); };
    const bool holds =
        test.holds && std::count_if(entries_.begin(), entries_.end(), withHolds) >= 2;
    std::vector<Eigen::VectorXd> rows;
    for (const EntryTimes& entry : entries_) {
        if (!holds || entry.holds) {
            rows.push_back(featuresOf(entry, holds));
        }
    }
    TrainingEntries training(static_cast<Eigen::Index>(rows.size()), rows.front().size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        training.row(static_cast<Eigen::Index>(r)) = rows[r].transpose();
    }
    const double score = trainVerifierDetector(settings_, training)->score(featuresOf(test, holds));
    return {score, score <= settings_.threshold, !holds, entries_.size()};
}

RhythmDecision RhythmVerifier::test(const EntryTimes& test) {
    RhythmDecision decision = check(test);
    if (decision.accepted) {
        entries_.push_back(test);
        if (entries_.size() > std::max<std::size_t>(settings_.window, 2)) {
            entries_.pop_front();
        }
        decision.templateSize = entries_.size();
    }
    return decision;
}
