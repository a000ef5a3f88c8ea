/*
 * Writes the outcome of transfers to a log that grows and a message file that holds only the
 * latest result. Both paths are built from folder_ at each call, so SetFolder takes effect with
 * the next write.
 */
#include "terminal/handcom32/result_files.h"

#include <cstdio>
#include <filesystem>

#include "common/text/code_pages.h"
#include "terminal/handcom32/handcom_settings.h"

namespace kx::handcom {

namespace {

bool WriteBytes(const std::string& file, const char* mode, const std::string& bytes) {
    std::FILE* f = std::fopen(file.c_str(), mode);
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so that the file is closed even after a short write; it also reports
    // buffered bytes that could not be written.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

std::string THandcomResults::LogFile() const { return JoinPath(folder_, "Handcom32.log"); }
std::string THandcomResults::MessageFile() const { return JoinPath(folder_, "Handcom32.msg"); }

void THandcomResults::AppendLog(const std::string& utf8Text) const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "%d.%m.%Y %a %H:%M:%S ", &local);
    WriteBytes(LogFile(), "ab", Utf8ToCp1250Lenient(std::string(stamp) + utf8Text) + "\r\n");
}

void THandcomResults::WriteMessage(const std::string& utf8Text) const {
    WriteBytes(MessageFile(), "wb", Utf8ToCp1250Lenient(utf8Text) + "\r\n");
}

void THandcomResults::DeleteMessage() const {
    // With the error code a failed removal does not throw.
    std::error_code ec;
    std::filesystem::remove(MessageFile(), ec);
}

void THandcomResults::Report(const std::string& utf8Text) const {
    AppendLog(utf8Text);
    WriteMessage(utf8Text);
}

std::string ExpandFilePattern(const std::string& pattern, const std::tm& when) {
    if (pattern.empty()) return {};
    char buf[1024];
    size_t n = std::strftime(buf, sizeof buf, pattern.c_str(), &when);
    // strftime returns 0 when the result does not fit, which gives an empty name.
    return std::string(buf, n);
}

}  // namespace kx::handcom
