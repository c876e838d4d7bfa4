#include "PrivateMounts.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

PrivateMounts::PrivateMounts() {
    originalNamespace = ::open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);
    if (originalNamespace < 0) {
        fail("cannot open the present mount namespace");
        return;
    }
    if (::unshare(CLONE_NEWNS) != 0) {
        fail("cannot enter a mount namespace of its own");
        return;
    }
    entered = true;
    // Without this the mounts made here would propagate to the rest of the system.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        fail("cannot make the mounts private");
    }
}

PrivateMounts::~PrivateMounts() {
    for (auto it = mounted.rbegin(); it != mounted.rend(); ++it) {
        ::umount2(it->c_str(), MNT_DETACH);
    }
    if (entered && ::setns(originalNamespace, CLONE_NEWNS) != 0) {
        std::perror("cannot return to the original mount namespace");
    }
    if (originalNamespace >= 0) {
        ::close(originalNamespace);
    }
}

bool PrivateMounts::fail(const std::string& what) {
    failure_ = what + ": " + std::strerror(errno);
    return false;
}

bool PrivateMounts::bindReadOnly(const std::filesystem::path& folder) {
    if (!failure_.empty()) {
        return false;
    }
    if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        return fail("cannot bind " + folder.string());
    }
    mounted.push_back(folder);
    if (::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        return fail("cannot make " + folder.string() + " read-only");
    }
    return true;
}

bool PrivateMounts::mountSmallFileSystem(const std::filesystem::path& folder, std::size_t bytes) {
    if (!failure_.empty()) {
        return false;
    }
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        return fail("cannot mount a small file system on " + folder.string());
    }
    mounted.push_back(folder);
    return true;
}
