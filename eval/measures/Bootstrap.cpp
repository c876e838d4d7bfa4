// The subjects bootstrap over per-subject counted scores. Each subject's error counts, own
// EER and zero-FAR, and scores as counts at the pooled distinct scores are found once; a
// resample then only adds counts, and reads its pooled EER and FRR at FAR = 1 % off one walk
// up those counts, with no sort.

#include "Bootstrap.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <optional>
#include <queue>
#include <thread>

#include "OperatingPoints.h"
#include "Percentile.h"
#include "Roc.h"
#include "SplitMix64.h"
#include "WorkerThreads.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kOnePercent = 0.01;

// How many of one subject's scores lie at one of the pooled distinct scores.
struct CountAt {
    std::size_t score;  // index into the pooled distinct scores
    std::size_t genuine;
    std::size_t impostor;
};

// What a resample needs of one subject.
struct SubjectCounts {
    std::size_t genuine;
    std::size_t impostor;
    std::size_t refused;
    std::size_t accepted;
    std::size_t looseGenuine;
    std::size_t looseImpostor;
    std::size_t looseRefused;
    std::size_t looseAccepted;
    std::optional<double> eer;
    double zeroFar;
    std::vector<CountAt> scores;
};

// The subject's distinct scores in rising order, each with how many of its genuine and
// impostor tests have it (`score` is left for poolScores to fill), in one walk up both lists.
std::vector<CountAt> countsAtScores(const SubjectScores& s, std::vector<double>& values) {
    std::vector<CountAt> counts;
    const ScoreCounts& genuine = s.genuine;
    const ScoreCounts& impostor = s.impostor;
    counts.reserve(genuine.distinct() + impostor.distinct());
    values.reserve(genuine.distinct() + impostor.distinct());
    std::size_t g = 0;
    std::size_t i = 0;
    while (g < genuine.distinct() || i < impostor.distinct()) {
        const double score = g == genuine.distinct() ? impostor.values()[i]
                             : i == impostor.distinct()
                                 ? genuine.values()[g]
                                 : std::min(genuine.values()[g], impostor.values()[i]);
        CountAt at{0, 0, 0};
        if (g < genuine.distinct() && genuine.values()[g] == score) {
            at.genuine = genuine.countAt(g++);
        }
        if (i < impostor.distinct() && impostor.values()[i] == score) {
            at.impostor = impostor.countAt(i++);
        }
        counts.push_back(at);
        values.push_back(score);
    }
    return counts;
}

// The pooled distinct scores, in rising order, from every subject's (`values`, as
// countsAtScores gives them), and each subject's CountAt::score set to its place among them.
// One merge of the subjects' lists: under --protocol all on 200 subjects, a search of the
// pool for each subject's every score took most of the figures' time.
std::vector<double> poolScores(std::vector<SubjectCounts>& subjects,
                               const std::vector<std::vector<double>>& values) {
    using Head = std::pair<double, std::size_t>;  // the next score of a subject, and the subject
    std::priority_queue<Head, std::vector<Head>, std::greater<>> heads;
    std::vector<std::size_t> taken(subjects.size(), 0);
    for (std::size_t i = 0; i < subjects.size(); ++i) {
        if (!values[i].empty()) {
            heads.emplace(values[i].front(), i);
        }
    }
    std::size_t most = 0;
    for (const std::vector<double>& own : values) {
        most += own.size();
    }
    std::vector<double> distinct;
    distinct.reserve(most);
    while (!heads.empty()) {
        const auto [score, i] = heads.top();
        heads.pop();
        if (distinct.empty() || distinct.back() != score) {
            distinct.push_back(score);
        }
        subjects[i].scores[taken[i]].score = distinct.size() - 1;
        if (++taken[i] < values[i].size()) {
            heads.emplace(values[i][taken[i]], i);
        }
    }
    return distinct;
}

SubjectCounts countsOf(const SubjectScores& s, std::vector<double>& values) {
    SubjectCounts c{s.genuine.size(),
                    s.impostor.size(),
                    s.genuine.size() - s.genuine.atOrBelow(1.0),
                    s.impostor.atOrBelow(1.0),
                    s.looseGenuine.size(),
                    s.looseImpostor.size(),
                    s.looseGenuine.size() - s.looseGenuine.atOrBelow(1.0),
                    s.looseImpostor.atOrBelow(1.0),
                    std::nullopt,
                    zeroFar(s.genuine, s.impostor),
                    countsAtScores(s, values)};
    if (const auto eer = equalErrorRate(s.genuine, s.impostor)) {
        c.eer = eer->rate;
    }
    return c;
}

// The subjects as a resample needs them, found once, the subjects spread over the threads.
struct Pool {
    Pool(std::span<const SubjectScores> scores, std::size_t threads) : subjects(scores.size()) {
        std::vector<std::vector<double>> values(scores.size());
        std::atomic<std::size_t> next{0};
        runOnThreads(scores.size(), static_cast<unsigned>(threads), [&] {
            for (std::size_t i = next++; i < scores.size(); i = next++) {
                subjects[i] = countsOf(scores[i], values[i]);
            }
        });
        distinct = poolScores(subjects, values);
    }

    std::vector<double> distinct;
    std::vector<SubjectCounts> subjects;
};

double rateOf(std::size_t count, std::size_t tests) {
    return tests == 0 ? kNaN : static_cast<double>(count) / static_cast<double>(tests);
}

// One thread's working space, reused from resample to resample.
class Resampler {
  public:
    explicit Resampler(const Pool& pool)
        : subjects_(pool.subjects),
          distinct_(pool.distinct),
          draws_(subjects_.size()),
          genuineAt_(distinct_.size()),
          impostorAt_(distinct_.size()) {}

    PooledMeasures resample(std::uint64_t seed, std::size_t index) {
        drawSubjects(seed, index, draws_);
        return measure(draws_);
    }

    PooledMeasures measure(std::span<const std::size_t> draws) {
        SubjectCounts sum{};
        double eerSum = 0.0;
        std::size_t eerCount = 0;
        double zeroFarSum = 0.0;
        std::size_t zeroFarCount = 0;
        std::ranges::fill(genuineAt_, 0);
        std::ranges::fill(impostorAt_, 0);
        for (std::size_t i = 0; i < subjects_.size(); ++i) {
            const std::size_t w = draws[i];
            if (w == 0) {
                continue;
            }
            const SubjectCounts& s = subjects_[i];
            sum.genuine += w * s.genuine;
            sum.impostor += w * s.impostor;
            sum.refused += w * s.refused;
            sum.accepted += w * s.accepted;
            sum.looseGenuine += w * s.looseGenuine;
            sum.looseImpostor += w * s.looseImpostor;
            sum.looseRefused += w * s.looseRefused;
            sum.looseAccepted += w * s.looseAccepted;
            if (s.eer) {
                eerSum += static_cast<double>(w) * *s.eer;
                eerCount += w;
            }
            if (!std::isnan(s.zeroFar)) {
                zeroFarSum += static_cast<double>(w) * s.zeroFar;
                zeroFarCount += w;
            }
            for (const CountAt& at : s.scores) {
                genuineAt_[at.score] += w * at.genuine;
                impostorAt_[at.score] += w * at.impostor;
            }
        }
        const PooledRoc roc = pooledRoc(sum.genuine, sum.impostor);
        return {rateOf(sum.refused, sum.genuine),
                rateOf(sum.accepted, sum.impostor),
                rateOf(sum.looseRefused, sum.looseGenuine),
                rateOf(sum.looseAccepted, sum.looseImpostor),
                roc.eer,
                eerCount == 0 ? kNaN : eerSum / static_cast<double>(eerCount),
                roc.frrAtFar1pct,
                zeroFarCount == 0 ? kNaN : zeroFarSum / static_cast<double>(zeroFarCount)};
    }

  private:
    struct PooledRoc {
        double eer;
        double frrAtFar1pct;
    };

    // The ROC of the pooled scores, point by point up the distinct scores as rocOf builds
    // it: the EER from the last point where FRR - FAR >= 0 and the next (equalErrorBetween),
    // and the FRR of the last point whose FAR is at most 1 %, the largest such threshold.
    PooledRoc pooledRoc(std::size_t genuineTests, std::size_t impostorTests) const {
        if (genuineTests == 0 || impostorTests == 0) {
            return {kNaN, kNaN};
        }
        std::size_t genuineAccepted = 0;
        std::size_t impostorAccepted = 0;
        const auto pointAt = [&](double threshold) {
            return RocPoint{threshold, rateOf(impostorAccepted, impostorTests),
                            rateOf(genuineTests - genuineAccepted, genuineTests)};
        };
        RocPoint last = pointAt(-std::numeric_limits<double>::infinity());
        PooledRoc roc{kNaN, last.frr};
        for (std::size_t i = 0; i < distinct_.size(); ++i) {
            if (genuineAt_[i] == 0 && impostorAt_[i] == 0) {
                continue;  // a score no subject drawn has: no point of this ROC
            }
            genuineAccepted += genuineAt_[i];
            impostorAccepted += impostorAt_[i];
            const RocPoint point = pointAt(distinct_[i]);
            if (point.threshold == -std::numeric_limits<double>::infinity()) {
                last = point;  // the first point accepts scores of minus infinity too
                if (point.far <= kOnePercent) {
                    roc.frrAtFar1pct = point.frr;
                }
                continue;
            }
            if (point.far <= kOnePercent) {
                roc.frrAtFar1pct = point.frr;
            }
            if (std::isnan(roc.eer) && point.frr - point.far < 0.0) {
                roc.eer = equalErrorBetween(last, point).rate;
            }
            if (!std::isnan(roc.eer) && point.far > kOnePercent) {
                break;  // both found: FAR only grows from here
            }
            last = point;
        }
        return roc;
    }

    std::span<const SubjectCounts> subjects_;
    std::span<const double> distinct_;
    std::vector<std::size_t> draws_;
    std::vector<std::size_t> genuineAt_;
    std::vector<std::size_t> impostorAt_;
};

Interval intervalOf(const std::vector<PooledMeasures>& resamples, double PooledMeasures::*measure,
                    double level) {
    std::vector<double> values;
    for (const PooledMeasures& r : resamples) {
        if (!std::isnan(r.*measure)) {
            values.push_back(r.*measure);
        }
    }
    std::ranges::sort(values);
    return {percentile(values, (1.0 - level) / 2.0), percentile(values, (1.0 + level) / 2.0)};
}

}  // namespace

void drawSubjects(std::uint64_t seed, std::size_t index, std::span<std::size_t> draws) {
    SplitMix64 random(streamSeed(seed, index));
    std::ranges::fill(draws, 0);
    for (std::size_t i = 0; i < draws.size(); ++i) {
        ++draws[random.below(draws.size())];
    }
}

BootstrapIntervals subjectsBootstrap(std::span<const SubjectScores> subjects,
                                     const BootstrapOptions& options) {
    std::vector<PooledMeasures> resamples;
    if (!subjects.empty() && options.resamples > 0) {
        const Pool pool(subjects, options.threads);
        resamples.resize(options.resamples);
        std::atomic<std::size_t> next{0};
        const auto work = [&] {
            Resampler resampler(pool);
            for (std::size_t b = next++; b < options.resamples; b = next++) {
                resamples[b] = resampler.resample(options.seed, b);
            }
        };
        runOnThreads(options.resamples, bootstrapThreads(options.threads), work);
    }
    const double level = options.level;
    return {intervalOf(resamples, &PooledMeasures::frr, level),
            intervalOf(resamples, &PooledMeasures::far, level),
            intervalOf(resamples, &PooledMeasures::looseFrr, level),
            intervalOf(resamples, &PooledMeasures::looseFar, level),
            intervalOf(resamples, &PooledMeasures::eer, level),
            intervalOf(resamples, &PooledMeasures::eerMean, level),
            intervalOf(resamples, &PooledMeasures::frrAtFar1pct, level),
            intervalOf(resamples, &PooledMeasures::zeroFarMean, level)};
}

unsigned bootstrapThreads(std::size_t requested) {
    return static_cast<unsigned>(
        std::clamp<std::size_t>(requested, 1, std::max(1U, std::thread::hardware_concurrency())));
}

PooledMeasures pooledMeasures(std::span<const SubjectScores> subjects,
                              std::span<const std::size_t> draws, std::size_t threads) {
    const Pool pool(subjects, threads);
    return Resampler(pool).measure(draws);
}
