#include "schemer/conn_line.h"

#include <algorithm>

namespace kx::schemer {

std::string ComposeDatabaseName(const std::string& server, const std::string& port,
                                const std::string& database) {
    std::string out = database;
    if (!server.empty() || !port.empty()) {
        out = ":" + out;
        if (!port.empty()) out = "/" + port + out;
        out = server + out;
    }
    return out;
}

bool ComposeConnectionLine(std::string& line, const TConnectionLine& p) {
    line = ComposeDatabaseName(p.server, p.port, p.database);
    if (!p.user.empty() || !p.password.empty() || !p.role.empty()) {
        line = "@" + line;
        if (!p.role.empty()) line = ":" + p.role + line;
        if (!p.password.empty()) line = "/" + p.password + line;
        line = p.user + line;
    }
    if (!p.alias.empty() || !p.use.empty()) {
        line = "=" + line;
        if (!p.use.empty()) line = ":" + p.use + line;
        line = p.alias + line;
    }
    return !p.alias.empty() && !p.database.empty();
}

namespace {

// Splits text at the first sep: before goes to head, after to tail; false
// (and nothing changed) when sep does not occur.
bool SplitFirst(const std::string& text, char sep, std::string& head, std::string& tail) {
    size_t pos = text.find(sep);
    if (pos == std::string::npos) return false;
    std::string h = text.substr(0, pos), t = text.substr(pos + 1);
    head = std::move(h);
    tail = std::move(t);
    return true;
}

// A drive colon ("C:\x", "srv:C:\x" is not one) must not split server from path.
bool IsDriveColon(const std::string& rest, size_t p /* 0-based */) {
    if (p == 1 && rest.size() >= 3) return true;
    if (p >= 2 && rest.size() == p + 2) {
        char before = rest[p - 2];
        char after = rest[p + 1];
        return (before == ':' || before == '@' || before == '\\') && (after == '/' || after == '\\');
    }
    return false;
}

}  // namespace

bool ParseConnectionLine(const std::string& line, TConnectionLine& p) {
    p = TConnectionLine{};
    std::string rest = line;
    std::string aliasPart;
    if (SplitFirst(line, '=', aliasPart, rest)) {
        if (!SplitFirst(aliasPart, ':', p.alias, p.use)) p.alias = aliasPart;
    }
    std::string userPart;
    if (SplitFirst(rest, '@', userPart, rest)) {
        if (SplitFirst(userPart, '/', p.user, p.password)) {
            std::string pw = p.password;
            SplitFirst(pw, ':', p.password, p.role);
        } else {
            p.user = userPart;
        }
    }
    size_t colon = rest.find(':');
    bool oneColon = colon != std::string::npos && std::count(rest.begin(), rest.end(), ':') == 1;
    if (colon == std::string::npos || (oneColon && IsDriveColon(rest, colon))) {
        p.database = rest;
    } else {
        std::string serverPart = rest.substr(0, colon);
        p.database = rest.substr(colon + 1);
        if (!SplitFirst(serverPart, '/', p.server, p.port)) p.server = serverPart;
    }
    return !p.alias.empty() && !p.server.empty() && !p.database.empty();
}

}  // namespace kx::schemer
