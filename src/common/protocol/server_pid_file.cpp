/*
 * Publishes the server's process id in a small text file and reads it back to tell whether that
 * server still runs. The id is written under a ".part" name and renamed into place, so a reader
 * does not meet a half-written file. A number read back is no proof by itself, because a crash can
 * leave the file behind and the system reuses ids; RunningServerPid therefore also checks the
 * process under /proc.
 */
#include "common/protocol/server_pid_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/files/folders.h"

namespace kx {
namespace {

// A file that cannot be opened gives an empty text, which both callers treat as no answer.
std::string ReadSmallFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// "4711\n" gives 4711; an empty text, "4711x", "0" and "-5" give nothing.
std::optional<int> ParsePid(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
    int pid = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), pid);
    if (ec != std::errc() || end != text.data() + text.size() || pid <= 0) return std::nullopt;
    return pid;
}

}  // namespace

std::string ServerPidFileName() { return GetRuntimeFolder() + kServerPidName; }

bool WriteServerPidFile() {
    const std::string name = ServerPidFileName();
    const std::string part = name + ".part";
    // A server started by hand where no service manager made the folder.
    std::error_code made;
    std::filesystem::create_directories(std::filesystem::path(name).parent_path(), made);
    {
        // The block closes the stream, and so flushes it, before the rename.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << getpid() << "\n";
        if (!out) return false;
    }
    ::chmod(part.c_str(), 0600);
    std::error_code ec;
    std::filesystem::rename(part, name, ec);
    return !ec;
}

void RemoveServerPidFile() {
    if (ReadServerPid() != getpid()) return;  // a later server's file stays
    std::error_code ec;
    std::filesystem::remove(ServerPidFileName(), ec);
}

std::optional<int> ReadServerPid() { return ParsePid(ReadSmallFile(ServerPidFileName())); }

bool IsServerProcess(int pid) {
    if (pid <= 0) return false;
    // "<pid> (<comm>) <state> ...": an ended process not yet reaped is 'Z'.
    const std::string stat = ReadSmallFile("/proc/" + std::to_string(pid) + "/stat");
    // The last ')' is searched because a program name may contain one itself. In "4711 (KxSrv4) S
    // 1" close + 2 is the 'S'.
    const size_t open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 2 >= stat.size()) return false;
    const char state = stat[close + 2];
    return stat.substr(open + 1, close - open - 1) == kServerProgramName && state != 'Z' && state != 'X';
}

std::optional<int> RunningServerPid() {
    const std::optional<int> pid = ReadServerPid();
    return pid && IsServerProcess(*pid) ? pid : std::nullopt;
}

}  // namespace kx
