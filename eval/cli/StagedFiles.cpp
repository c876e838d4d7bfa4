#include "StagedFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "FileDescriptor.h"
#include "PosixFiles.h"

namespace {

std::string failure(const std::filesystem::path& path, const char* what) {
    return path.string() + ": " + what + ": " + std::strerror(errno);
}

}  // namespace

StagedFiles::~StagedFiles() {
    for (const Staged& file : staged) {
        ::unlink(file.temporary.c_str());
    }
}

std::string StagedFiles::stage(const std::filesystem::path& path, const std::string& bytes) {
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    FileDescriptor file(::mkstemp(pattern.data()));
    if (!file.isOpen()) {
        return failure(path, "cannot create a temporary file");
    }
    staged.push_back({path, pattern});
    // Output files are read by others, as a plain new file would be.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const bool written = ::fchmod(file.get(), 0666 & ~mask) == 0 &&
                         writeAll(file.get(), bytes.data(), bytes.size()) &&
                         ::fsync(file.get()) == 0;
    const int writeErrno = errno;
    if (!file.close() || !written) {
        errno = written ? errno : writeErrno;
        return failure(path, "cannot write");
    }
    return {};
}

std::string StagedFiles::commit() {
    while (!staged.empty()) {
        const Staged& file = staged.front();
        if (std::rename(file.temporary.c_str(), file.target.c_str()) != 0) {
            return failure(file.target, "cannot replace");
        }
        staged.erase(staged.begin());
    }
    return {};
}
