#pragma once
// Spin loops: a pause inside one, which lets the sibling hardware thread
// run and saves power while a thread polls a flag, and how many may spin.
#include <thread>

namespace kx {

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#else
    std::this_thread::yield();
#endif
}

// Threads that may spin at once: a quarter of the cores, none on a machine of
// fewer than four, where a spinning thread takes the core that the work it
// waits for needs.
inline int SpinningThreadsAllowed() { return static_cast<int>(std::thread::hardware_concurrency() / 4); }

}  // namespace kx
