#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>

#include "DataSet.h"

// Where and why a file could not be read, told as FILE:LINE: reason.
struct InputError {
    std::string file;
    std::size_t line;
    std::string reason;

    std::string message() const { return file + ":" + std::to_string(line) + ": " + reason; }
};

// Longest field of a valid row; a row may be its column count times this long, and a
// longer line is an error before it is held in memory.
inline constexpr std::size_t kMaxFieldLength = 64;
inline constexpr std::size_t kMaxHeaderLength = 16384;

// Adds the entries of one CSV file to `data`. The header line names the layout: Tallowen's
// own (subject,session,entry,latency1,...,latency7[,kind], milliseconds) or the CMU
// keystroke benchmark's (subject,sessionIndex,rep, then H.*, DD.* and UD.* columns in
// seconds, whose first seven DD.* columns are the latencies). Returns the first fault;
// after one, `data` is not to be used.
std::optional<InputError> readEntries(std::istream& in, const std::string& fileName, DataSet& data);
