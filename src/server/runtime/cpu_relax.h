#pragma once
// A pause inside a spin loop: lets the sibling hardware thread run and
// saves power while a thread polls a flag.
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

}  // namespace kx
