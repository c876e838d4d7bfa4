#pragma once

// The rhythm check that learns its owner: a template of the owner's newest accepted entries,
// a detector trained on it for each test, and the update policy. The keypad runs it live and
// tallowen-eval replays recordings through it, so that both give the same scores.

#include <deque>
#include <vector>

#include "EntryTimes.h"
#include "VerifierDetectors.h"

struct RhythmDecision {
    double score;
    bool accepted;  // score <= threshold
    // Scored on the 7 press-to-press times alone: the test, or all but one of the template's
    // entries, has no holds.
    bool pressToPressOnly;
    // The template's entries once the test has updated it (as it stands, for a check without
    // update).
    std::size_t templateSize;
};

// The features that an entry gives the detector, in the benchmark layout's order: with holds,
// the hold of each key and the press-to-press time to the next (H1, DD12, H2, ..., DD78, H8:
// 15 features); without, the 7 press-to-press times.
Eigen::VectorXd featuresOf(const EntryTimes& entry, bool withHolds);

class RhythmVerifier {
  public:
    // A fresh template of the enrolment's set and verify entries. Throws
    // std::invalid_argument for an unknown detector.
    RhythmVerifier(VerifierSettings settings, const EntryTimes& set, const EntryTimes& verify);
    // A template as it was saved: at least two entries, oldest first, at most the window's
    // newest kept.
    RhythmVerifier(VerifierSettings settings, std::vector<EntryTimes> entries);

    // The test against the template as it stands, which it leaves as it is.
    RhythmDecision check(const EntryTimes& test) const;
    // The same, and then the update: an accepted test joins the template, and past the window
    // its oldest entry leaves; a refused one never joins.
    RhythmDecision test(const EntryTimes& test);

    const std::deque<EntryTimes>& entries() const { return entries_; }
    const VerifierSettings& settings() const { return settings_; }

  private:
    VerifierSettings settings_;
    std::deque<EntryTimes> entries_;  // oldest first
};
