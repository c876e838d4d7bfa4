#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Output files written whole or not at all: each is first written to a temporary file
// beside it, and only when all of them are written do they take their names. Whatever is
// not committed is removed.
class StagedFiles {
  public:
    StagedFiles() = default;
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;
    ~StagedFiles();

    // Writes `bytes` to a temporary file for `path`; an empty result means it worked,
    // otherwise it says why not.
    std::string stage(const std::filesystem::path& path, const std::string& bytes);
    // Renames every staged file over its target; an empty result means all of them moved.
    std::string commit();

  private:
    struct Staged {
        std::filesystem::path target;
        std::filesystem::path temporary;
    };
    std::vector<Staged> staged;
};
