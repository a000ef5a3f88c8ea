#pragma once
// A mutex that spins a little before it sleeps. The pool's lock is held for
// a few microseconds at a time by many threads: a thread that finds it taken
// usually gets it by waiting awake, without the system calls of sleeping
// and being woken (which the holder pays for too).
#include <pthread.h>

namespace kx {

class TAdaptiveMutex {
public:
    TAdaptiveMutex() {
        pthread_mutexattr_t attr;
        pthread_mutexattr_init(&attr);
        pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_ADAPTIVE_NP);
        pthread_mutex_init(&mutex_, &attr);
        pthread_mutexattr_destroy(&attr);
    }
    ~TAdaptiveMutex() { pthread_mutex_destroy(&mutex_); }
    TAdaptiveMutex(const TAdaptiveMutex&) = delete;
    TAdaptiveMutex& operator=(const TAdaptiveMutex&) = delete;

    void lock() { pthread_mutex_lock(&mutex_); }
    bool try_lock() { return pthread_mutex_trylock(&mutex_) == 0; }
    void unlock() { pthread_mutex_unlock(&mutex_); }

private:
    pthread_mutex_t mutex_;
};

}  // namespace kx
