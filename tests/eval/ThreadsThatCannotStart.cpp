// Preloaded into a program (LD_PRELOAD) to make every thread it starts fail as on a system
// that has no thread left to give: pthread_create starts nothing and says EAGAIN.

#include <pthread.h>

#include <cerrno>

extern "C" __attribute__((visibility("default"))) int pthread_create(
    pthread_t* __restrict, const pthread_attr_t* __restrict, void* (*)(void*),
    void* __restrict) noexcept {
    return EAGAIN;
}
