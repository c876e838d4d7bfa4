// The rhythm check's template kept across the window's enrolments and tests.

#include "RhythmCheck.h"

#include "ReportLines.h"
#include "TemplateFile.h"

EntryTimes entryTimesOf(const ClosedEntry& entry) {
    constexpr std::int64_t kPicosecondsPerMicrosecond = 1'000'000;
    EntryTimes times{};
    for (std::size_t key = 0; key < kPressToPressPerEntry; ++key) {
        times.pressToPress[key] = secondsOfPicoseconds(
            (entry.keyMomentsUs[key + 1] - entry.keyMomentsUs[key]) * kPicosecondsPerMicrosecond);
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

void RhythmCheck::enrolled(const ClosedEntry& set, const ClosedEntry& verify) {
    if (on()) {
        verifier_.emplace(*settings_, entryTimesOf(set), entryTimesOf(verify));
        last_.reset();
    }
}

void RhythmCheck::tested(const ClosedEntry& test) {
    if (verifier_) {
        last_ = verifier_->test(entryTimesOf(test));
    } else {
        last_.reset();
    }
}

std::optional<RhythmRecord> RhythmCheck::lastRecord() const {
    if (!last_) {
        return std::nullopt;
    }
    return RhythmRecord{last_->score, last_->accepted};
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
