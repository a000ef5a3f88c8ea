#pragma once
// One HTTP(S) GET into memory for the web update service, bounded in size.
#include <cstdint>
#include <string>

namespace kx {

struct THttpResult {
    bool responded = false;  // a status line came back
    long status = 0;
    std::string statusText;
    std::string body;
    std::string error;  // transport error (no response, too large, ...)
};

// Never raises. A body larger than maxBytes is cut off and reported as an error.
THttpResult HttpGet(const std::string& url, int64_t maxBytes);

}  // namespace kx
