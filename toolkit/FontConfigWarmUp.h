#pragma once

#include <thread>

// Reads the font configuration (fontconfig's files and caches, the slowest part of the
// first text a window lays out) on a thread of its own, so that it overlaps the start of
// the application object instead of delaying the first window; then finds the installed
// faces of the classic names in it. wait() returns once both are done; the destructor waits
// too.
class FontConfigWarmUp {
  public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

    void wait();

  private:
    std::thread reader_;
};
