#include "Nobody.h"

#include <grp.h>
#include <unistd.h>

namespace nobody {

bool needed() {
    return ::geteuid() == 0;
}

bool handOver(const std::filesystem::path& folder) {
    if (::chown(folder.c_str(), kId, kId) != 0) {
        return false;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (::lchown(entry.path().c_str(), kId, kId) != 0) {
            return false;
        }
    }
    return true;
}

bool become() {
    return ::setgroups(0, nullptr) == 0 && ::setresgid(kId, kId, kId) == 0 &&
           ::setresuid(kId, kId, kId) == 0;
}

}  // namespace nobody
