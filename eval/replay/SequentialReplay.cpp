// The sequential replay: the verifier's template followed through each subject's entries,
// one subject a piece of work.

#include "SequentialReplay.h"

#include <atomic>

#include "WorkerThreads.h"

namespace {

SequentialSubject replaySubject(const std::vector<std::vector<EntryTimes>>& entries,
                                const SubjectPlan& plan,
                                const std::vector<std::size_t>& impostorEntries,
                                const VerifierSettings& settings, std::size_t checkpoint) {
    SequentialSubject subject;
    const std::vector<EntryTimes>& own = entries[plan.subject];
    for (std::size_t e = 0; e < plan.enrolments.size(); ++e) {
        const EnrolmentPlan& enrolment = plan.enrolments[e];
        RhythmVerifier verifier(settings, own[enrolment.set], own[enrolment.verify]);
        for (const std::size_t entry : enrolment.tests) {
            const RhythmDecision decision = verifier.test(own[entry]);
            subject.tests.push_back({static_cast<std::uint32_t>(e),
                                     static_cast<std::uint32_t>(plan.subject),
                                     static_cast<std::uint32_t>(entry), 0, decision});
            ++subject.genuineTests;
            subject.genuineRefused += decision.accepted ? 0 : 1;
            if (subject.genuineTests % checkpoint != 0) {
                continue;
            }
            const auto number = static_cast<std::uint32_t>(subject.genuineTests / checkpoint);
            for (std::size_t other = 0; other < entries.size(); ++other) {
                for (std::size_t k = 0; other != plan.subject && k < impostorEntries[other]; ++k) {
                    const RhythmDecision check = verifier.check(entries[other][k]);
                    subject.tests.push_back({static_cast<std::uint32_t>(e),
                                             static_cast<std::uint32_t>(other),
                                             static_cast<std::uint32_t>(k), number, check});
                    ++subject.impostorTests;
                    subject.impostorAccepted += check.accepted ? 1 : 0;
                }
            }
        }
    }
    return subject;
}

}  // namespace

std::vector<SequentialSubject> replaySequential(const std::vector<std::vector<EntryTimes>>& entries,
                                                const Plan& plan, const VerifierSettings& settings,
                                                std::size_t checkpoint, unsigned threads) {
    std::vector<SequentialSubject> subjects(plan.kept.size());
    std::atomic<std::size_t> next{0};
    runOnThreads(plan.kept.size(), threads, [&] {
        for (std::size_t s = next++; s < plan.kept.size(); s = next++) {
            subjects[s] =
                replaySubject(entries, plan.kept[s], plan.impostorEntries, settings, checkpoint);
        }
    });
    return subjects;
}
