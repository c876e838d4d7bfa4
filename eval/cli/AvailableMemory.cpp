// How much memory the evaluation may take, read from the kernel and the process's limits.

#include "AvailableMemory.h"

#include <sys/resource.h>

#include <fstream>
#include <sstream>

namespace {

// A "Name:   123 kB" line of a /proc file, in bytes.
std::optional<std::uint64_t> procKilobytes(const char* file, const std::string& name) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(name + ':', 0) == 0) {
            std::istringstream fields(line.substr(name.size() + 1));
            std::uint64_t kilobytes = 0;
            if (fields >> kilobytes) {
                return kilobytes * 1024;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<AvailableMemory> availableMemory(unsigned threads) {
    constexpr std::uint64_t kThreadReserve = std::uint64_t{72} << 20;
    std::optional<AvailableMemory> available;
    if (const auto bytes = procKilobytes("/proc/meminfo", "MemAvailable")) {
        available = AvailableMemory{*bytes, "MemAvailable"};
    }
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const std::uint64_t used =
            procKilobytes("/proc/self/status", "VmSize").value_or(0) + kThreadReserve * threads;
        const std::uint64_t left = limit.rlim_cur > used ? limit.rlim_cur - used : 0;
        if (!available || left < available->bytes) {
            available = AvailableMemory{left, "ulimit -v, less 72 MiB for each of " +
                                                  std::to_string(threads) +
                                                  (threads == 1 ? " thread" : " threads")};
        }
    }
    return available;
}
