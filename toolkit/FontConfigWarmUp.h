#pragma once

#include <thread>

// Reads the font configuration (fontconfig's files and caches, the slowest part of the
// first text a window lays out) on a thread of its own, so that it overlaps the start of
// the application object instead of delaying the first window. wait() returns once it is
// read; the destructor waits too.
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
