#pragma once
// The fixed Czech texts of Handcom32, by their number (UTF-8). Texts with
// printf conversions are formatted by the caller with FormatHandcom.
#include <cstdio>
#include <string>

namespace kx::handcom {

// The text of message n; empty for numbers without a text.
const char* HandcomMessage(int n);

template <typename... Args>
std::string FormatHandcom(int n, Args... args) {
    char buf[1024];
    std::snprintf(buf, sizeof buf, HandcomMessage(n), args...);
    return buf;
}

}  // namespace kx::handcom
