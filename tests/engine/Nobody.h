#pragma once

#include <filesystem>

// The unprivileged user nobody, for tests of permission bits: root ignores them, so a test
// process that runs as root does such a check in a child that drops to this user.
namespace nobody {

inline constexpr unsigned kId = 65534;

// Whether the test process is root, so that permission bits would not stop it.
bool needed();
// Hands a scratch folder and everything in it to nobody; false when it cannot.
bool handOver(const std::filesystem::path& folder);
// Drops the calling process to nobody, for good; false when it cannot.
bool become();

}  // namespace nobody
