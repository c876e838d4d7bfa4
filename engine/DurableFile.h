#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <system_error>

#include "ProfileRecord.h"

// A file that belongs with the profile and is saved with it, such as the rhythm check's
// template.
struct CompanionFile {
    std::filesystem::path path;
    std::string bytes;
};

// Replaces the file at `path` with `bytes` so that it holds either its previous content or
// all of the new one, never a part. Each companion is replaced the same way first, under the
// same lock, so that programs saving one profile never mix their companions; a companion
// that fails leaves the profile as it was. Missing folders on the way are created owner-only, the
// file is created owner-only, and an existing file the user may not write is left alone.
// Programs replacing the same file at once take turns; one that waits longer than
// kSaveLockPatience for its turn gives up with BusyLock::profileBeingSaved. Succeeds (no error)
// only when the new content and its folder entry are on disk; on an error no temporary file is left
// behind.
std::error_code replaceFileDurably(const std::filesystem::path& path, const ProfileBytes& bytes,
                                   std::span<const CompanionFile> companions = {});

// Where replaceFileDurably writes the new content before it takes the file's place: beside
// it, so that the rename stays within one file system.
std::filesystem::path temporaryPathOf(const std::filesystem::path& path);
