#include "Unprivileged.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "ChildProcess.h"
#include "Nobody.h"

namespace {

// The exit codes of the child beside 0, and how long it may take.
constexpr int kNotNobody = 3;
constexpr int kNotSent = 4;
constexpr unsigned kHangLimitSeconds = 60;

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.constData() + written,
                                      static_cast<std::size_t>(bytes.size() - written));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        written += count;
    }
    return true;
}

QByteArray readAll(int fd) {
    QByteArray bytes;
    char block[4096];
    for (;;) {
        const ssize_t count = ::read(fd, block, sizeof block);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return bytes;
        }
        bytes.append(block, count);
    }
}

}  // namespace

QByteArray Unprivileged::run(const std::function<QByteArray()>& body, std::string& failure) {
    if (!nobody::needed()) {
        return body();
    }
    int channel[2];
    if (::pipe(channel) != 0) {
        failure = std::string("cannot make a pipe: ") + std::strerror(errno);
        return {};
    }
    // A child that hangs ends by its alarm, and one whose body throws ends too, instead of
    // going on as a second copy of the test run.
    ChildProcess child(
        [&] {
            ::close(channel[0]);
            if (!nobody::become()) {
                return kNotNobody;
            }
            return writeAll(channel[1], body()) ? 0 : kNotSent;
        },
        kHangLimitSeconds);
    ::close(channel[1]);
    QByteArray output = readAll(channel[0]);
    ::close(channel[0]);
    const ChildEnd end = child.wait();
    if (end.exitCode == kNotNobody) {
        failure = "cannot become the user nobody";
        return {};
    }
    if (end.exitCode != 0) {
        failure = end.hung()
                      ? std::string("the unprivileged child hung")
                      : "the unprivileged child failed: exit code " + std::to_string(end.exitCode) +
                            ", signal " + std::to_string(end.signal);
        return {};
    }
    return output;
}
