#include "DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

std::error_code lastError() {
    return {errno, std::generic_category()};
}

// The profile holds the PIN in the clear: folders the program creates admit only the owner.
constexpr mode_t kFolderMode = 0700;

bool createMissingFolders(const std::filesystem::path& folder) {
    std::filesystem::path partial;
    for (const std::filesystem::path& component : folder) {
        partial /= component;
        if (::mkdir(partial.c_str(), kFolderMode) != 0 && errno != EEXIST) {
            return false;
        }
    }
    return true;
}

// A rename replaces the target whatever its permission bits, so they are checked first.
bool mayReplace(const std::filesystem::path& path) {
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT;
}

bool writeAll(int fd, const ProfileBytes& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count == 0) {
            errno = ENOSPC;  // nothing written and no error given: the disk is full
        }
        if (count <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    return true;
}

// Makes a rename within the folder durable.
bool syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

}  // namespace

std::error_code replaceFileDurably(const std::filesystem::path& path, const ProfileBytes& bytes) {
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (!mayReplace(path) || !createMissingFolders(folder)) {
        return lastError();
    }

    // One fixed name beside the target, so that the rename stays within one file system and
    // a save killed before its rename leaves at most one stale copy, which the next save
    // removes. O_EXCL after the removal means the file is new, owner-only and not a link.
    const std::string temporary = path.string() + ".new";
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) {
        return lastError();
    }
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return lastError();
    }
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::error_code error = lastError();
        ::unlink(temporary.c_str());
        return error;
    }
    return syncFolder(folder) ? std::error_code{} : lastError();
}
