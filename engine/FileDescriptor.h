#pragma once

// Owns an open file descriptor and closes it when it goes, which also gives up a flock()
// held through it, however the function that opened it ends.
class FileDescriptor {
  public:
    // Takes `fd` as returned by open(): a negative value holds nothing.
    explicit FileDescriptor(int fd = -1) : fd(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    bool isOpen() const { return fd >= 0; }
    int get() const { return fd; }
    // Closes it now, for a caller that must hear how the close went: a network file system
    // may report a failed write only here. False, with errno set, when the close failed.
    bool close();

  private:
    int fd;
};
