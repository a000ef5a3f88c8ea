#pragma once
// One turn of a short wait that stays awake: tells the core the thread spins,
// so that its sibling runs on and the wait uses less power.

namespace kx {

inline void CpuPause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

}  // namespace kx
