// Measures the verifier under tallowen-eval's sequential protocol on one data set (by default
// the shipped IIITBh set, whose first 8 keys the verifier takes): for its default design and
// for each choice changed alone (the window W, the prior's weight k and ratio c, the features),
// the per-subject mean FRR and FAR at the default threshold, the threshold that balances them
// and the EER of the curve over thresholds 0.50 to 4.00 by 0.01 (the benchmark's straddling
// rule). Then the time of one live decision, a test against a full template and its update.
// A benchmark, not a test. Usage: verifier_benchmark [FILE.csv]

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "CsvReader.h"
#include "Protocol.h"
#include "SequentialMeasures.h"
#include "VerifierEntries.h"

namespace {

struct Variant {
    const char* name;
    VerifierSettings settings;
    bool holds;
};

using Entries = std::vector<std::vector<EntryTimes>>;

Entries withoutHolds(Entries entries) {
    for (std::vector<EntryTimes>& subject : entries) {
        for (EntryTimes& entry : subject) {
            entry.holds.reset();
        }
    }
    return entries;
}

SequentialFigures figuresAt(const Entries& entries, const Plan& plan, VerifierSettings settings,
                            double threshold) {
    settings.threshold = threshold;
    return sequentialFigures(replaySequential(entries, plan, settings, kDefaultCheckpoint, 8),
                             std::nullopt);
}

void measure(const Variant& variant, const Entries& entries, const Plan& plan) {
    const Entries used = variant.holds ? entries : withoutHolds(entries);
    const SequentialFigures figures =
        figuresAt(used, plan, variant.settings, kDefaultVerifierThreshold);
    std::vector<ThresholdPoint> curve;
    for (int t = 50; t <= 400; ++t) {
        const double threshold = t / 100.0;
        const SequentialFigures at = figuresAt(used, plan, variant.settings, threshold);
        curve.push_back({threshold, at.frr.perSubject.mean, at.far.perSubject.mean});
    }
    const std::optional<EqualError> eer = curveEqualError(curve);
    std::printf("%-24s %7.2f %% %7.2f %% %8zu %11.2f %8.2f %%\n", variant.name,
                100 * figures.frr.perSubject.mean, 100 * figures.far.perSubject.mean,
                figures.absorbed, eer ? eer->k : std::nan(""),
                eer ? 100 * eer->rate : std::nan(""));
}

// The mean time of one test against a template of W entries with holds, updated after it.
void timeLiveDecision(const Entries& entries) {
    constexpr int kDecisions = 20'000;
    const std::vector<EntryTimes>& own = entries.front();
    RhythmVerifier verifier(VerifierSettings{}, own[0], own[1]);
    for (std::size_t e = 2; verifier.entries().size() < kTemplateWindow && e < own.size(); ++e) {
        verifier.test(own[e]);
    }
    std::size_t accepted = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int d = 0; d < kDecisions; ++d) {
        accepted += verifier.test(own[static_cast<std::size_t>(d) % own.size()]).accepted;
    }
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    std::printf(
        "\nA live decision (template of %zu entries, 15 features): %.2f us on average "
        "over %d (%zu accepted)\n",
        verifier.entries().size(), spent.count() / kDecisions, kDecisions, accepted);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string file = argc > 1 ? argv[1] : TALLOWEN_SOURCE_DIR "/data/IIITBh/IIITBh-Big.csv";
    DataSet data;
    if (const auto error = readEntryFile(file, data, {true, true})) {
        std::fprintf(stderr, "%s\n", error->message().c_str());
        return 2;
    }
    Protocol protocol;
    protocol.name = ProtocolName::sequential;
    const Plan plan = planSubjects(data, protocol);
    const Entries entries = verifierEntriesOf(data);

    const VerifierSettings base;
    const auto changed = [&](auto change) {
        VerifierSettings settings = base;
        change(settings);
        return settings;
    };
    // The default, then each choice changed alone.
    const std::vector<Variant> variants{
        {"default (W 20, k 5, c .15)", base, true},
        {"press-to-press only", base, false},
        {"no prior (k 0)", changed([](VerifierSettings& s) { s.prior.weight = 0; }), true},
        {"k 2", changed([](VerifierSettings& s) { s.prior.weight = 2; }), true},
        {"k 10", changed([](VerifierSettings& s) { s.prior.weight = 10; }), true},
        {"c .10", changed([](VerifierSettings& s) { s.prior.ratio = 0.10; }), true},
        {"c .20", changed([](VerifierSettings& s) { s.prior.ratio = 0.20; }), true},
        {"W 5", changed([](VerifierSettings& s) { s.window = 5; }), true},
        {"W 10", changed([](VerifierSettings& s) { s.window = 10; }), true},
        {"W 15", changed([](VerifierSettings& s) { s.window = 15; }), true},
        {"W 25", changed([](VerifierSettings& s) { s.window = 25; }), true},
        {"W 40", changed([](VerifierSettings& s) { s.window = 40; }), true},
    };
    std::printf("%s: %zu subjects, sequential protocol, checkpoint %zu, threshold %.2f\n",
                file.c_str(), plan.kept.size(), kDefaultCheckpoint, kDefaultVerifierThreshold);
    std::printf("%-24s %9s %9s %8s %11s %10s\n", "variant", "FRR", "FAR", "absorbed", "balance at",
                "curve EER");
    for (const Variant& variant : variants) {
        measure(variant, entries, plan);
    }
    timeLiveDecision(entries);
    return 0;
}
