#pragma once

#include <cstddef>
#include <functional>

// Runs `work` on as many threads as asked, this one among them, but never more than there
// are pieces of work, and returns once every one has finished. Each run of `work` takes its
// pieces from a counter the caller shares, so the threads' order never reaches the result.
// An exception that ends a run (std::bad_alloc, most often) is thrown again here once every
// thread has finished, the first one caught; so is the std::system_error of a thread that
// cannot start. Escaping a thread, it would end the program with a core dump instead.
void runOnThreads(std::size_t pieces, unsigned threads, const std::function<void()>& work);
