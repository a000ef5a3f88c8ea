#pragma once
// Errors inside the Firebird provider. They never leave the library: the
// exported entry points turn them into a failure result and a last error text.
#include <ibase.h>

#include <stdexcept>
#include <string>

namespace kx::fb {

class FbError : public std::runtime_error {
public:
    explicit FbError(const std::string& text, bool connectionLost = false)
        : std::runtime_error(text), connectionLost_(connectionLost) {}
    bool ConnectionLost() const { return connectionLost_; }

private:
    bool connectionLost_;
};

// A status vector of the client library.
struct Status {
    ISC_STATUS_ARRAY v{};
    ISC_STATUS* get() { return v; }
    bool Failed() const { return v[0] == 1 && v[1] > 0; }
    // The messages of the vector, one per line (CR LF between them).
    std::string Text() const;
    // The error says the connection to the database is gone.
    bool ConnectionLost() const;
    // The vector holds this error code anywhere, not only first.
    bool Holds(ISC_STATUS code) const;
    // Raises FbError when the vector holds an error; context goes first.
    void Check(const char* context = nullptr) const;
};

}  // namespace kx::fb
