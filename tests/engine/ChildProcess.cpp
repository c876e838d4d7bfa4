#include "ChildProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace {

// The exit code of a child whose function threw, which must not go on as the test process.
constexpr int kThrew = 125;

}  // namespace

bool ChildEnd::hung() const {
    return signal == SIGALRM;
}

ChildProcess::ChildProcess(const std::function<int()>& body, unsigned hangLimitSeconds)
    : pid(::fork()) {
    if (pid < 0) {
        throw std::runtime_error("cannot fork");
    }
    if (pid == 0) {
        // SIGALRM's default action ends the process, unless the test process changed it.
        ::signal(SIGALRM, SIG_DFL);
        ::alarm(hangLimitSeconds);
        try {
            ::_exit(body());
        } catch (...) {
            ::_exit(kThrew);
        }
    }
}

ChildProcess::~ChildProcess() {
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        wait();
    }
}

ChildEnd ChildProcess::wait() {
    int status = 0;
    pid_t waited = 0;
    do {
        waited = ::waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    pid = 0;
    if (waited < 0) {
        throw std::runtime_error("cannot wait for a child process");
    }
    ChildEnd end;
    if (WIFEXITED(status)) {
        end.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        end.signal = WTERMSIG(status);
    }
    return end;
}
