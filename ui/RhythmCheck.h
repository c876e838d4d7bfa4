#pragma once

// The keypad's rhythm check that learns its owner, when --verifier turns it on: the
// verifier's template, started by each enrolment and updated by each test, its block in the
// Result window and its file beside the profile. The main window tells it of each enrolment
// and test and shows what it returns.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "DurableFile.h"
#include "EntryRecorder.h"
#include "RhythmVerifier.h"

// The verifier's times of an entry as the window captured it: each press-to-press time from
// the key moments and each hold from the key's strokes, in microseconds, as the recording
// writes them; no holds where not every release was seen.
EntryTimes entryTimesOf(const ClosedEntry& entry);

class RhythmCheck {
  public:
    // Off without settings: it then does nothing, and its block is empty.
    explicit RhythmCheck(std::optional<VerifierSettings> settings);

    bool on() const { return settings_.has_value(); }
    // The template saved beside the profile `profile` of the enrolment `enrolment`, where there
    // is one. Returns why it is refused, for a message; empty when it was taken or there was
    // none. A refused template is left as it is, and the check starts at the next enrolment.
    std::string restore(const std::filesystem::path& profile,
                        const std::array<std::uint32_t, 20>& enrolment);
    // Entries whose strokes are settled, in the order of their closing: a set entry with its
    // verify entry (a new PIN) starts a fresh template; a test whose digits matched is
    // scored against the template as it stands, which it then updates, and carries the
    // judgement to its recorded row.
    void settled(std::vector<ClosedEntry>& entries);
    // The block below the classic report for the last test; empty when off.
    std::vector<std::string> reportLines() const;
    // The template to save with the profile `profile` of `enrolment`; nothing when off or
    // without a template.
    std::optional<CompanionFile> templateFile(const std::filesystem::path& profile,
                                              const std::array<std::uint32_t, 20>& enrolment) const;

  private:
    std::optional<VerifierSettings> settings_;
    std::optional<RhythmVerifier> verifier_;
    std::optional<RhythmDecision> last_;
};
