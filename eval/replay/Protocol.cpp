// The replay's plan: which entries enrol each subject, which test each enrolment, and what
// the replay has to warn about before it starts.

#include "Protocol.h"

#include <algorithm>

namespace {

bool hasKinds(const std::vector<RecordedEntry>& entries) {
    return std::any_of(entries.begin(), entries.end(),
                       [](const RecordedEntry& e) { return e.kind != EntryKind::unknown; });
}

// Each set entry directly followed by a verify entry opens a period; test entries belong to
// the period open when they were typed, and those before the first are counted as unjudged.
std::vector<EnrolmentPlan> periodsByKind(const std::vector<RecordedEntry>& entries,
                                         std::size_t& beforeAnyEnrolment) {
    std::vector<EnrolmentPlan> periods;
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const EntryKind kind = entries[e].kind;
        if (kind == EntryKind::set && e + 1 < entries.size() &&
            entries[e + 1].kind == EntryKind::verify) {
            periods.push_back({e, e + 1, {}, {e, e + 1}});
            ++e;
        } else if (kind == EntryKind::test || kind == EntryKind::unknown) {
            if (periods.empty()) {
                ++beforeAnyEnrolment;
            } else {
                periods.back().tests.push_back(e);
            }
        }
    }
    return periods;
}

// Whether the only two entries of a subject would enrol it, were there a test: under the
// benchmark two entries leave too few to train on, and with kinds they must be a set entry and
// its verify entry.
bool pairWouldEnrol(const std::vector<RecordedEntry>& entries, const Protocol& protocol) {
    if (protocol.name == ProtocolName::benchmark) {
        return false;
    }
    if (protocol.enrol || protocol.enrolSweep || !hasKinds(entries)) {
        return true;
    }
    return entries[0].kind == EntryKind::set && entries[1].kind == EntryKind::verify;
}

// Under `after`, only the entries typed after both of the pair test it.
EnrolmentPlan enrolmentOfPair(std::size_t set, std::size_t verify, std::size_t count,
                              bool afterOnly) {
    EnrolmentPlan enrolment{set, verify, {}, {set, verify}};
    const std::size_t first = afterOnly ? std::max(set, verify) + 1 : 0;
    for (std::size_t e = first; e < count; ++e) {
        if (e != set && e != verify) {
            enrolment.tests.push_back(e);
        }
    }
    return enrolment;
}

// Every pair (i, i+1) with `window` entries after it, tested by those entries.
std::vector<EnrolmentPlan> sweepOf(std::size_t count, std::size_t window) {
    std::vector<EnrolmentPlan> pairs;
    for (std::size_t i = 0; i + 1 + window < count; ++i) {
        EnrolmentPlan pair{i, i + 1, {}, {i, i + 1}};
        for (std::size_t e = i + 2; e < i + 2 + window; ++e) {
            pair.tests.push_back(e);
        }
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

// The number of entries in the subject's first `sessions` sessions; the entries are in
// session order.
std::size_t entriesOfFirstSessions(const std::vector<RecordedEntry>& entries,
                                   std::size_t sessions) {
    std::size_t seen = 0;
    for (std::size_t e = 0; e < entries.size(); ++e) {
        if (e == 0 || entries[e].session != entries[e - 1].session) {
            if (seen++ == sessions) {
                return e;
            }
        }
    }
    return entries.size();
}

std::vector<std::size_t> firstEntries(std::size_t count) {
    std::vector<std::size_t> entries(count);
    for (std::size_t e = 0; e < count; ++e) {
        entries[e] = e;
    }
    return entries;
}

// Each subject, skipped ones included: its first K entries, or all of them; under
// `benchmark`, the first K of its first session.
std::vector<std::size_t> impostorEntriesOf(const DataSet& data, const Protocol& protocol) {
    const bool benchmark = protocol.name == ProtocolName::benchmark;
    std::vector<std::size_t> counts;
    counts.reserve(data.subjects.size());
    for (const Subject& subject : data.subjects) {
        const std::size_t available =
            benchmark ? entriesOfFirstSessions(subject.entries, 1) : subject.entries.size();
        counts.push_back(std::min(
            available,
            protocol.impostorEntries.value_or(benchmark ? kBenchmarkImpostorEntries : available)));
    }
    return counts;
}

std::string entriesText(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " entry" : " entries");
}

// Press times beyond 2^24 ticks no longer all convert to single precision exactly.
bool beyondSinglePrecision(const DataSet& data, std::int64_t tickPs) {
    constexpr std::uint32_t kExactTicks = 16'777'216;
    for (const Subject& subject : data.subjects) {
        for (const RecordedEntry& entry : subject.entries) {
            if (pressTicks(entry, tickPs).back() > kExactTicks) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

std::string asTypedLeftOut(const Protocol& protocol) {
    if (protocol.tickPs != kKeypadTickPs) {
        return "the replay's tick is not the keypad's 15.625 ms";
    }
    if (protocol.enrol || protocol.enrolSweep || protocol.name == ProtocolName::benchmark) {
        return "the protocol enrols from other entries than the recording's set and verify pairs";
    }
    return {};
}

bool isExclusion(const std::string& reason) {
    return reason == kTooFewTests || reason == kNoEnrolmentEntry ||
           reason == kNoEntryAfterEnrolment;
}

Plan planSubjects(const DataSet& data, const Protocol& protocol) {
    Plan plan;
    std::size_t beforeAnyEnrolment = 0;
    const bool benchmark = protocol.name == ProtocolName::benchmark;
    const bool afterOnly = protocol.name == ProtocolName::after;
    for (std::size_t s = 0; s < data.subjects.size(); ++s) {
        const Subject& subject = data.subjects[s];
        const std::size_t count = subject.entries.size();
        const std::size_t training =
            entriesOfFirstSessions(subject.entries, protocol.trainSessions);
        if (benchmark && training == count) {
            plan.refusal = "subject '" + subject.name + "' has no session after its first " +
                           std::to_string(protocol.trainSessions) +
                           ": --protocol benchmark tests with the sessions after the training "
                           "sessions (--train-sessions)";
            return plan;
        }
        const auto skip = [&](const char* reason, const std::string& why) {
            plan.skipped.push_back(subject.name);
            plan.skipReasons.push_back(reason);
            plan.warnings.push_back("subject '" + subject.name + "' " + why + ": skipped");
        };
        if (count < kMinEntries) {
            skip(count == 2 && pairWouldEnrol(subject.entries, protocol) ? kTooFewTests
                                                                         : kTooFewEntries,
                 "has " + entriesText(count) + ", fewer than " + std::to_string(kMinEntries));
            continue;
        }
        SubjectPlan kept{s, {}};
        if (protocol.enrolSweep) {
            if (count < protocol.window + 2) {
                skip(kTooFewTests, "has " + entriesText(count) + ", fewer than " +
                                       std::to_string(protocol.window + 2) +
                                       " for a pair and its window of " +
                                       std::to_string(protocol.window));
                continue;
            }
            kept.enrolments = sweepOf(count, protocol.window);
        } else if (benchmark) {
            const auto [i, j] =
                protocol.enrol.value_or(std::array<std::size_t, 2>{training - 1, training});
            if (training < 2 || std::max(i, j) > training) {
                skip(training < 2 ? kTooFewEntries : kNoEnrolmentEntry,
                     training < 2 ? "has " + entriesText(training) + " to train on, fewer than 2"
                                  : "has no training entry " + std::to_string(std::max(i, j)) +
                                        " to enrol with");
                continue;
            }
            EnrolmentPlan enrolment{i - 1, j - 1, {}, firstEntries(training)};
            for (std::size_t e = training; e < count; ++e) {
                enrolment.tests.push_back(e);
            }
            kept.enrolments.push_back(std::move(enrolment));
        } else if (protocol.enrol) {
            const auto [i, j] = *protocol.enrol;
            if (std::max(i, j) > count) {
                skip(kNoEnrolmentEntry,
                     "has no entry " + std::to_string(std::max(i, j)) + " to enrol with");
                continue;
            }
            kept.enrolments.push_back(enrolmentOfPair(i - 1, j - 1, count, afterOnly));
            if (kept.enrolments.back().tests.empty()) {
                skip(kNoEntryAfterEnrolment, "has no entry after its enrolment pair");
                continue;
            }
        } else if (hasKinds(subject.entries)) {
            std::size_t unjudged = 0;
            kept.enrolments = periodsByKind(subject.entries, unjudged);
            if (kept.enrolments.empty()) {
                skip(kNoSetAndVerifyPair, "has no set entry followed by a verify entry");
                continue;
            }
            beforeAnyEnrolment += unjudged;
        } else {
            kept.enrolments.push_back(enrolmentOfPair(0, 1, count, afterOnly));
        }
        plan.kept.push_back(std::move(kept));
    }
    plan.impostorEntries = impostorEntriesOf(data, protocol);
    if (beforeAnyEnrolment > 0) {
        plan.warnings.push_back(entriesText(beforeAnyEnrolment) +
                                " typed before any enrolment of their subject: skipped");
    }
    if (beyondSinglePrecision(data, protocol.tickPs)) {
        plan.warnings.push_back(
            "an entry takes more than 2^24 ticks: beyond that single precision does not hold "
            "every tick count, and rounding decides its levels");
    }
    return plan;
}

std::size_t impostorTestsOf(const Plan& plan, std::size_t subject) {
    std::size_t tests = 0;
    for (std::size_t other = 0; other < plan.impostorEntries.size(); ++other) {
        tests += other == subject ? 0 : plan.impostorEntries[other];
    }
    return tests;
}
