#pragma once

#include <sys/resource.h>

// A file-size limit (ulimit -f) on this process and the programs it starts, for as long as
// the object lives; the limit it found is restored afterwards, however the test ends.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &inherited);
        rlimit limited = inherited;
        limited.rlim_cur = bytes;
        set = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &inherited); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // Whether the limit could be set.
    bool isSet() const { return set; }

  private:
    rlimit inherited{};
    bool set = false;
};
