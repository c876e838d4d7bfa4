#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// An output made piece by piece, each piece handed to `put` as it is made, so that a large
// output (the scores file) never stands whole in memory.
using OutputPieces = std::function<void(const std::function<void(std::string_view)>& put)>;

// Output files written whole or not at all. Each is first written to a temporary file beside
// its target (the file its links lead to), and only when all of them are written do they
// take their places, replacing the targets. A character device or a FIFO, and "-" for the
// standard output, is written directly, just before the renames. Whatever is not committed
// is removed. While the object lives, a file-size limit fails a write instead of ending the
// program.
class StagedFiles {
  public:
    StagedFiles();
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;
    ~StagedFiles();

    // Why `path` cannot take an output (it is a folder, its folder cannot be written, or a
    // sticky folder keeps it for another user), or an empty text when it can.
    static std::string check(const std::filesystem::path& path);
    // Writes `bytes` to a temporary file for `path`, or keeps them for a target written
    // directly; an empty result means it worked, otherwise it says why not.
    std::string stage(const std::filesystem::path& path, std::string bytes);
    // The same for an output made in pieces: they go to the temporary file through a small
    // buffer as they come, or to a direct target at commit, when `pieces` is called then.
    std::string stage(const std::filesystem::path& path, OutputPieces pieces);
    // Checks that every staged file can replace its target, writes the direct targets, then
    // renames every staged file over its target; an empty result means all were written.
    std::string commit();

  private:
    struct Staged {
        std::filesystem::path target;
        std::filesystem::path temporary;
    };
    struct Direct {
        std::filesystem::path target;
        OutputPieces pieces;
    };
    std::vector<Staged> staged;
    std::vector<Direct> direct;
    void (*inheritedFileSizeAction)(int);
};
