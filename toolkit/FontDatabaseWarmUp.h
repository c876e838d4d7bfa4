#pragma once

#include <thread>

// Reads Qt's font database (every installed face, listed through fontconfig) on a thread of
// its own while the first window is built, instead of at that window's first text. Qt's font
// database is safe to use from any thread; it needs the application object, so this is made
// after it and, waiting in its destructor, gone before it.
class FontDatabaseWarmUp {
  public:
    FontDatabaseWarmUp();
    ~FontDatabaseWarmUp();
    FontDatabaseWarmUp(const FontDatabaseWarmUp&) = delete;
    FontDatabaseWarmUp& operator=(const FontDatabaseWarmUp&) = delete;

  private:
    std::thread reader_;
};
