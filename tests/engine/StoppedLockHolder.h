#pragma once

#include <sys/types.h>

#include <filesystem>

// A child process that takes an exclusive flock() on a file (created owner-only if missing)
// and then stops itself with SIGSTOP, as a copy of the program does that is stopped by Ctrl+Z
// or a debugger while it holds the lock: it neither lets go nor ends. The constructor returns
// once the child holds the lock and has stopped; the destructor kills and reaps it.
class StoppedLockHolder {
  public:
    explicit StoppedLockHolder(const std::filesystem::path& file);
    ~StoppedLockHolder();
    StoppedLockHolder(const StoppedLockHolder&) = delete;
    StoppedLockHolder& operator=(const StoppedLockHolder&) = delete;

  private:
    pid_t pid;
};
