#include "server/runtime/textextract/document_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "common/files/docx_text.h"
#include "common/files/word_doc_text.h"
#include "common/files/process_utils.h"
#include "common/text/code_pages.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {

namespace document_text {

namespace fs = std::filesystem;

void QuietPoppler(const std::string&, void*) {}

std::string Utf16LeLine(const std::string& utf8) {
    std::string out;
    for (char16_t unit : UTF8ToWide(utf8)) {
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>(unit >> 8);
    }
    return out;
}

std::string WithCrLf(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (text[i] == '\n') {
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

bool ReadFileBytes(const std::string& fileName, std::string& bytes) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    bytes = text.str();
    return true;
}

bool IsOleDocument(std::string_view b) { return b.size() >= 4 && b.substr(0, 4) == "\xD0\xCF\x11\xE0"; }
bool IsZip(std::string_view b) { return b.size() >= 4 && b.substr(0, 4) == "PK\x03\x04"; }

}  // namespace document_text

bool PdfToText(std::string_view input, std::string& output, bool lowerCase, std::string& error) {
    using namespace document_text;
    poppler::set_debug_error_function(QuietPoppler, nullptr);
    try {
        std::unique_ptr<poppler::document> doc(
            poppler::document::load_from_raw_data(input.data(), static_cast<int>(input.size())));
        if (!doc || doc->is_locked()) {
            error = "Cannot read the PDF document";
            return false;
        }
        std::string text;
        for (int i = 0; i < doc->pages(); ++i) {
            std::unique_ptr<poppler::page> page(doc->create_page(i));
            if (!page) continue;
            const poppler::byte_array utf8 = page->text().to_utf8();
            for (char ch : utf8)
                if (ch != '\f') text += ch;
            if (!text.empty() && text.back() != '\n') text += '\n';
        }
        std::string out;
        for (std::string line : SplitStr(ReplaceAll(text, "\r", ""), "\n", true)) {
            if (lowerCase) line = LowerCaseUser(line);
            out += Utf16LeLine(line) + std::string("\r\0\n\0", 4);
        }
        if (TrimWhiteSpace(text).empty()) {
            error = "The PDF document has no text";
            return false;
        }
        output += "\xFF\xFE" + out;
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

bool DeleteTempFiles(const std::string& fileName, const std::string& separator) {
    namespace fs = std::filesystem;
    std::error_code ec;
    bool gone = true;
    if (fs::exists(fileName, ec)) gone = fs::remove(fileName, ec) && !ec;
    const fs::path path(fileName);
    const std::string stem = path.stem().string() + separator, extension = path.extension().string();
    for (const auto& e : fs::directory_iterator(path.parent_path(), ec)) {
        const std::string name = e.path().filename().string();
        if (name.size() > stem.size() + extension.size() && name.starts_with(stem) && name.ends_with(extension))
            fs::remove(e.path(), ec);
    }
    return gone;
}

int64_t FileAgeStamp(const std::string& fileName) {
    struct stat st {};
    if (::stat(fileName.c_str(), &st) != 0) return -1;
    std::tm local{};
    localtime_r(&st.st_mtime, &local);
    if (local.tm_year < 80) return -1;
    const uint32_t date = static_cast<uint32_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    const uint32_t time = static_cast<uint32_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    return static_cast<int32_t>((date << 16) | time);
}

bool TWordComConverter::Init(const std::string& tempFolder, bool, std::string& error) {
    tempFolder_ = IncludeTrailingSlash(tempFolder);
    std::error_code ec;
    std::filesystem::create_directories(tempFolder_, ec);
    if (!std::filesystem::is_directory(tempFolder_, ec)) error = "Invalid temporary directory. (" + tempFolder_ + ")";
    TChildProcess probe;
    const int started = probe.Start({{"antiword", "-h"}, {}, -1, {}});
    if (started != 0) {
        error = "Cannot initialize MS Word Application. (antiword: " + std::string(std::strerror(started)) + ")";
        initialized_ = false;
        return false;
    }
    probe.Wait();
    initialized_ = true;
    return true;
}

void TWordComConverter::Done() { initialized_ = false; }

std::string TWordComConverter::TempFileName(std::string& error) {
    const std::string base = tempFolder_ + "WC_TEMP.doc";
    if (DeleteTempFiles(base, "_")) return base;
    // The usual name is held by someone else: the first free numbered one.
    for (int n = 1; n < 65535; ++n) {
        const std::string name = tempFolder_ + "WC_TEMP_" + std::to_string(n) + ".doc";
        std::error_code ec;
        if (!std::filesystem::exists(name, ec)) return name;
    }
    error = "Temporary file is locked and cannot get another name.";
    return {};
}

bool TWordComConverter::Convert(std::string_view bytes, const std::string& fileName, std::string& output,
                                std::string& error, bool lowerCase) {
    using namespace document_text;
    std::string text;
    if (IsZip(bytes)) {
        if (!DocxToText(bytes, text, error)) {
            error = "Opening temporary file failed. (WordApp.Documents.Open, " + fileName + ": " + error + ")";
            return false;
        }
    } else if (IsOleDocument(bytes)) {
        if (!WordDocToText(fileName, fileName + ".txt", text, error)) {
            error = "Copy text failed. (" + error + ")";
            return false;
        }
    } else {
        error = "Opening temporary file failed. (WordApp.Documents.Open, " + fileName + ")";
        return false;
    }
    text = WithCrLf(text);
    if (lowerCase) text = LowerCaseUser(text);
    output += text;
    return true;
}

bool TWordComConverter::ConvertFile(const std::string& fileName, std::string& output, std::string& error,
                                    bool lowerCase) {
    std::string bytes;
    if (!document_text::ReadFileBytes(fileName, bytes)) {
        error = "Connecting temporary file failed. (" + std::string(std::strerror(errno)) + ", " + fileName + ")";
        return false;
    }
    return Convert(bytes, fileName, output, error, lowerCase);
}

bool TWordComConverter::ConvertStream(std::string_view input, std::string& output, std::string& error,
                                      bool lowerCase) {
    const std::string file = TempFileName(error);
    if (file.empty()) return false;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(input.data(), static_cast<std::streamsize>(input.size()));
        if (!out) {
            error = "Temporary file failed. (" + file + ")";
            std::filesystem::remove(file);
            return false;
        }
    }
    const bool ok = Convert(input, file, output, error, lowerCase);
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return ok;
}

}  // namespace kx
