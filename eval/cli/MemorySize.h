#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Sizes of memory as the command line gives them and as the messages print them. A size is
// a number of bytes, whole or with a decimal fraction, and an optional unit: K, M, G or T,
// each 1024 times the one before, with or without a trailing B or iB, in either case
// ("4G", "4 GiB", "512m", "1.5T"). Nothing when the text is no such size or beyond 2^64 - 1.
std::optional<std::uint64_t> memorySize(std::string_view text);

// A size with one decimal in the largest unit it fills: "7.3 GiB", "512.0 MiB", "900 bytes".
std::string memorySizeText(std::uint64_t bytes);
