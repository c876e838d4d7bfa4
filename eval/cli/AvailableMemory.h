#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The memory that this process can still take, and what limits it.
struct AvailableMemory {
    std::uint64_t bytes;
    // "MemAvailable", or "ulimit -v, less 72 MiB for each of N threads", as messages say it
    std::string limit;
};

// The kernel's estimate of the memory that can be had without swapping (MemAvailable in
// /proc/meminfo), or where the address space is limited (ulimit -v, RLIMIT_AS) and that
// leaves less, what remains of the limit beyond the address space in use now (VmSize in
// /proc/self/status) and 72 MiB for each of `threads` threads: the 8 MiB of its stack and
// the 64 MiB that the C library reserves for each thread's heap. Nothing when neither is
// known.
std::optional<AvailableMemory> availableMemory(unsigned threads);
