#pragma once
// Switches the process to a locale whose decimal separator is a comma
// (cs_CZ.UTF-8), so tests can show that wire texts do not follow the locale.
// When the system lacks it, the locale is compiled once into the build tree
// with localedef and found through LOCPATH.
#include <string>

namespace kx::test {

class CommaLocale {
public:
    CommaLocale();   // sets LC_ALL when it can; see active()
    ~CommaLocale();  // back to the "C" locale
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool active() const { return active_; }
    const std::string& error() const { return error_; }

private:
    bool active_ = false;
    std::string error_;
};

}  // namespace kx::test
