#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

// Files known by what they are, not by how they are spelt.

// `path` with every symbolic link of its last component followed, as writing to it would
// follow them; a link to nowhere gives the file that writing would create.
std::filesystem::path followLinks(const std::filesystem::path& path);

// A file as the system knows it: its device and inode when it exists, else its folder's
// device and inode and its name there.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    std::string nameInFolder;

    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at `path`, links followed; "-" is the standard stream
// `standardStream` where it is a regular file. Nothing when neither the file nor its folder
// can be found.
std::optional<FileIdentity> identityOf(const std::string& path, int standardStream);
