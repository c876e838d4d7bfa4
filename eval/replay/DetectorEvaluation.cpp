// Each subject's detectors trained on its training entries and scored on the tests of its
// records, one subject a piece of work.

#include "DetectorEvaluation.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>
#include <limits>
#include <mutex>
#include <stdexcept>

#include "DetectorRegistry.h"
#include "SplitMix64.h"
#include "WorkerThreads.h"

namespace {

// A row an entry, so that a test's features lie side by side.
using FeatureRows = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

constexpr double kPicosecondsPerSecond = 1e12;

// Every subject's entries as feature vectors, skipped subjects too: they test the others.
std::vector<FeatureRows> featureRowsOf(const DataSet& data, FeatureSet features) {
    const auto width = static_cast<Eigen::Index>(
        features == FeatureSet::all ? data.featureNames.size() : kLatencyCount);
    if (width == 0) {
        throw std::invalid_argument(
            "--features all needs the benchmark layout's H.*, DD.* and UD.* columns");
    }
    std::vector<FeatureRows> rows;
    rows.reserve(data.subjects.size());
    for (const Subject& subject : data.subjects) {
        const auto entries = static_cast<Eigen::Index>(subject.entries.size());
        if (features == FeatureSet::all) {
            rows.emplace_back(
                Eigen::Map<const FeatureRows>(subject.features.data(), entries, width));
            continue;
        }
        FeatureRows latencies(entries, width);
        for (Eigen::Index e = 0; e < entries; ++e) {
            const RecordedEntry& entry = subject.entries[static_cast<std::size_t>(e)];
            for (Eigen::Index k = 0; k < width; ++k) {
                latencies(e, k) =
                    static_cast<double>(entry.latencyPs[static_cast<std::size_t>(k)]) /
                    kPicosecondsPerSecond;
            }
        }
        rows.push_back(std::move(latencies));
    }
    return rows;
}

// The stream of one subject's one enrolment: what a model draws depends on the seed, the
// subject's place in the data set and the enrolment's in the subject's, not on the thread.
std::uint64_t modelSeed(std::uint64_t seed, std::size_t subject, std::size_t enrolment) {
    return streamSeed(streamSeed(seed, subject), enrolment);
}

// An entry of the keypad's layout without holds has a row of NaN: it is no feature vector.
bool hasFeatures(const FeatureRows& rows, std::size_t entry) {
    return !std::isnan(rows(static_cast<Eigen::Index>(entry), 0));
}

// Those of the entries that have features: the ones that can train a model.
std::vector<std::size_t> withFeatures(const FeatureRows& rows,
                                      const std::vector<std::size_t>& entries) {
    std::vector<std::size_t> kept;
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(kept),
                 [&](std::size_t e) { return hasFeatures(rows, e); });
    return kept;
}

// The last `most` entries with features before entry `first`, in their order.
std::vector<std::size_t> lastWithFeatures(const FeatureRows& rows, std::size_t first,
                                          std::size_t most) {
    std::vector<std::size_t> kept;
    for (std::size_t e = first; e-- > 0 && kept.size() < most;) {
        if (hasFeatures(rows, e)) {
            kept.push_back(e);
        }
    }
    std::reverse(kept.begin(), kept.end());
    return kept;
}

// The score of a record's entry; NaN, no score, where the entry has no features.
double scoreOf(const TrainedDetector& model, const std::vector<FeatureRows>& features,
               const TestRecord& record) {
    const FeatureRows& rows = features[record.testSubject];
    if (!hasFeatures(rows, record.entry)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return model.score(rows.row(static_cast<Eigen::Index>(record.entry)).transpose());
}

// A record's score among its class's, unless it has none.
void addScore(std::vector<double>& scores, double score) {
    if (!std::isnan(score)) {
        scores.push_back(score);
    }
}

// The labelled updates on the benchmark protocol's one enrolment: each session of its genuine
// tests scored by a model trained on the entries with features before the session's first,
// the last N of them (sliding, N the training entries with features) or all (growing); the
// impostor records by every session's model.
DetectorScores retrainedScores(const std::string& name, const SubjectPlan& plan,
                               const SubjectOutcome& outcome,
                               const std::vector<FeatureRows>& features,
                               const std::vector<RecordedEntry>& entries,
                               const DetectorOptions& options) {
    const EnrolmentPlan& enrolment = plan.enrolments.front();
    const FeatureRows& rows = features[plan.subject];
    // A sliding window holds as many entries with features as the training entries have.
    const std::size_t window = withFeatures(rows, trainingEntriesOf(enrolment, options)).size();
    std::vector<double> genuine;
    std::vector<double> impostor;
    // Each session's model draws from a stream of its own, as an enrolment's does.
    std::size_t session = 0;
    for (std::size_t t = 0; t < enrolment.tests.size(); ++session) {
        const std::size_t first = enrolment.tests[t];
        const std::size_t most = options.retrain == Retrain::sliding ? window : first;
        const TrainingEntries training = rows(lastWithFeatures(rows, first, most), Eigen::all);
        const std::unique_ptr<TrainedDetector> model =
            trainDetector(name, training, modelSeed(options.seed, plan.subject, session));
        for (const TestRecord& record : outcome.tests) {
            const bool ofSession =
                record.genuine && entries[record.entry].session == entries[first].session;
            if (!record.genuine) {
                addScore(impostor, scoreOf(*model, features, record));
            } else if (ofSession) {
                addScore(genuine, scoreOf(*model, features, record));
                ++t;
            }
        }
    }
    return {{}, countScores(genuine), countScores(impostor)};
}

// One detector on one subject: a model for each enrolment, on that enrolment's training
// entries, and each record scored by its enrolment's model.
DetectorScores detectorScores(const std::string& name, const SubjectPlan& plan,
                              const SubjectOutcome& outcome,
                              const std::vector<FeatureRows>& features,
                              const DetectorOptions& options) {
    std::vector<std::unique_ptr<TrainedDetector>> models;
    for (std::size_t e = 0; e < plan.enrolments.size(); ++e) {
        const TrainingEntries entries = features[plan.subject](
            withFeatures(features[plan.subject], trainingEntriesOf(plan.enrolments[e], options)),
            Eigen::all);
        models.push_back(trainDetector(name, entries, modelSeed(options.seed, plan.subject, e)));
    }
    std::vector<double> byTest;
    std::vector<double> genuine;
    std::vector<double> impostor;
    byTest.reserve(outcome.tests.size());
    for (const TestRecord& record : outcome.tests) {
        const double score = scoreOf(*models[record.enrolment], features, record);
        byTest.push_back(score);
        addScore(record.genuine ? genuine : impostor, score);
    }
    return {std::move(byTest), countScores(genuine), countScores(impostor)};
}

}  // namespace

std::vector<std::size_t> trainingEntriesOf(const EnrolmentPlan& enrolment,
                                           const DetectorOptions& options) {
    if (!options.train) {
        return enrolment.training;
    }
    if (*options.train == 2) {
        return {enrolment.set, enrolment.verify};
    }
    const std::size_t count = std::min(*options.train, enrolment.training.size());
    return {enrolment.training.end() - static_cast<std::ptrdiff_t>(count),
            enrolment.training.end()};
}

std::optional<std::string> trainingFault(const DataSet& data, const Plan& plan,
                                         const DetectorOptions& options) {
    if (!options.train || *options.train == 2) {
        return std::nullopt;
    }
    for (const SubjectPlan& subject : plan.kept) {
        for (const EnrolmentPlan& enrolment : subject.enrolments) {
            if (enrolment.training.size() < *options.train) {
                return "--train " + std::to_string(*options.train) + ": subject '" +
                       data.subjects[subject.subject].name + "' has only " +
                       std::to_string(enrolment.training.size()) + " training entries";
            }
        }
    }
    return std::nullopt;
}

std::vector<DetectorRun> evaluateDetectors(const DataSet& data, const Plan& plan,
                                           const Evaluation& keypad, const DetectorOptions& options,
                                           unsigned threads) {
    std::vector<DetectorRun> runs;
    for (const std::string& name : options.names) {
        if (name != kKeypadDetector) {
            runs.push_back({name, std::vector<DetectorScores>(plan.kept.size())});
        }
    }
    if (runs.empty()) {
        return runs;
    }
    const std::vector<FeatureRows> features = featureRowsOf(data, options.features);
    // Each subject is one piece of work, written into its own slots; the fault of the
    // first subject in the plan's order is the one told, whatever thread met it.
    std::atomic<std::size_t> next{0};
    std::mutex faultMutex;
    std::size_t faultSubject = plan.kept.size();
    std::string fault;
    const auto work = [&] {
        for (std::size_t s = next++; s < plan.kept.size(); s = next++) {
            try {
                for (DetectorRun& run : runs) {
                    run.subjects[s] =
                        options.retrain == Retrain::none
                            ? detectorScores(run.name, plan.kept[s], keypad.subjects[s], features,
                                             options)
                            : retrainedScores(run.name, plan.kept[s], keypad.subjects[s], features,
                                              data.subjects[plan.kept[s].subject].entries, options);
                }
            } catch (const std::invalid_argument& error) {
                const std::lock_guard lock(faultMutex);
                if (s < faultSubject) {
                    faultSubject = s;
                    fault = "subject '" + keypad.subjects[s].name + "': " + error.what();
                }
            }
        }
    };
    runOnThreads(plan.kept.size(), threads, work);
    if (!fault.empty()) {
        throw std::invalid_argument(fault);
    }
    return runs;
}
