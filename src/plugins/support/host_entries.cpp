#include "plugins/support/host_entries.h"

#include <QByteArray>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace kx {

THostEntries& HostEntries() {
    static THostEntries entries;
    return entries;
}

std::vector<std::string> SplitHostLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(from, end - from));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        from = end + 1;
    }
    return lines;
}

namespace {
bool SameHostName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

std::string HostLineValue(const std::vector<std::string>& lines, std::string_view name, bool* found) {
    for (const std::string& line : lines) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos && SameHostName(std::string_view(line).substr(0, eq), name)) {
            if (found) *found = true;
            return line.substr(eq + 1);
        }
    }
    if (found) *found = false;
    return {};
}

uint64_t HostAddressValue(std::string_view value) {
    const QByteArray trimmed = QByteArray(value.data(), static_cast<qsizetype>(value.size())).trimmed();
    uint64_t result = 0;
    const char* end = trimmed.constData() + trimmed.size();
    const auto [ptr, ec] = std::from_chars(trimmed.constData(), end, result);
    return ec == std::errc() && ptr == end && !trimmed.isEmpty() ? result : 0;
}

void ReadHostEntries(const std::vector<std::string>& lines) {
    THostEntries& e = HostEntries();
    ReadHostAddress(lines, "APP_MainRequest", e.APP_MainRequest);
    ReadHostAddress(lines, "TCP_SendCommand", e.TCP_SendCommand);
    ReadHostAddress(lines, "TCP_SendStream", e.TCP_SendStream);
    ReadHostAddress(lines, "TCP_RegisterProcessCommandAndStream", e.TCP_RegisterProcessCommandAndStream);
    ReadHostAddress(lines, "TCP_UnregisterProcessCommandAndStream", e.TCP_UnregisterProcessCommandAndStream);
}

}  // namespace kx
