#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

// Mounts that no other process sees: the calling thread enters a mount namespace of its own
// on construction and leaves it, with every mount made in it, on destruction. It needs the
// right to mount, which root has on most machines and a plain user, or a container, may lack.
class PrivateMounts {
  public:
    PrivateMounts();
    ~PrivateMounts();
    PrivateMounts(const PrivateMounts&) = delete;
    PrivateMounts& operator=(const PrivateMounts&) = delete;

    // Why the namespace, or the last mount, could not be set up; empty while all went well.
    const std::string& failure() const { return failure_; }

    // Makes the folder and everything in it read-only.
    bool bindReadOnly(const std::filesystem::path& folder);
    // Covers the folder with an empty memory file system of that many bytes.
    bool mountSmallFileSystem(const std::filesystem::path& folder, std::size_t bytes);

  private:
    bool fail(const std::string& what);

    int originalNamespace = -1;
    bool entered = false;
    std::vector<std::filesystem::path> mounted;
    std::string failure_;
};
