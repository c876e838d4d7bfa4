#include "DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "BusyLock.h"
#include "FileDescriptor.h"
#include "PosixFiles.h"

namespace {

// The profile holds the PIN in the clear: folders the program creates admit only the owner.
constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;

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

std::filesystem::path folderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// Makes a rename within the folder durable.
bool syncFolder(const std::filesystem::path& folder) {
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.isOpen() && ::fsync(fd.get()) == 0;
}

bool removeName(const std::string& path) {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A copy that a killed save left is a plain file of this user's with no other name.
bool isOwnCopy(const struct stat& file) {
    return S_ISREG(file.st_mode) && file.st_nlink == 1 && file.st_uid == ::geteuid();
}

// The error in errno, once the name is removed again if this call created it, so that a
// failed save leaves no copy behind. Without the lock too: where flock fails, it fails for
// every save alike, and none of them goes on to write the copy. A lock still held when the
// wait ends is another save's, which is told as such.
std::error_code failureAfterOpening(const std::string& temporary, bool created) {
    const std::error_code error =
        errno == EWOULDBLOCK ? make_error_code(BusyLock::profileBeingSaved) : lastError();
    if (created) {
        ::unlink(temporary.c_str());
    }
    return error;
}

// Opens the temporary copy and takes an exclusive lock on it, waiting while another save
// holds it, up to kSaveLockPatience each time. The name is looked at again once the lock is held,
// because the save that held it has by then renamed that file over the profile or removed it, and
// this descriptor may be of a file that no longer bears the name: then the one that does is opened
// afresh. Only the holder of the lock renames or removes the name, so the file it has checked stays
// its own.
std::error_code lockTemporary(const std::string& temporary, FileDescriptor& locked) {
    for (;;) {
        bool created = true;
        FileDescriptor file(
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode));
        if (!file.isOpen() && errno == EEXIST) {
            // Another save's copy, or one left by a save that was killed. O_NONBLOCK: a named
            // pipe fails to open instead of waiting for a reader.
            created = false;
            file = FileDescriptor(
                ::open(temporary.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        }
        if (!file.isOpen()) {
            if (!created && errno == ENOENT) {
                continue;  // gone between the two opens
            }
            // A link, pipe, socket or another user's file at the name is no copy of this
            // program's: it goes.
            const bool foreign = errno == ELOOP || errno == ENXIO || errno == EACCES;
            if (!created && foreign && removeName(temporary)) {
                continue;
            }
            return lastError();
        }
        struct stat opened {};
        struct stat named {};
        if (!lockExclusively(file.get(), kSaveLockPatience) || ::fstat(file.get(), &opened) != 0) {
            return failureAfterOpening(temporary, created);
        }
        if (::lstat(temporary.c_str(), &named) != 0) {
            if (errno == ENOENT) {
                continue;
            }
            return failureAfterOpening(temporary, created);
        }
        if (!sameFile(opened, named)) {
            continue;
        }
        // A file this open created passes unchecked, so that a file system with odd owners
        // or link counts cannot keep the loop going.
        if (!created && !isOwnCopy(opened)) {
            if (!removeName(temporary)) {
                return lastError();
            }
            continue;
        }
        locked = std::move(file);
        return {};
    }
}

// Fills the open copy at `temporary` with `bytes` and puts it in the place of `path`: a copy
// left by a killed save may be longer or have other permission bits, so it is set to the
// owner's and emptied first; then the write, its flush, the rename and the folder's flush.
// The copy is removed again when any step before the rename fails.
std::error_code replaceThroughCopy(const FileDescriptor& file, const std::string& temporary,
                                   const std::filesystem::path& path, const void* bytes,
                                   std::size_t size) {
    if (::fchmod(file.get(), kFileMode) != 0 || ::ftruncate(file.get(), 0) != 0 ||
        !writeAll(file.get(), bytes, size) || ::fsync(file.get()) != 0 ||
        ::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::error_code error = lastError();
        ::unlink(temporary.c_str());
        return error;
    }
    return syncFolder(folderOf(path)) ? std::error_code{} : lastError();
}

// A companion through its own copy beside it, while the caller holds the profile's lock: no
// other save of this profile writes the copy meanwhile. A link at the copy's name is not
// followed.
std::error_code replaceCompanion(const CompanionFile& companion) {
    const std::string temporary = temporaryPathOf(companion.path).string();
    if (!mayReplace(companion.path) || !removeName(temporary)) {
        return lastError();
    }
    const FileDescriptor file(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode));
    if (!file.isOpen()) {
        return lastError();
    }
    return replaceThroughCopy(file, temporary, companion.path, companion.bytes.data(),
                              companion.bytes.size());
}

}  // namespace

std::error_code replaceFileDurably(const std::filesystem::path& path, const ProfileBytes& bytes,
                                   std::span<const CompanionFile> companions) {
    if (!mayReplace(path) || !createMissingFolders(folderOf(path))) {
        return lastError();
    }

    // One fixed name, so that a save killed at any point leaves at most one stale copy,
    // which the next save uses. Saves take turns on its lock, held until `file` closes:
    // across the write, the flush, the rename and the folder's flush, so that no save removes
    // or renames another's copy, and a save that succeeds had its whole record on disk as
    // the profile. A save that fails removes its copy while it still holds the lock.
    const std::string temporary = temporaryPathOf(path).string();
    FileDescriptor file;
    if (const std::error_code error = lockTemporary(temporary, file)) {
        return error;
    }
    for (const CompanionFile& companion : companions) {
        if (const std::error_code error = replaceCompanion(companion)) {
            ::unlink(temporary.c_str());
            return error;
        }
    }
    return replaceThroughCopy(file, temporary, path, bytes.data(), bytes.size());
}

std::filesystem::path temporaryPathOf(const std::filesystem::path& path) {
    return path.string() + ".new";
}
