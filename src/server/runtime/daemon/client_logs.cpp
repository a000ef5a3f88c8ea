#include "server/runtime/daemon/client_logs.h"

#include <filesystem>

#include "common/files/atomic_file.h"
#include "common/files/file_utils.h"
#include "common/streams/hk_streams.h"

namespace kx {

namespace {

// Characters from..from+count of text as a number; 0 when they are not one.
int NumberAt(std::string_view text, size_t from, size_t count) {
    if (from >= text.size()) return 0;
    const std::string_view part = text.substr(from, count);
    int value = 0;
    for (char c : part) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The entry's path inside the folder, or empty when it would leave it.
std::string InsidePath(std::string name) {
    for (char& c : name)
        if (c == '\\') c = '/';
    if (name.empty() || name[0] == '/' || (name.size() > 1 && name[1] == ':')) return {};
    for (const auto& part : std::filesystem::path(name))
        if (part == ".." || part == "." ) return {};
    return name;
}

}  // namespace

TDateTime ClientLogsTime(std::string_view text) {
    text = text.substr(0, text.find(';'));
    size_t split = text.find(' ');
    if (split == std::string_view::npos) split = text.find('_');
    if (split == std::string_view::npos) return 0;
    const std::string_view date = text.substr(0, split), time = text.substr(split + 1);
    TDateTime day = 0, clock = 0;
    if (!TryEncodeDate(NumberAt(date, 0, 4), NumberAt(date, 5, 2), NumberAt(date, 8, 2), day)) return 0;
    if (!TryEncodeTime(NumberAt(time, 0, 2), NumberAt(time, 3, 2), NumberAt(time, 6, 2), 0, clock)) return 0;
    return CombineDateTime(day, clock);
}

std::string FileSafeUserName(std::string_view user) {
    std::string token;
    for (unsigned char c : user) {
        const bool keep = (c >= 0x80) || std::isalnum(c) || c == '_' || c == '-' || c == '.';
        token += keep ? static_cast<char>(c) : '_';
    }
    if (token.empty() || token.find_first_not_of('.') == std::string::npos) token = "_" + token;
    return token;
}

std::string ClientLogsFolder(const std::string& logBase, std::string_view user, TDateTime now) {
    const DateTimeParts parts = DecodeDateTime(now);
    return logBase + "Logs/Clients/" + FileSafeUserName(user) + "/" + std::to_string(parts.year) + "/" +
           std::to_string(parts.month) + "/";
}

bool SaveClientLogs(std::string_view container, const std::string& folder, TDateTime time, std::string& error) {
    try {
        std::filesystem::create_directories(folder);
        THKStreams streams;
        streams.LoadFromStream(container);
        for (int i = 0; i < streams.Count(); ++i) {
            const std::string inside = InsidePath(streams.Name(i));
            if (inside.empty()) continue;
            const std::string file = folder + inside;
            WriteFileAtomic(file, streams.Data(i));
            SetFileTime(file, time);
        }
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace kx
