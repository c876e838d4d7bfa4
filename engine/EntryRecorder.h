#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "EntryKind.h"
#include "FileDescriptor.h"
#include "KeyStrokes.h"

// The stored style and numeric levels that a test was judged against: those its Result
// window shows beside the test's own.
struct StoredLevels {
    std::int32_t style;
    std::int32_t numeric;
};

// The rhythm check's judgement of a test, where --verifier runs it.
struct RhythmRecord {
    double score;
    bool accepted;
};

// One entry that closed with its 8 digits accepted: the moments at which the keypad took its
// digits in microseconds on one clock (a typed digit's key press, a clicked digit's button
// release), for a test the levels in force and the rhythm check's judgement, and its keys'
// presses and releases where every one was seen. The digits themselves are never recorded.
struct ClosedEntry {
    EntryKind kind;
    std::array<std::int64_t, 8> keyMomentsUs;
    std::optional<StoredLevels> levels = std::nullopt;
    std::optional<RhythmRecord> rhythm = std::nullopt;
    std::optional<KeyStrokes> strokes = std::nullopt;
};

// Appends entries to a CSV file in the evaluation's own layout, one row an entry:
// subject, session (the program runs recorded in the file), entry (within the run), the 7
// key-down to key-down latencies in milliseconds, the kind, a test's stored levels, and the 8
// keys' hold times in milliseconds (empty where the entry has none).
// Rows are appended whole: a batch is written at once on a file opened O_APPEND, flushed to
// disk before the next, and writers of one file take turns under a lock, so that two
// programs recording at once interleave whole rows and a kill leaves whole rows only.
class EntryRecorder {
  public:
    static constexpr const char* kHeader =
        "subject,session,entry,latency1,latency2,latency3,latency4,latency5,latency6,latency7,"
        "kind,style_level,numeric_level,hold1,hold2,hold3,hold4,hold5,hold6,hold7,hold8";
    // The headers of files recorded before the holds, and before the levels, were: they keep
    // their layout, and rows are appended to them without holds, or without holds and levels.
    static constexpr const char* kHeaderWithoutHolds =
        "subject,session,entry,latency1,latency2,latency3,latency4,latency5,latency6,latency7,"
        "kind,style_level,numeric_level";
    // The columns that follow the header's in a file begun with the rhythm check on: a
    // test's score, as the shortest decimal that reads back as the same number, and its
    // decision (accepted or refused); empty on other rows and where the check had no template.
    static constexpr const char* kRhythmColumns = ",verifier_score,verifier_decision";
    static constexpr const char* kHeaderWithoutLevels =
        "subject,session,entry,latency1,latency2,latency3,latency4,latency5,latency6,latency7,"
        "kind";

    // Opens or creates (mode 0600, with the header) the file at `path`. Refuses, with a
    // message that names the file, a subject that breaks the rule for names
    // (subjectNameFault), a file that is not a regular file, a file whose lock another
    // program holds for more than kRecordLockPatience, and a file whose first line is none
    // of the three headers (nor the first with kRhythmColumns). With IfMissing::wait a file
    // that does not exist is neither made nor refused: nothing is returned and `refusal` is
    // empty, so that a program can make it once it knows it will run. A file that
    // `withRhythm` creates gets kRhythmColumns after the header; an existing file keeps its
    // own columns.
    enum class IfMissing { create, wait };
    static std::unique_ptr<EntryRecorder> open(const std::filesystem::path& path,
                                               const std::string& subject, std::string& refusal,
                                               IfMissing ifMissing = IfMissing::create,
                                               bool withRhythm = false);
    EntryRecorder(const EntryRecorder&) = delete;
    EntryRecorder& operator=(const EntryRecorder&) = delete;

    // Appends the entries at once, so that a set entry and its verify entry are
    // recorded together or not at all. On an error the file is as it was before.
    std::error_code append(const std::vector<ClosedEntry>& entries);

    const std::filesystem::path& path() const { return path_; }
    // This run's session number; 0 until its first rows are written.
    std::int64_t session() const { return session_; }

  private:
    EntryRecorder(FileDescriptor fd, std::filesystem::path path, const std::string& subject);
    std::string rows(const std::vector<ClosedEntry>& entries) const;

    FileDescriptor fd_;
    std::filesystem::path path_;
    std::string subjectField_;  // the name as a CSV field, quoted where it must be
    enum class Columns { withHolds, withoutHolds, withoutLevels };
    Columns columns_ = Columns::withHolds;
    bool withRhythm_ = false;
    std::int64_t session_ = 0;
    std::int64_t entriesWritten_ = 0;
};
