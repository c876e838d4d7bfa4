// Output files written whole or not at all.

#include "StagedFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "FileDescriptor.h"
#include "FileIdentity.h"
#include "PosixFiles.h"

namespace {

std::string failure(const std::filesystem::path& path, const char* what) {
    std::string message = path.string();
    message += ": ";
    message += what;
    message += ": ";
    message += std::strerror(errno);
    return message;
}

bool writtenDirectly(const std::filesystem::path& path) {
    struct stat status {};
    return path == "-" || (::stat(path.c_str(), &status) == 0 &&
                           (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode)));
}

std::filesystem::path folderOf(const std::filesystem::path& target) {
    return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

// In a sticky folder (mode 1777, as /tmp) only the owner of a file, or of the folder, may
// replace it, however open the file's own mode; root may always. A rename that would fail
// so is found before any other output is replaced.
bool stickyForbids(const std::filesystem::path& target) {
    struct stat folder {};
    struct stat file {};
    const uid_t self = ::geteuid();
    if (self == 0 || ::stat(folderOf(target).c_str(), &folder) != 0 ||
        (folder.st_mode & S_ISVTX) == 0 || folder.st_uid == self ||
        ::lstat(target.c_str(), &file) != 0) {
        return false;
    }
    return file.st_uid != self;
}

// Why the followed target cannot take a staged file, or an empty text.
std::string replaceFault(const std::filesystem::path& path, const std::filesystem::path& target) {
    struct stat status {};
    if (::stat(target.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        errno = EISDIR;
        return failure(path, "cannot be replaced");
    }
    if (::access(folderOf(target).c_str(), W_OK | X_OK) != 0) {
        return failure(path, "cannot be written in its folder");
    }
    if (stickyForbids(target)) {
        errno = EPERM;
        return failure(path, "cannot be replaced, being another user's in a sticky folder");
    }
    return {};
}

// Writes an output's pieces to `fd` in blocks of about a megabyte: few system calls, and
// memory that does not grow with the output. After a failed write the rest is dropped; false,
// with errno set, when any write failed.
bool writePieces(int fd, const OutputPieces& pieces) {
    constexpr std::size_t kBlock = std::size_t{1} << 20;
    std::string block;
    bool written = true;
    int writeErrno = 0;
    const auto write = [&](std::string_view bytes) {
        if (written && !writeAll(fd, bytes.data(), bytes.size())) {
            written = false;
            writeErrno = errno;
        }
    };
    pieces([&](std::string_view piece) {
        if (block.size() + piece.size() > kBlock) {
            write(block);
            block.clear();
        }
        // A piece of a block or more goes as it is, not copied.
        if (piece.size() >= kBlock) {
            write(piece);
        } else {
            block += piece;
        }
    });
    write(block);
    errno = writeErrno;
    return written;
}

}  // namespace

// Beyond a file-size limit (ulimit -f) a write would end the program by SIGXFSZ and leave
// its temporary file behind; ignored, the write fails with EFBIG and is told like any other.
StagedFiles::StagedFiles() : inheritedFileSizeAction(std::signal(SIGXFSZ, SIG_IGN)) {}

StagedFiles::~StagedFiles() {
    for (const Staged& file : staged) {
        ::unlink(file.temporary.c_str());
    }
    std::signal(SIGXFSZ, inheritedFileSizeAction);
}

std::string StagedFiles::check(const std::filesystem::path& path) {
    if (writtenDirectly(path)) {
        return {};
    }
    return replaceFault(path, followLinks(path));
}

std::string StagedFiles::stage(const std::filesystem::path& path, std::string bytes) {
    return stage(path, [bytes = std::move(bytes)](const auto& put) { put(bytes); });
}

std::string StagedFiles::stage(const std::filesystem::path& path, OutputPieces pieces) {
    if (std::string fault = check(path); !fault.empty()) {
        return fault;
    }
    if (writtenDirectly(path)) {
        direct.push_back({path, std::move(pieces)});
        return {};
    }
    const std::filesystem::path target = followLinks(path);
    // Built piece by piece: GCC 12 warns falsely on a literal joined to a string in Release.
    std::string hidden = ".";
    hidden += target.filename().string();
    hidden += ".XXXXXX";
    std::string pattern = (folderOf(target) / hidden).string();
    FileDescriptor file(::mkstemp(pattern.data()));
    if (!file.isOpen()) {
        return failure(path, "cannot create a temporary file");
    }
    staged.push_back({target, pattern});
    // Output files are read by others, as a plain new file would be.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const bool written = ::fchmod(file.get(), 0666 & ~mask) == 0 &&
                         writePieces(file.get(), pieces) && ::fsync(file.get()) == 0;
    const int writeErrno = errno;
    if (!file.close() || !written) {
        errno = written ? errno : writeErrno;
        return failure(path, "cannot write");
    }
    return {};
}

std::string StagedFiles::commit() {
    // Every rename is checked before the first, so that none is made when one would fail.
    for (const Staged& file : staged) {
        if (std::string fault = replaceFault(file.target, file.target); !fault.empty()) {
            return fault;
        }
    }
    for (const Direct& file : direct) {
        const bool standardOutput = file.target == "-";
        FileDescriptor opened(standardOutput ? -1
                                             : ::open(file.target.c_str(),
                                                      O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY));
        const int fd = standardOutput ? STDOUT_FILENO : opened.get();
        if (fd < 0) {
            return failure(file.target, "cannot open");
        }
        if (!writePieces(fd, file.pieces) || (opened.isOpen() && !opened.close())) {
            return failure(standardOutput ? "standard output" : file.target, "cannot write");
        }
    }
    direct.clear();
    while (!staged.empty()) {
        const Staged& file = staged.front();
        if (std::rename(file.temporary.c_str(), file.target.c_str()) != 0) {
            return failure(file.target, "cannot replace");
        }
        staged.erase(staged.begin());
    }
    return {};
}
