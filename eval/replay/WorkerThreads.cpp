// The worker threads of the replay and the detectors, with their failures brought back to
// the caller's thread.

#include "WorkerThreads.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

void runOnThreads(std::size_t pieces, unsigned threads, const std::function<void()>& work) {
    const std::size_t count = std::max<std::size_t>(1, std::min<std::size_t>(threads, pieces));
    std::exception_ptr failure;
    std::mutex failureMutex;
    const auto guarded = [&] {
        try {
            work();
        } catch (...) {
            const std::lock_guard lock(failureMutex);
            if (!failure) {
                failure = std::current_exception();
            }
        }
    };
    {
        std::vector<std::jthread> workers;
        try {
            workers.reserve(count - 1);
            for (std::size_t t = 1; t < count; ++t) {
                workers.emplace_back(guarded);
            }
        } catch (...) {
            // The threads that did start still share out every piece; they are waited for.
            const std::lock_guard lock(failureMutex);
            failure = std::current_exception();
        }
        if (!failure) {
            guarded();
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}
