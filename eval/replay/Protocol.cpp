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

EnrolmentPlan enrolmentOfPair(std::size_t set, std::size_t verify, std::size_t count) {
    EnrolmentPlan enrolment{set, verify, {}, {set, verify}};
    for (std::size_t e = 0; e < count; ++e) {
        if (e != set && e != verify) {
            enrolment.tests.push_back(e);
        }
    }
    return enrolment;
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

// Every other subject's first K entries, or all of them.
std::vector<ImpostorTests> impostorsOf(const DataSet& data, std::size_t subject,
                                       const Protocol& protocol) {
    std::vector<ImpostorTests> impostors;
    for (std::size_t other = 0; other < data.subjects.size(); ++other) {
        if (other == subject) {
            continue;
        }
        const std::size_t count = data.subjects[other].entries.size();
        ImpostorTests tests{other, {}};
        for (std::size_t e = 0; e < std::min(count, protocol.impostorEntries.value_or(count));
             ++e) {
            tests.entries.push_back(e);
        }
        impostors.push_back(std::move(tests));
    }
    return impostors;
}

}  // namespace

Plan planSubjects(const DataSet& data, const Protocol& protocol) {
    Plan plan;
    std::size_t beforeAnyEnrolment = 0;
    for (std::size_t s = 0; s < data.subjects.size(); ++s) {
        const Subject& subject = data.subjects[s];
        const std::size_t count = subject.entries.size();
        const auto skip = [&](const std::string& why) {
            plan.skipped.push_back(subject.name);
            plan.warnings.push_back("subject '" + subject.name + "' " + why + ": skipped");
        };
        if (count < kMinEntries) {
            skip("has " + entriesText(count) + ", fewer than " + std::to_string(kMinEntries));
            continue;
        }
        SubjectPlan kept{s, {}};
        if (protocol.enrol) {
            const auto [i, j] = *protocol.enrol;
            if (std::max(i, j) > count) {
                skip("has no entry " + std::to_string(std::max(i, j)) + " to enrol with");
                continue;
            }
            kept.enrolments.push_back(enrolmentOfPair(i - 1, j - 1, count));
        } else if (hasKinds(subject.entries)) {
            std::size_t unjudged = 0;
            kept.enrolments = periodsByKind(subject.entries, unjudged);
            if (kept.enrolments.empty()) {
                skip("has no set entry followed by a verify entry");
                continue;
            }
            beforeAnyEnrolment += unjudged;
        } else {
            kept.enrolments.push_back(enrolmentOfPair(0, 1, count));
        }
        kept.impostors = impostorsOf(data, s, protocol);
        plan.kept.push_back(std::move(kept));
    }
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
