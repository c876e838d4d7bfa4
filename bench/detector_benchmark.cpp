// Times every detector of eval/detectors, training and scoring, on seeded synthetic data of
// the CMU keystroke benchmark's shape (51 subjects, 31 features, 200 training entries, 200
// genuine and 250 impostor tests a subject), and with 2 and 4 times the tests, on 1 and 2
// threads. Prints one row per detector and run (the best of three), then the totals. Then
// times the whole benchmark run as tallowen-eval does it (--protocol benchmark --features all
// --detectors all, the bootstrap at 1000) on the same data as a data set: the replay and the
// keypad's figures, the detectors, and every detector's figures. A benchmark, not a test.
//
// With --departures FILE (a data set in the benchmark's layout, such as the CMU file or the
// shipped IIITBh), it measures instead the two rows where the benchmark's published table
// departs from its paper's text, each as the text has it and as the publication's figure
// comes out: mahalanobis-normed beside plain mahalanobis (the published normed row equals the
// plain one), and k-means scored by the nearest centre (the text) and by the farthest (what
// matches the published row), over seeds 1 to 5. The farthest-centre variant is no detector of
// tallowen-eval, so it is built here from kMeansCentres.
// With --whole-run, only the whole run is timed. With --protocol-all N, two detectors under
// --protocol all on N synthetic subjects of 400 entries, the bootstrap off (timeProtocolAll).
// Usage: detector_benchmark [--whole-run | --departures FILE | --protocol-all N]

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "CsvReader.h"
#include "DetectorEvaluation.h"
#include "DetectorMeasures.h"
#include "DetectorRegistry.h"
#include "Evaluation.h"
#include "KMeansDetector.h"
#include "Measures.h"
#include "SplitMix64.h"

namespace {

constexpr int kSubjects = 51;
constexpr int kKeys = 11;  // ".tie5Roanl" and Return
constexpr int kFeatures = 3 * kKeys - 2;
constexpr int kTraining = 200;
constexpr int kGenuine = 200;
constexpr int kImpostorsPerSubject = 5;

// Seconds rounded to 4 decimals, as the CMU file gives them.
double fourDecimals(double seconds) {
    return std::round(seconds * 1e4) / 1e4;
}

struct SubjectData {
    TrainingEntries training;
    TrainingEntries genuine;
    TrainingEntries impostor;  // the first entries of every other subject
};

// Each subject has a rhythm of its own, its entries scatter around it by about 15 %. The
// columns are in the CMU order (H, DD, UD for each key but the last, then its H), and each
// DD is H + UD, so that the covariance is singular as on the real data.
std::vector<TrainingEntries> syntheticEntries(int testFactor, std::uint32_t seed,
                                              int subjects = kSubjects) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> hold(0.06, 0.15);
    std::uniform_real_distribution<double> upDown(-0.02, 0.5);
    std::normal_distribution<double> scatter(1.0, 0.15);
    std::vector<TrainingEntries> entries;
    for (int s = 0; s < subjects; ++s) {
        Eigen::VectorXd holds(kKeys), upDowns(kKeys - 1);
        for (double& h : holds) {
            h = hold(random);
        }
        for (double& ud : upDowns) {
            ud = upDown(random);
        }
        TrainingEntries subject(kTraining + kGenuine * testFactor, kFeatures);
        for (Eigen::Index e = 0; e < subject.rows(); ++e) {
            for (int k = 0; k < kKeys; ++k) {
                const double h = fourDecimals(holds(k) * scatter(random));
                subject(e, 3 * k) = h;
                if (k + 1 < kKeys) {
                    const double ud = fourDecimals(upDowns(k) * scatter(random));
                    subject(e, 3 * k + 1) = fourDecimals(h + ud);
                    subject(e, 3 * k + 2) = ud;
                }
            }
        }
        entries.push_back(std::move(subject));
    }
    return entries;
}

std::vector<SubjectData> syntheticData(int testFactor, std::uint32_t seed) {
    const std::vector<TrainingEntries> entries = syntheticEntries(testFactor, seed);
    const int impostors = kImpostorsPerSubject * testFactor;
    std::vector<SubjectData> data;
    for (int s = 0; s < kSubjects; ++s) {
        SubjectData subject{entries[s].topRows(kTraining),
                            entries[s].bottomRows(kGenuine * testFactor),
                            TrainingEntries((kSubjects - 1) * impostors, kFeatures)};
        for (int other = 0, row = 0; other < kSubjects; ++other) {
            if (other != s) {
                subject.impostor.middleRows(row, impostors) = entries[other].topRows(impostors);
                row += impostors;
            }
        }
        data.push_back(std::move(subject));
    }
    return data;
}

struct Timing {
    double trainSeconds = 0;
    double scoreSeconds = 0;
    double checksum = 0;  // keeps the scores from being optimised away
};

double secondsSince(std::chrono::steady_clock::time_point begin) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// Trains the detector on every subject, then scores every test, the subjects spread over the
// threads; each phase timed as a whole.
Timing timeOnce(const std::string& name, const std::vector<SubjectData>& data, unsigned threads) {
    const auto overSubjects = [&](auto&& work) {
        std::vector<std::thread> workers;
        for (unsigned t = 0; t < threads; ++t) {
            workers.emplace_back([&, t] {
                for (std::size_t s = t; s < data.size(); s += threads) {
                    work(s);
                }
            });
        }
        for (std::thread& worker : workers) {
            worker.join();
        }
    };
    Timing timing;
    std::vector<std::unique_ptr<TrainedDetector>> models(data.size());
    auto begin = std::chrono::steady_clock::now();
    overSubjects([&](std::size_t s) { models[s] = trainDetector(name, data[s].training); });
    timing.trainSeconds = secondsSince(begin);

    std::vector<double> sums(data.size());
    begin = std::chrono::steady_clock::now();
    overSubjects([&](std::size_t s) {
        double sum = 0;  // summed here, not in sums, which the threads' cache lines share
        for (const TrainingEntries* tests : {&data[s].genuine, &data[s].impostor}) {
            for (Eigen::Index i = 0; i < tests->rows(); ++i) {
                sum += models[s]->score(tests->row(i).transpose());
            }
        }
        sums[s] = sum;
    });
    timing.scoreSeconds = secondsSince(begin);
    for (const double sum : sums) {
        timing.checksum += sum;
    }
    return timing;
}

// The best of three runs, as the machine may be busy with other work.
Timing timeDetector(const std::string& name, const std::vector<SubjectData>& data,
                    unsigned threads) {
    Timing best = timeOnce(name, data, threads);
    for (int run = 1; run < 3; ++run) {
        const Timing timing = timeOnce(name, data, threads);
        best.trainSeconds = std::min(best.trainSeconds, timing.trainSeconds);
        best.scoreSeconds = std::min(best.scoreSeconds, timing.scoreSeconds);
    }
    return best;
}

constexpr int kSessionEntries = 50;

// The same entries as a data set in the benchmark's layout: sessions of 50, the first four
// training; the latencies are the first seven DD columns.
DataSet syntheticDataSet(int testFactor, std::uint32_t seed, int subjects = kSubjects) {
    const std::vector<TrainingEntries> entries = syntheticEntries(testFactor, seed, subjects);
    DataSet data;
    for (int k = 0; k < kFeatures; ++k) {
        data.featureNames.push_back(std::to_string(k).insert(0, 1, 'F'));
    }
    for (int s = 0; s < subjects; ++s) {
        Subject subject{std::to_string(s).insert(0, 1, 's'), {}};
        for (Eigen::Index e = 0; e < entries[s].rows(); ++e) {
            RecordedEntry entry{1 + e / kSessionEntries,
                                1 + e % kSessionEntries,
                                {},
                                EntryKind::unknown,
                                std::nullopt};
            for (int k = 0; k < kLatencyCount; ++k) {
                entry.latencyPs[k] = std::llround(entries[s](e, 3 * k + 1) * 1e4) * 100'000'000;
            }
            subject.features.resize(static_cast<std::size_t>(e + 1) * kFeatures);
            for (int k = 0; k < kFeatures; ++k) {
                subject.features[static_cast<std::size_t>(e * kFeatures + k)] = entries[s](e, k);
            }
            subject.entries.push_back(entry);
        }
        data.subjectIndex.emplace(subject.name, data.subjects.size());
        data.subjects.push_back(std::move(subject));
    }
    return data;
}

// The whole run of tallowen-eval on the benchmark, its three parts timed one after another.
void timeWholeRun(int testFactor, unsigned threads) {
    const DataSet data = syntheticDataSet(testFactor, 1);
    Protocol protocol;
    protocol.name = ProtocolName::benchmark;
    protocol.impostorEntries = kImpostorsPerSubject * static_cast<std::size_t>(testFactor);
    const BootstrapOptions bootstrap{kDefaultResamples, 1, threads, 0.95};
    auto begin = std::chrono::steady_clock::now();
    const Plan plan = planSubjects(data, protocol);
    const Evaluation evaluation = evaluate(data, plan, protocol, threads);
    const Summary summary = summarise(evaluation, bootstrap);
    const double replaySeconds = secondsSince(begin);

    begin = std::chrono::steady_clock::now();
    const std::vector<DetectorRun> runs = evaluateDetectors(
        data, plan, evaluation, {parseDetectorList("all"), FeatureSet::all, {}}, threads);
    const double detectorSeconds = secondsSince(begin);

    begin = std::chrono::steady_clock::now();
    double checksum = summary.eer;
    for (const DetectorRun& run : runs) {
        checksum += detectorFigures(run, bootstrap).intervals.eer.hi;
    }
    const double figureSeconds = secondsSince(begin);
    const double tests = static_cast<double>(summary.genuine.tests + summary.impostor.tests);
    const double total = replaySeconds + detectorSeconds + figureSeconds;
    std::printf("%4dx %8.0f %8u %9.3f %9.3f %9.3f %9.3f %12.2f   (checksum %.6g)\n", testFactor,
                tests, threads, replaySeconds, detectorSeconds, figureSeconds, total,
                total / tests * 1e6, checksum);
    std::fflush(stdout);
}

// --protocol all on `subjects` synthetic subjects of 400 entries: each detector trains on the
// enrolment pair and is tested by every entry of every other subject, which makes the figures'
// pooled scores, not the detectors, the cost. The bootstrap is off, as the figures' own work
// is what is timed.
void timeProtocolAll(int subjects, unsigned threads) {
    const DataSet data = syntheticDataSet(1, 1, subjects);
    Protocol protocol;
    protocol.name = ProtocolName::all;
    auto begin = std::chrono::steady_clock::now();
    const Plan plan = planSubjects(data, protocol);
    const Evaluation evaluation = evaluate(data, plan, protocol, threads);
    const double replaySeconds = secondsSince(begin);
    begin = std::chrono::steady_clock::now();
    const std::vector<DetectorRun> runs =
        evaluateDetectors(data, plan, evaluation,
                          {{"manhattan-scaled", "nn-mahalanobis"}, FeatureSet::all, {}}, threads);
    const double detectorSeconds = secondsSince(begin);
    begin = std::chrono::steady_clock::now();
    double checksum = 0;
    for (const DetectorRun& run : runs) {
        checksum += detectorFigures(run, {0, 1, threads, 0.95}).pooledEer;
    }
    const double figureSeconds = secondsSince(begin);
    std::printf("%8d %8u %9.3f %9.3f %9.3f   (checksum %.6g)\n", subjects, threads, replaySeconds,
                detectorSeconds, figureSeconds, checksum);
    std::fflush(stdout);
}

void printFigures(const char* row, const DetectorFigures& figures) {
    std::printf("%-42s %.4f (%.4f)   %.4f\n", row, figures.eer.mean, figures.eer.sd,
                figures.zeroMissFar.mean);
}

// k-means with the farthest of the centres as the score, on the replay's very tests, each
// subject's centres from the stream that tallowen-eval's k-means draws from.
DetectorRun farthestCentreRun(const DataSet& data, const Plan& plan, const Evaluation& replay,
                              std::uint64_t seed) {
    const auto width = static_cast<Eigen::Index>(data.featureNames.size());
    const auto rowsOf = [&](std::size_t subject) {
        const Subject& s = data.subjects[subject];
        return Eigen::Map<
            const Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>>(
            s.features.data(), static_cast<Eigen::Index>(s.entries.size()), width);
    };
    DetectorRun run{"k-means (farthest)", {}};
    for (std::size_t s = 0; s < plan.kept.size(); ++s) {
        const SubjectPlan& subject = plan.kept[s];
        const TrainingEntries training =
            rowsOf(subject.subject)(subject.enrolments[0].training, Eigen::all);
        SplitMix64 random(streamSeed(streamSeed(seed, subject.subject), 0));
        const Eigen::MatrixXd centres = kMeansCentres(training, kKMeansClusters, random);
        std::vector<double> genuine;
        std::vector<double> impostor;
        for (const TestRecord& record : replay.subjects[s].tests) {
            const Eigen::RowVectorXd test = rowsOf(record.testSubject).row(record.entry);
            const double score =
                std::sqrt((centres.rowwise() - test).rowwise().squaredNorm().maxCoeff());
            (record.genuine ? genuine : impostor).push_back(score);
        }
        run.subjects.push_back({{}, countScores(genuine), countScores(impostor)});
    }
    return run;
}

int measureDepartures(const std::string& path) {
    DataSet data;
    if (const auto error = readEntryFile(path, data, {true})) {
        std::fprintf(stderr, "%s\n", error->message().c_str());
        return 1;
    }
    Protocol protocol;
    protocol.name = ProtocolName::benchmark;
    const Plan plan = planSubjects(data, protocol);
    const Evaluation replay = evaluate(data, plan, protocol, 2);
    const BootstrapOptions none{0, 1, 1, 0.95};
    std::printf("%-42s %s\n", "per-subject EER, mean (sd)", "zero-miss FAR");
    for (const std::uint64_t seed : {1U, 2U, 3U, 4U, 5U}) {
        DetectorOptions options{
            {"mahalanobis", "mahalanobis-normed", "k-means"}, FeatureSet::all, {}, seed};
        const std::vector<DetectorRun> runs = evaluateDetectors(data, plan, replay, options, 2);
        if (seed == 1) {
            printFigures("mahalanobis (the published normed)", detectorFigures(runs[0], none));
            printFigures("mahalanobis-normed (the text)", detectorFigures(runs[1], none));
        }
        const std::string seedText = ", seed " + std::to_string(seed);
        printFigures(("k-means nearest (the text)" + seedText).c_str(),
                     detectorFigures(runs[2], none));
        printFigures(("k-means farthest (the published)" + seedText).c_str(),
                     detectorFigures(farthestCentreRun(data, plan, replay, seed), none));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--departures") {
        return measureDepartures(argv[2]);
    }
    if (argc == 3 && std::string(argv[1]) == "--protocol-all") {
        std::printf("%8s %8s %9s %9s %9s\n", "subjects", "threads", "replay s", "detect s",
                    "figures s");
        for (const unsigned threads : {1u, 2u}) {
            timeProtocolAll(std::stoi(argv[2]), threads);
        }
        return 0;
    }
    const bool wholeRunOnly = argc == 2 && std::string(argv[1]) == "--whole-run";
    if (argc != 1 && !wholeRunOnly) {
        std::fprintf(stderr,
                     "usage: detector_benchmark [--whole-run | --departures FILE | "
                     "--protocol-all SUBJECTS]\n");
        return 2;
    }
    std::printf("%-22s %5s %8s %8s %9s %9s %12s\n", "detector", "size", "tests", "threads",
                "train s", "score s", "us per test");
    for (const int factor : {1, 2, 4}) {
        if (wholeRunOnly) {
            break;
        }
        const std::vector<SubjectData> data = syntheticData(factor, 1);
        const double tests = static_cast<double>(kSubjects) *
                             static_cast<double>(data[0].genuine.rows() + data[0].impostor.rows());
        for (const unsigned threads : {1u, 2u}) {
            Timing total;
            for (const std::string_view name : knownDetectorNames()) {
                if (name == kKeypadDetector) {
                    continue;
                }
                const Timing timing = timeDetector(std::string(name), data, threads);
                std::printf("%-22s %4dx %8.0f %8u %9.4f %9.4f %12.3f\n", std::string(name).c_str(),
                            factor, tests, threads, timing.trainSeconds, timing.scoreSeconds,
                            timing.scoreSeconds / tests * 1e6);
                total.trainSeconds += timing.trainSeconds;
                total.scoreSeconds += timing.scoreSeconds;
                total.checksum += timing.checksum;
            }
            std::printf("%-22s %4dx %8.0f %8u %9.4f %9.4f %12.3f   (checksum %.6g)\n", "all",
                        factor, tests, threads, total.trainSeconds, total.scoreSeconds,
                        total.scoreSeconds / tests * 1e6, total.checksum);
        }
    }
    std::printf(
        "\nThe whole run: replay with the keypad's figures and bootstrap, detectors, their "
        "figures and bootstraps\n");
    std::printf("%5s %8s %8s %9s %9s %9s %9s %12s\n", "size", "tests", "threads", "replay s",
                "detect s", "figures s", "total s", "us per test");
    for (const int factor : {1, 2, 4}) {
        for (const unsigned threads : {1u, 2u}) {
            timeWholeRun(factor, threads);
        }
    }
}
