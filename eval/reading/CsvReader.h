#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <optional>
#include <string>

#include "CsvRecords.h"
#include "DataSet.h"

// Where and why a file could not be read, told as FILE:LINE: reason, or FILE: reason where
// the fault is the file's as a whole.
struct InputError {
    std::string file;
    std::size_t line;
    std::string reason;

    std::string message() const {
        return line == 0 ? file + ": " + reason : file + ":" + std::to_string(line) + ": " + reason;
    }
};

// Why a record of `fileName` could not be read, `what` naming it ("line", "header") where it
// is longer than `maxLength`; nothing for a record read, or for the end of the file.
std::optional<InputError> csvRecordFault(const CsvRecords& records, CsvRecords::Status status,
                                         const std::string& fileName, const char* what,
                                         std::size_t maxLength);

// Longest field of a valid row; a row may be its column count times this long, and a
// longer line is an error before it is held in memory.
inline constexpr std::size_t kMaxFieldLength = 64;
inline constexpr std::size_t kMaxHeaderLength = 16384;

struct ReadOptions {
    // Keep every H.*, DD.* and UD.* value of benchmark-layout rows (Subject::features), not
    // only the seven latencies; of the keypad's layout, the same from its holds and
    // latencies, an entry without holds with a row of NaN.
    bool keepFeatures = false;
    // With keepFeatures: files of Tallowen's own layout are read without feature vectors, all
    // their entries kept with their holds or without, as long as no file of the benchmark
    // layout is among them.
    bool featuresWhereGiven = false;
};

// Adds the entries of one CSV file to `data`. The header line names the layout: Tallowen's
// own (subject,session,entry,latency1,...,latency7[,kind[,style_level,numeric_level[,hold1,
// ...,hold8]]], milliseconds) or the CMU keystroke benchmark's (subject,sessionIndex,rep, then H.*,
// DD.* and UD.* columns in seconds, whose first seven DD.* columns are the latencies). Returns the
// first fault; after one, `data` is not to be used.
std::optional<InputError> readEntries(const ByteSource& source, const std::string& fileName,
                                      DataSet& data, const ReadOptions& options = {});
// The same from a stream, for text already in memory: a stream's read errors are not told.
std::optional<InputError> readEntries(std::istream& in, const std::string& fileName, DataSet& data,
                                      const ReadOptions& options = {});
// Hands `reader` the file at `path` as a source of its bytes, read with the system's own reads
// so that every read error is told, and the name to tell faults by; "-" is the standard input.
// A file that cannot be opened, or a folder, is refused before.
using FileSourceReader =
    std::function<std::optional<InputError>(const ByteSource& source, const std::string& name)>;
std::optional<InputError> readFileWith(const std::string& path, const FileSourceReader& reader);
// The file at `path`, read with the system's own reads so that every read error is told;
// "-" is the standard input.
std::optional<InputError> readEntryFile(const std::string& path, DataSet& data,
                                        const ReadOptions& options = {});
