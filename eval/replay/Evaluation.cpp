#include "Evaluation.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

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

// The entries of each planned subject as tick counts, worked out once for every model.
using SubjectTicks = std::vector<std::vector<PressTicks>>;

SubjectTicks ticksOf(const DataSet& data, const Plan& plan, std::int64_t tickPs) {
    SubjectTicks ticks(plan.kept.size());
    for (std::size_t p = 0; p < plan.kept.size(); ++p) {
        for (const RecordedEntry& entry : data.subjects[plan.kept[p].subject].entries) {
            ticks[p].push_back(pressTicks(entry, tickPs));
        }
    }
    return ticks;
}

// Counts tests by the first curve factor that accepts them, then sums those counts into
// the number each factor accepts.
std::vector<std::size_t> acceptedPerFactor(const std::vector<std::size_t>& firstAccepting) {
    std::vector<std::size_t> accepted(curveFactors().size());
    std::size_t running = 0;
    for (std::size_t i = 0; i < accepted.size(); ++i) {
        running += firstAccepting[i];
        accepted[i] = running;
    }
    return accepted;
}

SubjectOutcome evaluateSubject(const DataSet& data, const Plan& plan, const SubjectTicks& ticks,
                               std::size_t model, const Protocol& protocol) {
    const SubjectPlan& subject = plan.kept[model];
    SubjectOutcome outcome;
    outcome.name = data.subjects[subject.subject].name;
    MainClassData engine;
    const std::vector<PressTicks>& own = ticks[model];
    outcome.enrolled = enrolEntries(engine, own[subject.set], own[subject.verify]);

    // One slot past the last factor for tests that no factor accepts.
    std::vector<std::size_t> genuineFirst(curveFactors().size() + 1);
    std::vector<std::size_t> impostorFirst(curveFactors().size() + 1);
    const auto runTest = [&](const PressTicks& entry, VerdictCounts& counts,
                             std::vector<std::size_t>& first) {
        const Levels measured = replayTest(engine, entry);
        counts.add(verdictOf(*engine.report()));
        ++first[acceptingFactor(score(measured, outcome.enrolled))];
        return measured;
    };

    std::vector<Levels> genuine;
    for (std::size_t e = 0; e < own.size(); ++e) {
        if (e != subject.set && e != subject.verify) {
            genuine.push_back(runTest(own[e], outcome.genuine, genuineFirst));
        }
    }
    if (protocol.suggestFrr) {
        outcome.suggestion = suggestLevels(genuine, outcome.enrolled, *protocol.suggestFrr);
    }
    const auto acceptedBySuggestion = [&](Levels measured) {
        return outcome.suggestion &&
               verdictAt(measured, outcome.suggestion->levels) == Verdict::within;
    };
    outcome.suggestedGenuineAccepted = static_cast<std::size_t>(
        std::count_if(genuine.begin(), genuine.end(), acceptedBySuggestion));

    for (std::size_t other = 0; other < ticks.size(); ++other) {
        if (other == model) {
            continue;
        }
        const std::size_t count =
            std::min(ticks[other].size(), protocol.impostorEntries.value_or(ticks[other].size()));
        for (std::size_t e = 0; e < count; ++e) {
            const Levels measured = runTest(ticks[other][e], outcome.impostor, impostorFirst);
            outcome.suggestedImpostorAccepted += acceptedBySuggestion(measured) ? 1 : 0;
        }
    }
    outcome.genuineAccepted = acceptedPerFactor(genuineFirst);
    outcome.impostorAccepted = acceptedPerFactor(impostorFirst);
    return outcome;
}

}  // namespace

Evaluation evaluate(const DataSet& data, const Plan& plan, const Protocol& protocol,
                    unsigned threads, const Progress& progress) {
    const SubjectTicks ticks = ticksOf(data, plan, protocol.tickPs);
    Evaluation evaluation;
    evaluation.skipped = plan.skipped;
    evaluation.subjects.resize(plan.kept.size());

    // Each subject is one piece of work, written into its own slot, so the order of
    // completion never reaches the result.
    std::atomic<std::size_t> next{0};
    std::size_t done = 0;
    std::mutex progressMutex;
    const auto work = [&] {
        for (std::size_t model = next++; model < plan.kept.size(); model = next++) {
            evaluation.subjects[model] = evaluateSubject(data, plan, ticks, model, protocol);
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
