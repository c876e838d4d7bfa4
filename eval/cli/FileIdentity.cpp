#include "FileIdentity.h"

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// As the system follows links before it gives up.
constexpr int kMaxLinks = 40;

std::optional<FileIdentity> identityOfStatus(const struct stat& status, std::string name = {}) {
    return FileIdentity{status.st_dev, status.st_ino, std::move(name)};
}

}  // namespace

fs::path followLinks(const fs::path& path) {
    fs::path target = path;
    std::error_code error;
    for (int hops = 0; hops < kMaxLinks && fs::is_symlink(target, error); ++hops) {
        const fs::path link = fs::read_symlink(target, error);
        if (error) {
            break;
        }
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    return target;
}

std::optional<FileIdentity> identityOf(const std::string& path, int standardStream) {
    struct stat status {};
    if (path == "-") {
        // A terminal or a pipe may be both the standard input and output; only a file can be
        // lost.
        return ::fstat(standardStream, &status) == 0 && S_ISREG(status.st_mode)
                   ? identityOfStatus(status)
                   : std::nullopt;
    }
    if (::stat(path.c_str(), &status) == 0) {
        return identityOfStatus(status);
    }
    const fs::path target = followLinks(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (::stat(folder.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return identityOfStatus(status, target.filename().string());
}
