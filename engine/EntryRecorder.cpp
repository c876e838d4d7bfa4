#include "EntryRecorder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

#include "BusyLock.h"
#include "PosixFiles.h"
#include "SubjectName.h"

namespace {

// Holds the file's lock for one append or one header check, also on an early return. A
// file system that gives no lock (ENOLCK on a network share), or another program that keeps
// it for more than kRecordLockPatience, leaves it not held: then the caller writes nothing,
// since its turn is not ensured, and tells why.
class FileLock {
  public:
    explicit FileLock(int fd)
        : fd_(lockExclusively(fd, kRecordLockPatience) ? fd : -1),
          error_(held()                 ? std::error_code()
                 : errno == EWOULDBLOCK ? make_error_code(BusyLock::recordFileHeld)
                                        : lastError()) {}
    ~FileLock() {
        if (held()) {
            ::flock(fd_, LOCK_UN);
        }
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // Why the lock is not held.
    const std::error_code& error() const { return error_; }

  private:
    int fd_;
    std::error_code error_;
};

std::string kindName(EntryKind kind) {
    switch (kind) {
        case EntryKind::set:
            return "set";
        case EntryKind::verify:
            return "verify";
        case EntryKind::test:
            return "test";
        case EntryKind::unknown:
            break;
    }
    return "";
}

// Milliseconds with as many of the three decimals as the microseconds need: 375, 15.625.
std::string milliseconds(std::int64_t us) {
    std::string text = us < 0 ? "-" : "";
    const std::uint64_t magnitude = us < 0 ? 0 - static_cast<std::uint64_t>(us) : us;
    text += std::to_string(magnitude / 1000);
    std::uint64_t fraction = magnitude % 1000;
    if (fraction != 0) {
        int digits = 3;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        const std::string decimals = std::to_string(fraction);
        text +=
            '.' + std::string(static_cast<std::size_t>(digits) - decimals.size(), '0') + decimals;
    }
    return text;
}

ssize_t readAt(int fd, char* buffer, std::size_t size, off_t offset) {
    ssize_t count;
    do {
        count = ::pread(fd, buffer, size, offset);
    } while (count < 0 && errno == EINTR);
    return count;
}

// The file's first line, ended by a newline or by the end of the file, read up to one byte
// more than the longest header; nothing when it cannot be read.
std::optional<std::string> firstLine(int fd, off_t size) {
    // The longest header, the one with the rhythm check's columns, and its newline.
    std::string first(std::string_view(EntryRecorder::kHeader).size() +
                          std::string_view(EntryRecorder::kRhythmColumns).size() + 1,
                      '\0');
    const ssize_t count = readAt(fd, first.data(), first.size(), 0);
    if (count < 0) {
        return std::nullopt;
    }
    first.resize(static_cast<std::size_t>(count));
    const std::size_t end = first.find('\n');
    if (end == std::string::npos && count != size) {
        return first + "...";  // longer than any header
    }
    first.resize(std::min(end, first.size()));
    return first;
}

// The largest session number in the rows after the header (0 when there is none), read a
// block at a time so that a long file costs no memory. Lines whose session is not a
// number are passed over: they cannot clash with the next one. A quoted field (RFC 4180)
// may hold commas and line breaks; a doubled quote inside it closes and reopens it, which
// leaves it open.
std::int64_t lastSession(int fd, std::error_code& error) {
    constexpr std::int64_t kLargest = 1'000'000'000'000;
    std::int64_t largest = 0;
    std::int64_t value = 0;
    bool number = false;  // the session field so far is a number
    int field = 0;
    bool quoted = false;  // inside a quoted field
    bool header = true;
    const auto endLine = [&] {
        if (!header && number) {
            largest = std::max(largest, value);
        }
        header = false;
        field = 0;
        value = 0;
        number = false;
    };
    char block[65536];
    off_t offset = 0;
    for (;;) {
        const ssize_t count = readAt(fd, block, sizeof block, offset);
        if (count < 0) {
            error = lastError();
            return 0;
        }
        if (count == 0) {
            break;
        }
        offset += count;
        for (const char c : std::string_view(block, static_cast<std::size_t>(count))) {
            if (c == '"') {
                quoted = !quoted;
            } else if (quoted) {
                continue;
            } else if (c == '\n') {
                endLine();
            } else if (c == ',') {
                ++field;
            } else if (field == 1) {
                const bool digit = c >= '0' && c <= '9' && value < kLargest;
                number = digit && (number || value == 0);
                value = digit ? value * 10 + (c - '0') : kLargest;
            }
        }
    }
    endLine();
    return largest;
}

bool endsWithNewline(int fd, off_t size) {
    char last = '\n';
    return size == 0 || (readAt(fd, &last, 1, size - 1) == 1 && last == '\n');
}

// The whole text, or an error. A write cut short (at a file-size limit or on a full disk) is
// followed by one for the rest, which gives the reason (EFBIG, ENOSPC); the caller undoes
// the part written.
std::error_code writeWhole(int fd, const std::string& text) {
    return writeAll(fd, text.data(), text.size()) ? std::error_code() : lastError();
}

std::string describe(const std::filesystem::path& path, const std::string& reason) {
    return path.string() + ": " + reason;
}

}  // namespace

std::unique_ptr<EntryRecorder> EntryRecorder::open(const std::filesystem::path& path,
                                                   const std::string& subject, std::string& refusal,
                                                   IfMissing ifMissing, bool withRhythm) {
    refusal.clear();
    if (const std::optional<std::string> fault = subjectNameFault(subject)) {
        refusal = "the subject name \"";
        refusal += subject;
        refusal += "\" cannot be recorded: ";
        refusal += *fault;
        return nullptr;
    }
    // O_NONBLOCK so that a named pipe given by mistake is refused rather than waited on.
    constexpr int kFlags = O_RDWR | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    const int creation = ifMissing == IfMissing::create ? O_CREAT : 0;
    FileDescriptor file(::open(path.c_str(), kFlags | creation, 0600));
    if (!file.isOpen() && errno == ENOENT && ifMissing == IfMissing::wait) {
        return nullptr;
    }
    if (!file.isOpen()) {
        refusal = describe(path, std::strerror(errno));
        return nullptr;
    }
    const int fd = file.get();
    std::unique_ptr<EntryRecorder> recorder(new EntryRecorder(std::move(file), path, subject));
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        refusal = describe(path, "not a regular file");
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, O_APPEND);
    // The size is read under the lock, so that of two programs opening an empty file at once
    // only the first writes the header.
    const FileLock lock(fd);
    if (!lock.held()) {
        refusal = describe(path, lock.error().message());
        return nullptr;
    }
    if (::fstat(fd, &status) != 0) {
        refusal = describe(path, std::strerror(errno));
        return nullptr;
    }
    const std::string rhythmHeader = std::string(kHeader) + kRhythmColumns;
    if (status.st_size == 0) {
        recorder->withRhythm_ = withRhythm;
        if (const std::error_code error =
                writeWhole(fd, (withRhythm ? rhythmHeader : std::string(kHeader)) + '\n');
            error || ::fsync(fd) != 0) {
            refusal = describe(path, error ? error.message() : std::strerror(errno));
            std::ignore = ::ftruncate(fd, 0);
            return nullptr;
        }
        return recorder;
    }
    const std::optional<std::string> header = firstLine(fd, status.st_size);
    if (header == kHeaderWithoutHolds) {
        recorder->columns_ = Columns::withoutHolds;
    } else if (header == kHeaderWithoutLevels) {
        recorder->columns_ = Columns::withoutLevels;
    } else if (header == rhythmHeader) {
        recorder->withRhythm_ = true;
    } else if (header != kHeader) {
        refusal = describe(path,
                           "its first line is not the header of recorded entries, so nothing is "
                           "appended to it; expected one of:\n" +
                               std::string(kHeader) + '\n' + kHeaderWithoutHolds + '\n' +
                               kHeaderWithoutLevels);
        return nullptr;
    }
    return recorder;
}

EntryRecorder::EntryRecorder(FileDescriptor fd, std::filesystem::path path,
                             const std::string& subject)
    : fd_(std::move(fd)), path_(std::move(path)), subjectField_(subjectNameField(subject)) {}

std::string EntryRecorder::rows(const std::vector<ClosedEntry>& entries) const {
    std::string text;
    std::int64_t entry = entriesWritten_;
    for (const ClosedEntry& recorded : entries) {
        text += subjectField_ + ',' + std::to_string(session_) + ',' + std::to_string(++entry);
        for (std::size_t key = 1; key < recorded.keyMomentsUs.size(); ++key) {
            text += ',' + milliseconds(recorded.keyMomentsUs[key] - recorded.keyMomentsUs[key - 1]);
        }
        text += ',' + kindName(recorded.kind);
        if (columns_ != Columns::withoutLevels) {
            // Empty where the entry was judged against no stored levels (set and verify).
            text += ',';
            if (recorded.levels) {
                text += std::to_string(recorded.levels->style) + ',' +
                        std::to_string(recorded.levels->numeric);
            } else {
                text += ',';
            }
        }
        if (columns_ == Columns::withHolds) {
            // Empty where the entry has no holds.
            for (std::size_t key = 0; key < recorded.keyMomentsUs.size(); ++key) {
                text += ',';
                if (recorded.strokes) {
                    text += milliseconds(recorded.strokes->holdUs(key));
                }
            }
        }
        if (withRhythm_) {
            text += ',';
            if (recorded.rhythm) {
                std::array<char, 32> score{};
                const auto end =
                    std::to_chars(score.data(), score.data() + score.size(), recorded.rhythm->score)
                        .ptr;
                text.append(score.data(), end);
                text += recorded.rhythm->accepted ? ",accepted" : ",refused";
            } else {
                text += ',';
            }
        }
        text += '\n';
    }
    return text;
}

std::error_code EntryRecorder::append(const std::vector<ClosedEntry>& entries) {
    if (entries.empty()) {
        return {};
    }
    const int fd = fd_.get();
    const FileLock lock(fd);
    if (!lock.held()) {
        return lock.error();
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return lastError();
    }
    // The session is claimed by the run's first rows, under the lock, so that two programs
    // started on one file at once still count as two runs.
    const bool claiming = session_ == 0;
    if (claiming) {
        std::error_code error;
        session_ = lastSession(fd, error) + 1;
        if (error) {
            session_ = 0;
            return error;
        }
    }
    // A last line without its newline (an edit by hand) must not swallow the first row.
    std::string text = endsWithNewline(fd, status.st_size) ? "" : "\n";
    text += rows(entries);
    std::error_code error = writeWhole(fd, text);
    if (!error && ::fsync(fd) != 0) {
        error = lastError();
    }
    if (error) {
        // Should the undo fail as well, the partial row stays, and the next append begins
        // on a line of its own.
        std::ignore = ::ftruncate(fd, status.st_size);
        if (claiming) {
            session_ = 0;
        }
        return error;
    }
    entriesWritten_ += static_cast<std::int64_t>(entries.size());
    return {};
}
