#pragma once

#include <filesystem>

#include "ProfileRecord.h"

// Replaces the file at `path` with `bytes` so that it holds either its previous content or
// all of the new one, never a part. Missing folders on the way are created owner-only, the
// file is created owner-only, and an existing file the user may not write is left alone.
// Returns true only when the new content and its folder entry are on disk; on false no
// temporary file is left behind.
bool replaceFileDurably(const std::filesystem::path& path, const ProfileBytes& bytes);
