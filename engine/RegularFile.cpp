#include "RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "FileDescriptor.h"

std::optional<std::size_t> readRegularFile(const std::filesystem::path& path, std::uint8_t* buffer,
                                           std::size_t size) {
    // Opened without waiting and judged by what was opened: opening a named pipe for reading
    // waits for a writer, and a check by name before the open would leave a moment in which
    // a pipe could take the file's place. O_NOCTTY: a terminal device stays no one's.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (!file.isOpen()) {
        // Only the name is looked at, so nothing can block here.
        if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            return 0;
        }
        return std::nullopt;
    }
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    std::size_t count = 0;
    while (count < size) {
        const ssize_t got = ::read(file.get(), buffer + count, size - count);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        count += static_cast<std::size_t>(got);
    }
    return count;
}
