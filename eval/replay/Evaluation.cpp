// The replay of every planned subject: each enrolment, its own tests and every other
// subject's entries as impostors, through the keypad's engine and verdict, into scores.

#include "Evaluation.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <mutex>

#include "Roc.h"
#include "ScoreCounts.h"
#include "Scores.h"
#include "WorkerThreads.h"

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

// One enrolment's scores as its tests are replayed, before they are counted. Kept by the
// replay from enrolment to enrolment, so that its lists are allocated once a thread.
struct EnrolmentScores {
    std::vector<double> genuine;
    std::vector<double> impostor;
    std::vector<double> looseGenuine;
    std::vector<double> looseImpostor;

    void clear() {
        for (auto* list : {&genuine, &impostor, &looseGenuine, &looseImpostor}) {
            list->clear();
        }
    }
};

class SubjectReplay {
  public:
    SubjectReplay(const DataSet& data, const Plan& wholePlan, const SubjectTicks& ticks,
                  const Protocol& protocol)
        : data(data), wholePlan(wholePlan), ticks(ticks), protocol(protocol) {}

    // The subject's outcome, and its scores into `scoresOut`.
    SubjectOutcome run(const SubjectPlan& plan, SubjectScores& scoresOut) {
        outcome = SubjectOutcome{};
        enrolmentScores.clear();
        outcome.name = data.subjects[plan.subject].name;
        std::size_t genuineTests = 0;
        for (const EnrolmentPlan& enrolment : plan.enrolments) {
            genuineTests += enrolment.tests.size();
        }
        const std::size_t impostorTests =
            impostorTestsOf(wholePlan, plan.subject) * plan.enrolments.size();
        outcome.tests.reserve(genuineTests + (protocol.impostorRecords ? impostorTests : 0));
        for (std::size_t n = 0; n < plan.enrolments.size(); ++n) {
            runEnrolment(plan, n);
        }
        // One merge of every enrolment's counts: merging each into the last would go over
        // the subject's counts once an enrolment, and a sweep has hundreds.
        for (ScoreCounts SubjectScores::*list :
             {&SubjectScores::genuine, &SubjectScores::impostor, &SubjectScores::looseGenuine,
              &SubjectScores::looseImpostor}) {
            std::vector<const ScoreCounts*> lists;
            for (const SubjectScores& enrolment : enrolmentScores) {
                lists.push_back(&(enrolment.*list));
            }
            scoresOut.*list = mergeCounts(lists);
        }
        return std::move(outcome);
    }

  private:
    // One test of enrolment n by entry e of subject `tested`; its measured levels.
    Levels test(std::size_t n, std::size_t tested, std::size_t e, bool genuine) {
        const Levels enrolled = outcome.enrolments[n];
        const Levels measured = engine.measureEntry(ticks[tested][e].test);
        const Verdict verdict = verdictOf(measured, enrolled);
        const TestScores testScores = scoresOf(measured, enrolled);
        (genuine ? outcome.genuine : outcome.impostor).add(verdict);
        if (protocol.enrolSweep) {
            EnrolmentCounts& own = outcome.byEnrolment[n];
            (genuine ? own.genuine : own.impostor).add(verdict);
        }
        (genuine ? pending.genuine : pending.impostor).push_back(testScores.strict);
        (genuine ? pending.looseGenuine : pending.looseImpostor).push_back(testScores.loose);
        if (genuine || protocol.impostorRecords) {
            outcome.tests.push_back({testScores.strict, testScores.loose,
                                     static_cast<std::uint32_t>(n),
                                     static_cast<std::uint32_t>(tested),
                                     static_cast<std::uint32_t>(e), genuine, verdict});
        }
        return measured;
    }

    void runEnrolment(const SubjectPlan& subjectPlan, std::size_t n) {
        const std::size_t subject = subjectPlan.subject;
        const EnrolmentPlan& plan = subjectPlan.enrolments[n];
        const std::vector<TimedEntry>& own = ticks[subject];
        const Levels enrolled = enrolEntries(engine, own[plan.set].ticks, own[plan.verify].ticks);
        outcome.enrolments.push_back(enrolled);
        if (protocol.enrolSweep) {
            outcome.byEnrolment.emplace_back();
        }
        pending.clear();

        std::vector<Levels> genuine;
        for (const std::size_t e : plan.tests) {
            const Levels measured = test(n, subject, e, true);
            genuine.push_back(measured);
            if (const auto& typed = data.subjects[subject].entries[e].levelsAsTyped) {
                outcome.genuineAsTyped.add(verdictOf(measured, {(*typed)[0], (*typed)[1]}));
            }
        }
        const bool suggesting = n + 1 == subjectPlan.enrolments.size() && protocol.suggestFrr;
        std::vector<Levels> impostors;
        for (std::size_t other = 0; other < wholePlan.impostorEntries.size(); ++other) {
            if (other == subject) {
                continue;
            }
            for (std::size_t e = 0; e < wholePlan.impostorEntries[other]; ++e) {
                const Levels measured = test(n, other, e, false);
                if (suggesting) {
                    impostors.push_back(measured);
                }
            }
        }
        if (suggesting) {
            suggest(genuine, impostors, enrolled, *protocol.suggestFrr);
        }
        const SubjectScores& counted = enrolmentScores.emplace_back(
            SubjectScores{countScores(pending.genuine), countScores(pending.impostor),
                          countScores(pending.looseGenuine), countScores(pending.looseImpostor)});
        if (protocol.enrolSweep) {
            const auto eer = equalErrorRate(counted.genuine, counted.impostor);
            outcome.byEnrolment[n].eer = eer ? eer->rate : std::numeric_limits<double>::quiet_NaN();
        }
    }

    // For the enrolment in force at the end: the levels fitted on all its genuine tests and
    // judged on them, and those fitted on the first half and judged on the second.
    void suggest(const std::vector<Levels>& genuine, const std::vector<Levels>& impostors,
                 Levels enrolled, double frr) {
        outcome.suggestion = suggestLevels(genuine, enrolled, frr);
        const AcceptanceCounts counts =
            outcome.suggestion ? acceptanceAt(outcome.suggestion->levels, genuine, impostors)
                               : AcceptanceCounts{genuine.size(), 0, impostors.size(), 0};
        outcome.suggestedGenuineTests = counts.genuineTests;
        outcome.suggestedGenuineAccepted = counts.genuineAccepted;
        outcome.suggestedImpostorTests = counts.impostorTests;
        outcome.suggestedImpostorAccepted = counts.impostorAccepted;
        outcome.heldOutSuggestion = heldOutSuggestion(genuine, impostors, enrolled, frr);
    }

    const DataSet& data;
    const Plan& wholePlan;
    const SubjectTicks& ticks;
    const Protocol& protocol;
    MainClassData engine;
    SubjectOutcome outcome;
    // The counted scores of each enrolment replayed so far, and those of the one being
    // replayed, which are counted when it ends: only one enrolment's tests are ever held one
    // by one.
    std::vector<SubjectScores> enrolmentScores;
    EnrolmentScores pending;
};

}  // namespace

Evaluation evaluate(const DataSet& data, const Plan& plan, const Protocol& protocol,
                    unsigned threads, const Progress& progress) {
    const SubjectTicks ticks = ticksOf(data, protocol.tickPs);
    Evaluation evaluation;
    evaluation.skipped = plan.skipped;
    evaluation.subjects.resize(plan.kept.size());
    evaluation.scores.resize(plan.kept.size());

    // Each subject is one piece of work, written into its own slot, so the order of
    // completion never reaches the result.
    std::atomic<std::size_t> next{0};
    std::size_t done = 0;
    std::mutex progressMutex;
    const auto work = [&] {
        SubjectReplay replay(data, plan, ticks, protocol);
        for (std::size_t model = next++; model < plan.kept.size(); model = next++) {
            evaluation.subjects[model] = replay.run(plan.kept[model], evaluation.scores[model]);
            if (progress) {
                const std::lock_guard lock(progressMutex);
                progress(++done, plan.kept.size());
            }
        }
    };
    runOnThreads(plan.kept.size(), threads, work);
    return evaluation;
}
