// The sequential replay: the verifier's template followed through each subject's entries,
// one subject a piece of work.

#include "SequentialReplay.h"

#include <atomic>

#include "WorkerThreads.h"

namespace {

SequentialSubject replaySubject(const std::vector<std::vector<EntryTimes>>& entries,
                                const SubjectPlan& plan, const VerifierSettings& settings,
                                std::size_t checkpoint) {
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
            for (const ImpostorTests& impostor : plan.impostors) {
                for (const std::size_t other : impostor.entries) {
                    const RhythmDecision check = verifier.check(entries[impostor.subject][other]);
                    subject.tests.push_back({static_cast<std::uint32_t>(e),
                                             static_cast<std::uint32_t>(impostor.subject),
                                             static_cast<std::uint32_t>(other), number, check});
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
            subjects[s] = replaySubject(entries, plan.kept[s], settings, checkpoint);
        }
    });
    return subjects;
}
