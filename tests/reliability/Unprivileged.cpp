#include "Unprivileged.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Nobody.h"

namespace {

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
    const pid_t child = ::fork();
    if (child < 0) {
        failure = std::string("cannot fork: ") + std::strerror(errno);
        ::close(channel[0]);
        ::close(channel[1]);
        return {};
    }
    if (child == 0) {
        ::close(channel[0]);
        ::alarm(60);  // a child that hangs ends, and the parent reports it
        if (!nobody::become()) {
            ::_exit(3);
        }
        const bool sent = writeAll(channel[1], body());
        ::_exit(sent ? 0 : 4);
    }
    ::close(channel[1]);
    QByteArray output = readAll(channel[0]);
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        failure = WIFEXITED(status) && WEXITSTATUS(status) == 3
                      ? "cannot become the user nobody"
                      : "the unprivileged child failed, status " + std::to_string(status);
        return {};
    }
    return output;
}
