// The replay of every planned subject: each enrolment, its own tests and every other
// subject's entries as impostors, through the keypad's engine and verdict, into scores.

#include "Evaluation.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "ScoreSort.h"
#include "Scores.h"

void VerdictCounts::add(Verdict verdict) {
    ++tests;
    switch (verdict) {
        case Verdict::within:
            ++within;
            break;
        case Verdict::outwithOne:
            ++outwithOne;
            break;
        case Verdict::outwithAll:
            ++outwithAll;
            break;
    }
}

void VerdictCounts::add(const VerdictCounts& other) {
    tests += other.tests;
    within += other.within;
    outwithOne += other.outwithOne;
    outwithAll += other.outwithAll;
}

namespace {

// An entry's press ticks, for an enrolment, and its capture as a test entry, worked out once
// for every model.
struct TimedEntry {
    PressTicks ticks;
    CapturedEntry test;
};
// The entries of every subject, skipped ones too.
using SubjectTicks = std::vector<std::vector<TimedEntry>>;

SubjectTicks ticksOf(const DataSet& data, std::int64_t tickPs) {
    SubjectTicks ticks(data.subjects.size());
    for (std::size_t s = 0; s < data.subjects.size(); ++s) {
        ticks[s].reserve(data.subjects[s].entries.size());
        for (const RecordedEntry& entry : data.subjects[s].entries) {
            const PressTicks pressed = pressTicks(entry, tickPs);
            ticks[s].push_back({pressed, captureTest(pressed)});
        }
    }
    return ticks;
}

class SubjectReplay {
  public:
    SubjectReplay(const DataSet& data, const SubjectTicks& ticks, const Protocol& protocol)
        : data(data), ticks(ticks), protocol(protocol) {}

    SubjectOutcome run(const SubjectPlan& plan) {
        outcome = SubjectOutcome{};
        outcome.name = data.subjects[plan.subject].name;
        std::size_t genuineTests = 0;
        for (const EnrolmentPlan& enrolment : plan.enrolments) {
            genuineTests += enrolment.tests.size();
        }
        std::size_t impostorTests = 0;
        for (std::size_t other = 0; other < ticks.size(); ++other) {
            impostorTests += other == plan.subject ? 0 : impostorsFrom(other);
        }
        outcome.genuineScores.reserve(genuineTests);
        outcome.impostorScores.reserve(impostorTests * plan.enrolments.size());
        for (std::size_t n = 0; n < plan.enrolments.size(); ++n) {
            runEnrolment(plan.subject, plan.enrolments[n], n + 1 == plan.enrolments.size());
        }
        sortScores(outcome.genuineScores);
        sortScores(outcome.impostorScores);
        return std::move(outcome);
    }

  private:
    Levels test(const TimedEntry& entry, Levels enrolled, VerdictCounts& counts,
                std::vector<double>& scores) {
        const Levels measured = measureTest(engine, entry.test);
        counts.add(verdictAt(measured, enrolled));
        scores.push_back(score(measured, enrolled));
        return measured;
    }

    void runEnrolment(std::size_t subject, const EnrolmentPlan& plan, bool last) {
        const std::vector<TimedEntry>& own = ticks[subject];
        const Levels enrolled = enrolEntries(engine, own[plan.set].ticks, own[plan.verify].ticks);
        outcome.enrolments.push_back(enrolled);

        std::vector<Levels> genuine;
        for (const std::size_t e : plan.tests) {
            const Levels measured = test(own[e], enrolled, outcome.genuine, outcome.genuineScores);
            genuine.push_back(measured);
            if (const auto& typed = data.subjects[subject].entries[e].levelsAsTyped) {
                outcome.genuineAsTyped.add(verdictAt(measured, {(*typed)[0], (*typed)[1]}));
            }
        }
        const bool suggesting = last && protocol.suggestFrr;
        if (suggesting) {
            outcome.suggestion = suggestLevels(genuine, enrolled, *protocol.suggestFrr);
            outcome.suggestedGenuineTests = genuine.size();
            outcome.suggestedGenuineAccepted = static_cast<std::size_t>(
                std::count_if(genuine.begin(), genuine.end(),
                              [&](Levels measured) { return acceptedBySuggestion(measured); }));
        }

        // Compared by place in the data set, so a subject never meets its own entries.
        for (std::size_t other = 0; other < ticks.size(); ++other) {
            if (other == subject) {
                continue;
            }
            for (std::size_t e = 0; e < impostorsFrom(other); ++e) {
                const Levels measured =
                    test(ticks[other][e], enrolled, outcome.impostor, outcome.impostorScores);
                if (suggesting) {
                    ++outcome.suggestedImpostorTests;
                    outcome.suggestedImpostorAccepted += acceptedBySuggestion(measured) ? 1 : 0;
                }
            }
        }
    }

    // How many of another subject's entries test this one as impostors.
    std::size_t impostorsFrom(std::size_t other) const {
        return std::min(ticks[other].size(),
                        protocol.impostorEntries.value_or(ticks[other].size()));
    }

    bool acceptedBySuggestion(Levels measured) const {
        return outcome.suggestion &&
               verdictAt(measured, outcome.suggestion->levels) == Verdict::within;
    }

    const DataSet& data;
    const SubjectTicks& ticks;
    const Protocol& protocol;
    MainClassData engine;
    SubjectOutcome outcome;
};

}  // namespace

Evaluation evaluate(const DataSet& data, const Plan& plan, const Protocol& protocol,
                    unsigned threads, const Progress& progress) {
    const SubjectTicks ticks = ticksOf(data, protocol.tickPs);
    Evaluation evaluation;
    evaluation.skipped = plan.skipped;
    evaluation.subjects.resize(plan.kept.size());

    // Each subject is one piece of work, written into its own slot, so the order of
    // completion never reaches the result.
    std::atomic<std::size_t> next{0};
    std::size_t done = 0;
    std::mutex progressMutex;
    const auto work = [&] {
        SubjectReplay replay(data, ticks, protocol);
        for (std::size_t model = next++; model < plan.kept.size(); model = next++) {
            evaluation.subjects[model] = replay.run(plan.kept[model]);
            if (progress) {
                const std::lock_guard lock(progressMutex);
                progress(++done, plan.kept.size());
            }
        }
    };
    const unsigned count = std::max(1u, std::min<unsigned>(threads, plan.kept.size()));
    std::vector<std::thread> workers;
    for (unsigned t = 1; t < count; ++t) {
        workers.emplace_back(work);
    }
    work();
    for (std::thread& worker : workers) {
        worker.join();
    }
    return evaluation;
}
