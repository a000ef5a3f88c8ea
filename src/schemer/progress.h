#pragma once
// Progress of a setup run: position 0 advances one step, any other value
// sets the bar; the text says what is being done. The calling window is
// whatever the callback captures.
#include <cstdint>
#include <functional>
#include <string>

namespace kx::schemer {

using TProgressCallback = std::function<void(int32_t position, const std::string& text)>;

inline void Report(const TProgressCallback& progress, int32_t position, const std::string& text) {
    if (progress) progress(position, text);
}

}  // namespace kx::schemer
