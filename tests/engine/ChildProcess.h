#pragma once

#include <sys/types.h>

#include <functional>

// How a child process ended: its exit code, or the signal that ended it.
struct ChildEnd {
    int exitCode = -1;  // -1 when a signal ended it
    int signal = 0;     // 0 when it exited
    // The alarm set by ChildProcess went off: the child was blocked or stuck.
    bool hung() const;
};

// A forked copy of the test process that runs one function and exits with its result. An
// alarm ends it after `hangLimitSeconds`, so that a call that blocks fails its test instead
// of hanging the whole run; a child that works never comes near the limit.
class ChildProcess {
  public:
    ChildProcess(const std::function<int()>& body, unsigned hangLimitSeconds);
    // A child that was not waited for is killed and reaped.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    ChildEnd wait();

  private:
    pid_t pid;
};
