// Times the subjects bootstrap, 1000 resamples, on seeded synthetic scores the size of the
// CMU keystroke benchmark's protocol (51 subjects, 200 genuine and 250 impostor tests each),
// on one thread and on more. Prints one row per run; a benchmark, not a test.
// Usage: bootstrap_benchmark [MAX_THREADS]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "Bootstrap.h"

namespace {

constexpr std::size_t kSubjects = 51;
constexpr std::size_t kGenuine = 200;
constexpr std::size_t kImpostor = 250;

ScoreCounts randomScores(std::size_t count, std::lognormal_distribution<double>& score,
                         std::mt19937_64& random) {
    std::vector<double> scores(count);
    for (double& s : scores) {
        s = score(random);
    }
    return countScores(scores);
}

// Each subject's genuine scores centre on a factor of its own near 1, its impostors' about
// three times higher; the loose scores lie lower. Every score is distinct: the worst case
// for the pooled EER, which works over the distinct scores.
std::vector<SubjectScores> syntheticScores(std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::normal_distribution<double> centre(0.0, 0.4);
    std::vector<SubjectScores> subjects;
    for (std::size_t s = 0; s < kSubjects; ++s) {
        const double own = centre(random);
        std::lognormal_distribution<double> genuine(own, 0.6);
        std::lognormal_distribution<double> impostor(own + 1.1, 0.8);
        std::lognormal_distribution<double> looseGenuine(own - 0.5, 0.6);
        std::lognormal_distribution<double> looseImpostor(own + 0.6, 0.8);
        subjects.push_back({randomScores(kGenuine, genuine, random),
                            randomScores(kImpostor, impostor, random),
                            randomScores(kGenuine, looseGenuine, random),
                            randomScores(kImpostor, looseImpostor, random)});
    }
    return subjects;
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t maxThreads = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 2;
    const std::vector<SubjectScores> subjects = syntheticScores(1);
    std::printf("%-8s %-10s %-8s %s\n", "threads", "resamples", "seconds", "EER interval");
    for (std::size_t threads = 1; threads <= std::max<std::size_t>(1, maxThreads); threads *= 2) {
        const auto start = std::chrono::steady_clock::now();
        const BootstrapIntervals intervals =
            subjectsBootstrap(subjects, {kDefaultResamples, 1, threads, 0.95});
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        std::printf("%-8zu %-10zu %-8.3f [%.4f, %.4f]\n", threads, kDefaultResamples,
                    elapsed.count(), intervals.eer.lo, intervals.eer.hi);
    }
    return 0;
}
