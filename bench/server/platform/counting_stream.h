#pragma once
// An output stream that keeps nothing but its byte count, so that writer
// figures do not measure how a string stream grows.
#include <ostream>
#include <streambuf>

namespace kx::bench {

class CountingBuf : public std::streambuf {
public:
    size_t count = 0;

protected:
    std::streamsize xsputn(const char*, std::streamsize n) override {
        count += static_cast<size_t>(n);
        return n;
    }
    int_type overflow(int_type c) override {
        ++count;
        return traits_type::not_eof(c);
    }
};

}  // namespace kx::bench
