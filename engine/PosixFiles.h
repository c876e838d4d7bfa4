#pragma once

#include <chrono>
#include <cstddef>
#include <system_error>

// The low-level file calls that the engine's writers and the evaluation's share, each
// retried when a signal interrupts it.

// The error that errno holds now.
std::error_code lastError();

// Writes all `size` bytes, in as many writes as it takes. False, with errno set, on an error;
// a write that writes nothing and gives no error (a full disk) counts as ENOSPC.
bool writeAll(int fd, const void* data, std::size_t size);

// Takes an exclusive flock() on `fd`, trying again every 10 ms while another holder has it,
// for at most `patience`: a holder that is stopped (SIGSTOP, a debugger) or simply never lets
// go would otherwise hold this program up for good. False, with errno set: EWOULDBLOCK when
// the holder kept the lock all that time, or the reason no lock is to be had at all, as with
// ENOLCK on a network file system without its lock service. Either way the caller has no
// turn and must not write.
bool lockExclusively(int fd, std::chrono::milliseconds patience);
