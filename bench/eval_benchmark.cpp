// Times the evaluation, curve included, on seeded synthetic data sets the size of the CMU
// keystroke benchmark (51 subjects x 400 entries, about a million tests) and with 4 and 16
// times as many tests, on one thread and on more; then the subjects bootstrap of the
// CMU-sized evaluation, 1000 resamples over its million scores. Each row is the median of
// several runs, with the load average beside it, since the figures of a shared machine vary
// from run to run; a
// benchmark, not a test.
// Usage: eval_benchmark [MAX_THREADS]

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Evaluation.h"
#include "Measures.h"
#include "Protocol.h"

namespace {

constexpr std::size_t kEntries = 400;

// Each subject has a rhythm of its own; its entries scatter around it by about 15 %.
DataSet syntheticData(std::size_t subjects, std::uint32_t seed) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> rhythm(80.0, 400.0);
    std::normal_distribution<double> scatter(1.0, 0.15);
    DataSet data;
    for (std::size_t s = 0; s < subjects; ++s) {
        // Not "s" + a string: GCC 12 warns falsely on that in Release.
        Subject subject{std::to_string(s).insert(0, 1, 's'), {}};
        std::array<double, kLatencyCount> base{};
        for (double& ms : base) {
            ms = rhythm(random);
        }
        for (std::size_t e = 0; e < kEntries; ++e) {
            RecordedEntry entry{1 + static_cast<std::int64_t>(e / 50),
                                static_cast<std::int64_t>(e % 50),
                                {},
                                EntryKind::unknown,
                                std::nullopt};
            for (int k = 0; k < kLatencyCount; ++k) {
                const double ms = std::max(0.0, base[k] * scatter(random));
                entry.latencyPs[k] = static_cast<std::int64_t>(std::llround(ms * 1e6)) * 1000;
            }
            subject.entries.push_back(entry);
        }
        data.subjectIndex.emplace(subject.name, s);
        data.subjects.push_back(std::move(subject));
    }
    return data;
}

}  // namespace

int main(int argc, char** argv) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned maxThreads = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : cores;
    std::vector<unsigned> threadCounts = {1, 2, maxThreads};
    threadCounts.erase(std::unique(threadCounts.begin(), threadCounts.end()), threadCounts.end());

    std::printf("%-6s %9s %11s %8s %9s %14s %14s %6s\n", "size", "subjects", "tests", "threads",
                "seconds", "tests/s", "s per 1M tests", "load");
    // 4 and 16 times the tests: twice and four times the subjects, since every subject
    // tests every other.
    for (const std::size_t factor : {1u, 2u, 4u}) {
        const DataSet data = syntheticData(51 * factor, 1);
        // As the program runs by default: no output reads the impostor tests one by one.
        Protocol protocol;
        protocol.impostorRecords = false;
        const Plan plan = planSubjects(data, protocol);
        // Fewer runs of the larger sizes, which vary less.
        const std::size_t runs = factor == 1 ? 9 : factor == 2 ? 5 : 3;
        for (const unsigned threads : threadCounts) {
            std::vector<double> times;
            Summary summary;
            for (std::size_t run = 0; run < runs; ++run) {
                const auto begin = std::chrono::steady_clock::now();
                summary = summarise(evaluate(data, plan, protocol, threads));
                times.push_back(
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - begin)
                        .count());
            }
            std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
            const double seconds = times[runs / 2];
            double load = 0.0;
            ::getloadavg(&load, 1);
            const double tests =
                static_cast<double>(summary.genuine.tests + summary.impostor.tests);
            std::printf("%-6s %9zu %11.0f %8u %9.3f %14.0f %14.3f %6.1f\n",
                        std::to_string(factor * factor).append(1, 'x').c_str(), summary.subjects,
                        tests, threads, seconds, tests / seconds, seconds / tests * 1e6, load);
            std::fflush(stdout);
        }
    }

    // The bootstrap's own time: the summary with it, less the summary without.
    const DataSet data = syntheticData(51, 1);
    const Protocol protocol;
    const Evaluation evaluation = evaluate(data, planSubjects(data, protocol), protocol, cores);
    std::printf("\n%-10s %8s %9s %8s %18s\n", "resamples", "threads", "seconds", "EER",
                "EER interval");
    for (const unsigned threads : threadCounts) {
        const auto begin = std::chrono::steady_clock::now();
        const Summary plain = summarise(evaluation);
        const auto middle = std::chrono::steady_clock::now();
        const Summary summary =
            summarise(evaluation, BootstrapOptions{kDefaultResamples, 1, threads});
        const auto end = std::chrono::steady_clock::now();
        const double seconds =
            std::chrono::duration<double>((end - middle) - (middle - begin)).count();
        const Interval eer = summary.bootstrap->intervals.eer;
        std::printf("%-10zu %8u %9.3f %8.4f   [%.4f, %.4f]\n", kDefaultResamples, threads, seconds,
                    plain.eer, eer.lo, eer.hi);
        std::fflush(stdout);
    }
    return 0;
}
