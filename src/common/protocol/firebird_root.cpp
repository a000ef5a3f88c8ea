/*
 * Finds the installed Firebird and fills a folder that can stand in for it under a different
 * configuration. The system root found first feeds both later steps: its firebird.conf is merged
 * with the caller's lines, and its entries are linked into the new folder beside the merged text.
 * Nothing is written to the system root itself.
 */
#include "common/protocol/firebird_root.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <system_error>

#include "common/logging/errors.h"

namespace fs = std::filesystem;

namespace kx {

namespace {

bool IsFirebirdRoot(const fs::path& dir) {
    std::error_code ec;
    return fs::exists(dir / "plugins" / "libEngine12.so", ec) && fs::exists(dir / "firebird.msg", ec);
}

// A file that cannot be opened reads as empty text, so the merged configuration then holds the
// caller's lines alone.
std::string ReadConfigText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Case-sensitive prefix test after leading blanks: "  ServerMode = Super" sets ServerMode, while
// "#ServerMode = Super" does not and is kept.
bool SetsKey(const std::string& line, std::string_view key) {
    const size_t start = line.find_first_not_of(" \t");
    return start != std::string::npos && line.compare(start, key.size(), key) == 0;
}

// Hard links cannot cross file systems, so any linking error falls back to a copy.
void LinkOrCopy(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_hard_link(from, to, ec);
    if (ec) fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

}  // namespace

fs::path FindFirebirdSystemRoot() {
    // The named folder is returned without the IsFirebirdRoot test.
    if (const char* env = getenv("KX_FIREBIRD_SYSTEM_ROOT"); env && *env) return env;
    std::error_code ec;
    // Covers per-architecture library folders; with ec, an unreadable /usr/lib ends the loop
    // instead of throwing.
    for (const auto& entry : fs::directory_iterator("/usr/lib", ec)) {
        fs::path candidate = entry.path() / "firebird" / "3.0";
        if (IsFirebirdRoot(candidate)) return candidate;
    }
    for (const char* candidate : {"/usr/lib/firebird/3.0", "/opt/firebird"})
        if (IsFirebirdRoot(candidate)) return candidate;
    throw EKxError("Firebird installation not found (set KX_FIREBIRD_SYSTEM_ROOT)");
}

std::string FirebirdConfigWith(const fs::path& systemRoot, const std::string& ownLines,
                               std::initializer_list<std::string_view> ownKeys) {
    std::string out = ownLines;
    std::istringstream in(ReadConfigText(systemRoot / "firebird.conf"));
    for (std::string line; std::getline(in, line);) {
        bool own = false;
        for (std::string_view key : ownKeys) own = own || SetsKey(line, key);
        if (!own) out += line + "\n";
    }
    return out;
}

void BuildFirebirdRoot(const fs::path& dir, const fs::path& systemRoot, const std::string& config) {
    for (const auto& entry : fs::directory_iterator(systemRoot)) {
        std::string name = entry.path().filename().string();
        // Both names are created below as real entries; a link made here would already occupy
        // them.
        if (name == "firebird.conf" || name == "intl") continue;
        fs::create_symlink(fs::canonical(entry.path()), dir / name);
    }
    fs::path intl = systemRoot / "intl";
    fs::create_directory(dir / "intl");
    if (fs::exists(intl)) {
        for (const auto& entry : fs::directory_iterator(intl)) {
            fs::path target = dir / "intl" / entry.path().filename();
            if (entry.path().extension() == ".so")
                LinkOrCopy(fs::canonical(entry.path()), target);
            else
                fs::create_symlink(fs::canonical(entry.path()), target);
        }
    }
    std::ofstream(dir / "firebird.conf", std::ios::binary) << config;
}

}  // namespace kx
