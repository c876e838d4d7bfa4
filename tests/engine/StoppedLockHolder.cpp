#include "StoppedLockHolder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

StoppedLockHolder::StoppedLockHolder(const std::filesystem::path& file) : pid(::fork()) {
    if (pid < 0) {
        throw std::runtime_error("cannot fork");
    }
    if (pid == 0) {
        const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) {
            ::_exit(1);
        }
        ::raise(SIGSTOP);
        ::_exit(0);
    }
    int status = 0;
    pid_t waited = 0;
    do {
        waited = ::waitpid(pid, &status, WUNTRACED);
    } while (waited < 0 && errno == EINTR);
    if (waited != pid || !WIFSTOPPED(status)) {
        pid = 0;
        throw std::runtime_error("the lock holder did not take the lock");
    }
}

StoppedLockHolder::~StoppedLockHolder() {
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
}
