#pragma once
// One turn of a short wait that stays awake: tells the core the thread spins,
// so that its sibling runs on and the wait uses less power.
#include <sched.h>

namespace kx {

// The processors the process may run on (its affinity, which a container or
// taskset narrows below the machine's count); 0 when unknown.
inline int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

// Waiting awake pays only where the work waited for has cores of its own: on
// a machine of two or three processors the spinning thread takes the core
// that the client or the engine needs to give it what it waits for.
inline bool AwakeWaitsPay() {
    static const bool pay = UsableCores() >= 4;
    return pay;
}

inline void CpuPause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

}  // namespace kx
