#include "PosixFiles.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

std::error_code lastError() {
    return {errno, std::generic_category()};
}

bool writeAll(int fd, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    std::size_t written = 0;
    while (written < size) {
        const ssize_t count = ::write(fd, bytes + written, size - written);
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

bool lockExclusively(int fd, std::chrono::milliseconds patience) {
    // Polled rather than a blocking flock() under an alarm: a signal handler of the engine's
    // own would meddle with the program's, and a blocking call cannot be bounded otherwise.
    constexpr std::chrono::milliseconds kPollInterval{10};
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return true;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}
