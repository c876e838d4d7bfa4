#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

// Reads up to `size` bytes from the start of the regular file at `path`, links followed,
// and returns how many it read: 0 for a regular file that cannot be opened or read. Returns
// nothing for anything else (no such file, a folder, a named pipe, a socket, a device), which
// is neither read nor waited on.
std::optional<std::size_t> readRegularFile(const std::filesystem::path& path, std::uint8_t* buffer,
                                           std::size_t size);
