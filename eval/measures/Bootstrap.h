#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "Interval.h"
#include "SubjectScores.h"

// The subjects bootstrap: the uncertainty of the pooled rates and EERs when the subjects
// themselves are a sample. Tests of one subject are correlated, so subjects, not tests, are
// resampled (Bolle, Ratha and Pankanti's subsets bootstrap).

// The measures of a multiset of subjects, subject i taken draws[i] times: each pooled rate
// as the errors of the subjects taken over their tests, a subject taken twice bringing all
// its tests twice; the EER (equalErrorRate) and the FRR at FAR = 1 % (frrAtFar) of their
// strict scores pooled likewise; and the means of their own strict EERs and zero-FARs
// (zeroFar), a subject taken twice counting twice and one without the measure not at all.
// NaN where there is no test to count or no value to average. `draws` holds one count a
// subject; with every count 1 these are the pooled figures of the subjects as they are.
struct PooledMeasures {
    double frr;
    double far;
    double looseFrr;
    double looseFar;
    double eer;
    double eerMean;
    double frrAtFar1pct;
    double zeroFarMean;
};
// The subjects' counts are found on `threads` threads; the measures do not depend on them.
PooledMeasures pooledMeasures(std::span<const SubjectScores> subjects,
                              std::span<const std::size_t> draws, std::size_t threads = 1);

inline constexpr std::size_t kDefaultResamples = 1000;

struct BootstrapOptions {
    std::size_t resamples = kDefaultResamples;
    std::uint64_t seed = 1;
    std::size_t threads = 1;  // the intervals are the same for any number
    double level = 0.95;
};

struct BootstrapIntervals {
    Interval frr;  // strict, pooled: genuine tests refused over genuine tests
    Interval far;  // strict, pooled: impostor tests accepted over impostor tests
    Interval looseFrr;
    Interval looseFar;
    Interval eer;           // of all the drawn subjects' strict scores pooled
    Interval eerMean;       // the mean of the drawn subjects' own strict EERs
    Interval frrAtFar1pct;  // of all the drawn subjects' strict scores pooled
    Interval zeroFarMean;   // the mean of the drawn subjects' own strict zero-FARs
};

// Each of `resamples` resamples draws as many subjects as there are, uniformly with
// replacement, and takes the pooledMeasures of the subjects drawn. A measure a resample
// leaves undefined (no genuine test drawn, no subject with an EER) is left out of that
// measure's interval, which is NaN at both ends when no resample defines it.
// Each interval runs from the (1 - level) / 2 to the (1 + level) / 2 percentile of the
// resamples' values (percentile: linear interpolation, numpy's default).
// Resample b draws from its own splitmix64 stream, started at mix(mix(seed) xor b) where mix
// is splitmix64's output function (the state grows by 0x9E3779B97F4A7C15 before each
// output), subject i of n taken when the next output x, drawn again
// while x < 2^64 mod n, gives x mod n = i. So a resample depends on the seed and its index
// alone, and threads only share out the indices.
BootstrapIntervals subjectsBootstrap(std::span<const SubjectScores> subjects,
                                     const BootstrapOptions& options);

// The draws of resample `index` as above: how many times each of draws.size() subjects is
// taken. Every measure resampled with one seed sees the very same resamples.
void drawSubjects(std::uint64_t seed, std::size_t index, std::span<std::size_t> draws);

// The threads the bootstrap runs on when asked for `requested`: at most one a core. Each
// holds two counts for every distinct score, as many as there are tests for a detector's
// continuous scores, so more threads than cores would only multiply that memory.
unsigned bootstrapThreads(std::size_t requested);
