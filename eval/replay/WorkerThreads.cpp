#include "WorkerThreads.h"

#include <algorithm>
#include <thread>
#include <vector>

void runOnThreads(std::size_t pieces, unsigned threads, const std::function<void()>& work) {
    const std::size_t count = std::max<std::size_t>(1, std::min<std::size_t>(threads, pieces));
    std::vector<std::jthread> workers;
    for (std::size_t t = 1; t < count; ++t) {
        workers.emplace_back(work);
    }
    work();
}
