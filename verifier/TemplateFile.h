#pragma once

// The verifier's template as a file beside the profile: times only, never the digits, and
// the enrolment that it belongs to, so that a template is never applied to another PIN's
// profile.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "EntryTimes.h"

inline constexpr int kTemplateFileVersion = 1;
// A template of a few dozen entries takes a few kilobytes; more is no template.
inline constexpr std::size_t kMaxTemplateFileSize = 65536;

// The file's text: the line "tallowen rhythm template 1", the line "enrolment" with the
// enrolment's numbers, then one line an entry, oldest first: "entry", its 7 press-to-press
// times, then its 8 holds or "-", in seconds, each the shortest decimal that reads back as
// the same number.
std::string encodeTemplate(std::span<const std::uint32_t> enrolment,
                           const std::deque<EntryTimes>& entries);

struct ReadTemplate {
    std::vector<EntryTimes> entries;
    // Why the file is refused, for the user ("is damaged", "is of another version", "belongs
    // to another enrolment", "cannot be read"); empty when it is not.
    std::string fault;
};

// The entries of a file's text, or why it is refused: a template needs at least 2 entries.
ReadTemplate decodeTemplate(const std::string& text, std::span<const std::uint32_t> enrolment);

// The file at `path`; nothing when there is no such file; one that is no regular file, cannot
// be read or is larger than kMaxTemplateFileSize is refused as one that cannot be read.
std::optional<ReadTemplate> readTemplateFile(const std::filesystem::path& path,
                                             std::span<const std::uint32_t> enrolment);

// Where the template of the profile at `profile` is kept: beside it.
std::filesystem::path templatePathOf(const std::filesystem::path& profile);
