#include "Protocol.h"

#include <algorithm>

namespace {

std::optional<std::array<std::size_t, 2>> byKind(const std::vector<RecordedEntry>& entries) {
    const auto isSet = [](const RecordedEntry& e) { return e.kind == EntryKind::set; };
    const auto set = std::find_if(entries.begin(), entries.end(), isSet);
    const auto verify = std::find_if(
        set, entries.end(), [](const RecordedEntry& e) { return e.kind == EntryKind::verify; });
    if (verify == entries.end()) {
        return std::nullopt;
    }
    return std::array<std::size_t, 2>{static_cast<std::size_t>(set - entries.begin()),
                                      static_cast<std::size_t>(verify - entries.begin())};
}

bool hasKinds(const std::vector<RecordedEntry>& entries) {
    return std::any_of(entries.begin(), entries.end(),
                       [](const RecordedEntry& e) { return e.kind != EntryKind::unknown; });
}

}  // namespace

Plan planSubjects(const DataSet& data, const Protocol& protocol) {
    Plan plan;
    for (std::size_t s = 0; s < data.subjects.size(); ++s) {
        const Subject& subject = data.subjects[s];
        const std::size_t count = subject.entries.size();
        const auto skip = [&](const std::string& why) {
            plan.skipped.push_back(subject.name);
            plan.warnings.push_back("subject '" + subject.name + "' " + why + ": skipped");
        };
        if (count < kMinEntries) {
            skip("has " + std::to_string(count) + " entries, fewer than " +
                 std::to_string(kMinEntries));
            continue;
        }
        std::optional<std::array<std::size_t, 2>> pair;
        if (protocol.enrol) {
            const auto [i, j] = *protocol.enrol;
            if (std::max(i, j) > count) {
                skip("has no entry " + std::to_string(std::max(i, j)) + " to enrol with");
                continue;
            }
            pair = std::array<std::size_t, 2>{i - 1, j - 1};
        } else if (hasKinds(subject.entries)) {
            pair = byKind(subject.entries);
            if (!pair) {
                skip("has no set entry followed by a verify entry");
                continue;
            }
        } else {
            pair = std::array<std::size_t, 2>{0, 1};
        }
        plan.kept.push_back({s, (*pair)[0], (*pair)[1]});
    }
    return plan;
}
