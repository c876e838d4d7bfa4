#pragma once

#include <filesystem>
#include <system_error>

#include "ProfileRecord.h"

// Replaces the file at `path` with `bytes` so that it holds either its previous content or
// all of the new one, never a part. Missing folders on the way are created owner-only, the
// file is created owner-only, and an existing file the user may not write is left alone.
// Programs replacing the same file at once take turns; one that waits longer than
// kSaveLockPatience for its turn gives up with BusyLock::profileBeingSaved. Succeeds (no error)
// only when the new content and its folder entry are on disk; on an error no temporary file is left
// behind.
std::error_code replaceFileDurably(const std::filesystem::path& path, const ProfileBytes& bytes);

// Where replaceFileDurably writes the new content before it takes the file's place: beside
// it, so that the rename stays within one file system.
std::filesystem::path temporaryPathOf(const std::filesystem::path& path);
