/*
 * Builds the LOGS document from the ends of two log files and a status text. ServerLogParts reads
 * from the request's parameters which parts are wanted; ServerLogDocument then fetches the files,
 * converts each part to windows-1250 and wraps it in CDATA under an element of its own. A wanted
 * log that cannot be opened raises EKxError instead of giving a document without it.
 */
#include "server/runtime/services/server_log_document.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/logging/errors.h"
#include "common/protocol/line_protocol.h"
#include "common/text/code_pages.h"
#include "common/text/param_list.h"
#include "common/text/str_utils.h"
#include "server/runtime/server_log.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

std::string ReadTail(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw EKxError("Cannot open file \"" + fileName + "\". " + std::strerror(errno));
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // A log of 100000 bytes is read from position 69280, a short one from 0. The cut ignores line
    // and character borders, so a tail may begin inside a line or a UTF-8 sequence.
    const std::streamoff start = size > static_cast<std::streamoff>(kServerLogTailBytes)
                                     ? size - static_cast<std::streamoff>(kServerLogTailBytes)
                                     : 0;
    in.seekg(start);
    std::string tail(static_cast<size_t>(size - start), '\0');
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    // Should the file have shrunk since its size was taken, this drops the zero bytes that were
    // not filled.
    tail.resize(static_cast<size_t>(in.gcount()));
    return tail;
}

// The log's UTF-8 as windows-1250 characters that XML allows.
std::string DocumentText(std::string_view utf8) {
    // Converted first, because in windows-1250 each byte is a whole character and can be checked
    // alone. One control character that XML forbids would make a parser reject the whole document.
    std::string text = Utf8ToCp1250Lenient(utf8);
    for (char& c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 && c != '\t' && c != '\r' && c != '\n') c = '?';
    }
    return text;
}

void AddPart(std::string& doc, const char* name, std::string_view utf8) {
    doc += std::string("<") + name + ">\r\n<![CDATA[" + CDataContent(DocumentText(utf8)) + "]]>\r\n</" + name +
           ">";
}

// Any value other than 1, such as server=true, leaves the part out.
bool Asked(const StringList& list, std::string_view name) { return ParamValue(list, name) == "1"; }

}  // namespace

TServerLogParts ServerLogParts(const std::string& params) {
    if (TrimWhiteSpaceView(params).empty()) return {};
    const StringList list = ParseParamsText(params);
    // The order is that of the fields in TServerLogParts.
    return {Asked(list, "server"), Asked(list, "scheduler"), Asked(list, "sched_status")};
}

std::string CurrentSchedulerLog(const std::string& logBase) {
    const fs::path folder = fs::path(IncludeTrailingSlash(logBase)) / "Logs";
    std::error_code ec;
    int64_t highest = 0;
    std::string found;
    // With ec given, a missing folder makes an empty range instead of an exception, and the result
    // stays empty.
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (!name.starts_with("KxSched_") || !name.ends_with(".log")) continue;
        // 8 is the length of "KxSched_", 12 that of the prefix and ".log" together:
        // "KxSched_17.log" has 14 characters, which leaves the two of "17". The comparison is by
        // number, so 10 wins over 9.
        const auto n = TryStrToInt32(std::string_view(name).substr(8, name.size() - 12));
        if (n && *n > highest) {
            highest = *n;
            found = e.path().string();
        }
    }
    return found;
}

// "a]]>b" becomes "a]]]]><![CDATA[>b": the first section ends behind "]]" and the next one begins
// with ">".
std::string CDataContent(std::string_view text) { return ReplaceAll(text, "]]>", "]]]]><![CDATA[>"); }

std::string ServerLogDocument(const TServerLogParts& parts, const std::string& logBase,
                              const std::string& schedulerStatus) {
    // Both files are read before anything is written: a failure sends nothing partial.
    std::string schedulerLog, serverLog;
    if (parts.Scheduler) {
        const std::string file = CurrentSchedulerLog(logBase);
        if (file.empty())
            throw EKxError("Cannot open the scheduler log in \"" + IncludeTrailingSlash(logBase) +
                           "Logs/\". No such file or directory");
        schedulerLog = ReadTail(file);
    }
    if (parts.Server) serverLog = ReadTail(ServerLogFileName(logBase));
    std::string doc = "<?xml version=\"1.0\" encoding=\"windows-1250\"?><LOGS>";
    if (parts.Scheduler) AddPart(doc, "SCHEDULER", schedulerLog);
    if (parts.SchedStatus) AddPart(doc, "SCHED_STATUS", schedulerStatus);
    if (parts.Server) AddPart(doc, "MAIN", serverLog);
    return doc + "</LOGS>";
}

}  // namespace kx
