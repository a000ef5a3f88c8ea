/*
 * Turns short connection texts into values and back: platform codes into names, file extensions
 * into database types, and version and address texts into their parts. The functions keep no
 * state, and bad input gives a fallback value, not an error. SplitConnectionPath cuts off the
 * alias and leaves the rest to SplitServerPort.
 */
#include "client/core/connections/connection_defs.h"

#include <array>
#include <charconv>

#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {
namespace {

constexpr std::array<std::string_view, kPlatformCount> kPlatformNames = {"", "InterBase 6", "Firebird", "MS SQL",
                                                                         "mySQL"};
constexpr std::array<std::string_view, 5> kFileExtensions = {"", ".gdb", ".fdb", ".fdb", ".???"};

// The number a version part holds, 0 when it is none; parts are bytes.
uint8_t VersionPart(std::string_view text) {
    // The whole trimmed text has to be a number: "2b" gives 0. Values are clamped to a byte, so
    // "300" gives 255 and "-1" gives 0, but a number too large for int sets ec and gives 0.
    int value = 0;
    text = TrimControlsView(text);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

}  // namespace

std::string_view PlatformName(int code) {
    return code >= 0 && code < kPlatformCount ? kPlatformNames[static_cast<size_t>(code)] : std::string_view();
}

int DbFileTypeFromExtension(std::string_view text) {
    std::string ext = AsciiLowerCase(TrimControlsView(text));
    if (ext.empty() || ext.front() != '.') ext.insert(ext.begin(), '.');
    // The first match wins, so "FDB" becomes ".fdb" and gives 2. An empty text has become "." and
    // matches no entry.
    for (size_t i = 0; i < kFileExtensions.size(); ++i)
        if (kFileExtensions[i] == ext) return static_cast<int>(i);
    return 0;
}

bool VersionAtLeast(unsigned a1, unsigned b1, unsigned c1, unsigned d1, unsigned a2, unsigned b2, unsigned c2,
                    unsigned d2) {
    if (a1 != a2) return a1 > a2;
    if (b1 != b2) return b1 > b2;
    if (c1 != c2) return c1 > c2;
    return d1 >= d2;
}

void SplitServerPort(std::string_view text, std::string& server, std::string& port) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        server = std::string(text);
        port = std::string(kDefaultPort);
        return;
    }
    // A colon with nothing after it gives an empty port, not the default. The text must not be a
    // view of server, which is overwritten while text is still read.
    server = std::string(text.substr(0, colon));
    port = std::string(text.substr(colon + 1));
}

void SplitConnectionPath(std::string_view text, std::string& server, std::string& port, std::string& alias) {
    const size_t slash = text.find('/');
    if (slash == std::string_view::npos) {
        server.clear();
        port = std::string(kDefaultPort);
        alias = std::string(text);
        return;
    }
    alias = std::string(text.substr(slash + 1));
    SplitServerPort(text.substr(0, slash), server, port);
}

std::string JoinServerPort(std::string_view server, std::string_view port) {
    return std::string(server) + ":" + std::string(port);
}

TFourPartVersion SplitVersion(std::string_view text) {
    TFourPartVersion v;
    uint8_t* parts[3] = {&v.a, &v.b, &v.c};
    for (uint8_t* part : parts) {
        // Without a "." the part before it is empty: "4" is 0.0.0.4.
        const size_t dot = text.find('.');
        if (dot == std::string_view::npos) continue;
        *part = VersionPart(text.substr(0, dot));
        text = text.substr(dot + 1);
    }
    // Whatever follows the third dot has to be one number: "1.2.3.4.5" leaves "4.5" here, and d
    // becomes 0.
    v.d = VersionPart(text);
    return v;
}

}  // namespace kx
