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

// The entries of every subject, skipped ones too, as tick counts worked out once for every
// model.
using SubjectTicks = std::vector<std::vector<PressTicks>>;

SubjectTicks ticksOf(const DataSet& data, std::int64_t tickPs) {
    SubjectTicks ticks(data.subjects.size());
    for (std::size_t s = 0; s < data.subjects.size(); ++s) {
        ticks[s].reserve(data.subjects[s].entries.size());
        for (const RecordedEntry& entry : data.subjects[s].entries) {
            ticks[s].push_back(pressTicks(entry, tickPs));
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
        for (const ImpostorTests& other : plan.impostors) {
            impostorTests += other.entries.size();
        }
        impostorTests *= plan.enrolments.size();
        outcome.genuineScores.reserve(genuineTests);
        outcome.impostorScores.reserve(impostorTests);
        outcome.tests.reserve(genuineTests + impostorTests);
        for (std::size_t n = 0; n < plan.enrolments.size(); ++n) {
            runEnrolment(plan, n);
        }
        sortScores(outcome.genuineScores);
        sortScores(outcome.impostorScores);
        return std::move(outcome);
    }

  private:
    // One test of enrolment n by entry e of subject `tested`; its measured levels.
    Levels test(std::size_t n, std::size_t tested, std::size_t e, bool genuine) {
        const Levels enrolled = outcome.enrolments[n];
        const Levels measured = replayTest(engine, ticks[tested][e]);
        const Verdict verdict = verdictOf(*engine.report());
        const double testScore = score(measured, enrolled);
        (genuine ? outcome.genuine : outcome.impostor).add(verdict);
        (genuine ? outcome.genuineScores : outcome.impostorScores).push_back(testScore);
        outcome.tests.push_back(
            {n, tested, e, genuine, testScore, looseScore(measured, enrolled), verdict});
        return measured;
    }

    void runEnrolment(const SubjectPlan& subjectPlan, std::size_t n) {
        const std::size_t subject = subjectPlan.subject;
        const EnrolmentPlan& plan = subjectPlan.enrolments[n];
        const std::vector<PressTicks>& own = ticks[subject];
        const Levels enrolled = enrolEntries(engine, own[plan.set], own[plan.verify]);
        outcome.enrolments.push_back(enrolled);

        std::vector<Levels> genuine;
        for (const std::size_t e : plan.tests) {
            const Levels measured = test(n, subject, e, true);
            genuine.push_back(measured);
            if (const auto& typed = data.subjects[subject].entries[e].levelsAsTyped) {
                outcome.genuineAsTyped.add(verdictAt(measured, {(*typed)[0], (*typed)[1]}));
            }
        }
        const bool suggesting = n + 1 == subjectPlan.enrolments.size() && protocol.suggestFrr;
        if (suggesting) {
            outcome.suggestion = suggestLevels(genuine, enrolled, *protocol.suggestFrr);
            outcome.suggestedGenuineTests = genuine.size();
            outcome.suggestedGenuineAccepted = static_cast<std::size_t>(
                std::count_if(genuine.begin(), genuine.end(),
                              [&](Levels measured) { return acceptedBySuggestion(measured); }));
        }

        for (const ImpostorTests& other : subjectPlan.impostors) {
            for (const std::size_t e : other.entries) {
                const Levels measured = test(n, other.subject, e, false);
                if (suggesting) {
                    ++outcome.suggestedImpostorTests;
                    outcome.suggestedImpostorAccepted += acceptedBySuggestion(measured) ? 1 : 0;
                }
            }
        }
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
