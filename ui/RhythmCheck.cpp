// The rhythm check's template kept across the window's enrolments and tests.

#include "RhythmCheck.h"

#include "ReportLines.h"
#include "TemplateFile.h"

EntryTimes entryTimesOf(const ClosedEntry& entry) {
    const auto seconds = [](std::int64_t us) {
        constexpr std::int64_t kPicosecondsPerMicrosecond = 1'000'000;
        return secondsOfPicoseconds(us * kPicosecondsPerMicrosecond);
    };
    EntryTimes times{};
    for (std::size_t key = 0; key < kPressToPressPerEntry; ++key) {
        times.pressToPress[key] = seconds(entry.keyMomentsUs[key + 1] - entry.keyMomentsUs[key]);
    }
    if (entry.strokes) {
        times.holds.emplace();
        for (std::size_t key = 0; key < kHoldsPerEntry; ++key) {
            times.holds->at(key) = seconds(entry.strokes->holdUs(key));
        }
    }
    return times;
}

RhythmCheck::RhythmCheck(std::optional<VerifierSettings> settings)
    : settings_(std::move(settings)) {}

std::string RhythmCheck::restore(const std::filesystem::path& profile,
                                 const std::array<std::uint32_t, 20>& enrolment) {
    if (!on()) {
        return {};
    }
    const std::filesystem::path path = templatePathOf(profile);
    const std::optional<ReadTemplate> read = readTemplateFile(path, enrolment);
    if (!read) {
        return {};
    }
    if (!read->fault.empty()) {
        return "The rhythm template " + path.string() + " " + read->fault +
               ": it is not used, and the rhythm check starts afresh at the next New PIN.";
    }
    verifier_.emplace(*settings_, read->entries);
    return {};
}

void RhythmCheck::settled(std::vector<ClosedEntry>& entries) {
    if (!on()) {
        return;
    }
    for (std::size_t e = 0; e < entries.size(); ++e) {
        ClosedEntry& entry = entries[e];
        if (entry.kind == EntryKind::verify && e > 0 && entries[e - 1].kind == EntryKind::set) {
            verifier_.emplace(*settings_, entryTimesOf(entries[e - 1]), entryTimesOf(entry));
            last_.reset();
        } else if (entry.kind == EntryKind::test) {
            last_.reset();
            if (verifier_) {
                last_ = verifier_->test(entryTimesOf(entry));
                entry.rhythm = RhythmRecord{last_->score, last_->accepted};
            }
        }
    }
}

std::vector<std::string> RhythmCheck::reportLines() const {
    if (!on()) {
        return {};
    }
    return rhythmLines(settings_->detector, settings_->threshold, last_);
}

std::optional<CompanionFile> RhythmCheck::templateFile(
    const std::filesystem::path& profile, const std::array<std::uint32_t, 20>& enrolment) const {
    if (!verifier_) {
        return std::nullopt;
    }
    return CompanionFile{templatePathOf(profile), encodeTemplate(enrolment, verifier_->entries())};
}
