/*
 * Reads the version section of an ELF file once, at construction, and answers all later queries
 * from the parsed name and value pairs. The fixed records are kept as text in those pairs and
 * turned into numbers on each call. The free functions below parse version texts under differing
 * rules: StrToVersionRec fills packed 16-bit fields, ParseVersionText insists on a major and a
 * minor, and VersionStrToInt takes whatever parts it finds.
 */
#include "common/files/version_info.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/files/elf_section.h"
#include "common/files/file_utils.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/text/whole_number.h"

namespace kx {

namespace {

constexpr std::string_view kSectionName = ".kxver";

// Name=value lines; line ends may be LF, CR LF or NUL (padding between the
// pieces that a linker joins). The first value of a name wins.
std::vector<std::pair<std::string, std::string>> ParseLines(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> values;
    size_t pos = 0;
    while (pos < text.size()) {
        // The explicit length 2 keeps the NUL in the set; a plain literal would end before it.
        size_t end = text.find_first_of(std::string_view("\n\0", 2), pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        size_t eq = line.find('=');
        // Lines without "=" or with nothing before it are skipped. Only the first "=" splits, so a
        // value may contain more of them.
        if (eq == std::string_view::npos || eq == 0) continue;
        std::string name(line.substr(0, eq));
        bool seen = false;
        for (const auto& v : values) seen = seen || SameTextAscii(v.first, name);
        if (!seen) values.emplace_back(std::move(name), std::string(line.substr(eq + 1)));
    }
    return values;
}

// A version part as the Delphi number reader takes it: blanks before it
// allowed, nothing after it.
bool VersionPart(std::string_view part, int32_t& value) {
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    return ParseWholeNumber(part, value);
}

// Gives at least one part, and keeps empty ones: "1..2" yields "1", "" and "2". The parts are
// views into the caller's text and must not outlive it.
std::vector<std::string_view> SplitDots(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t pos = 0;
    for (;;) {
        size_t dot = text.find('.', pos);
        parts.push_back(text.substr(pos, dot == std::string_view::npos ? std::string_view::npos : dot - pos));
        if (dot == std::string_view::npos) break;
        pos = dot + 1;
    }
    return parts;
}

}  // namespace

TVersionInfo::TVersionInfo(std::string fileName) : pathName_(std::move(fileName)) {
    if (ReadElfSection(pathName_, kSectionName, info_) && !info_.empty()) {
        isValid_ = true;
        values_ = ParseLines(info_);
    } else {
        // A failed read must leave no bytes behind, because InfoSize reports 0 for a file without
        // version information.
        info_.clear();
    }
}

std::optional<uint32_t> TVersionInfo::GetTranslation() const {
    const std::string text = GetStringValue("Translation");
    // Checking length and digits first means the std::stoul calls below cannot throw.
    if (text.size() != 8 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        return std::nullopt;
    }
    const uint32_t language = static_cast<uint32_t>(std::stoul(text.substr(0, 4), nullptr, 16));
    const uint32_t codePage = static_cast<uint32_t>(std::stoul(text.substr(4, 4), nullptr, 16));
    // The text has the language first, but the number has it in the low half: "040904E4" gives
    // 0x04E40409.
    return language | (codePage << 16);
}

std::string TVersionInfo::GetTranslationText() const {
    auto translation = GetTranslation();
    if (!translation) return {};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04X%04X", *translation & 0xFFFFu, *translation >> 16);
    return buf;
}

std::optional<TFixedFileInfo> TVersionInfo::GetFixedInfo() const {
    const std::string file = GetStringValue("FixedFileVersion");
    const std::string product = GetStringValue("FixedProductVersion");
    // One of the two texts is enough; the missing one becomes a zero record.
    if (file.empty() && product.empty()) return std::nullopt;
    return TFixedFileInfo{StrToVersionRec(file), StrToVersionRec(product)};
}

TVersionRec TVersionInfo::GetFileVersionRec() const {
    auto fixed = GetFixedInfo();
    return fixed ? fixed->FileVersion : TVersionRec{};
}

TVersionRec TVersionInfo::GetProductVersionRec() const {
    auto fixed = GetFixedInfo();
    return fixed ? fixed->ProductVersion : TVersionRec{};
}

std::string TVersionInfo::GetStringValue(std::string_view key) const {
    for (const auto& [name, value] : values_) {
        if (SameTextAscii(name, key)) return value;
    }
    return {};
}

std::string TVersionInfo::GetFileVersion() const {
    std::string text = GetStringValue("FileVersion");
    if (text.empty() && GetFixedInfo()) text = VersionRecToStr(GetFileVersionRec());
    return text;
}

std::string TVersionInfo::GetProductVersion() const {
    std::string text = GetStringValue("ProductVersion");
    if (text.empty() && GetFixedInfo()) text = VersionRecToStr(GetProductVersionRec());
    return text;
}

double TVersionInfo::GetFileDate() const { return GetFileDateTime(pathName_); }

const TVersionInfo& ProgramVersionInfo() {
    // Initialised on the first call, also when several threads arrive together. The link names the
    // running executable even if the caller sits in a shared library; if it cannot be read, the
    // path is empty and nothing is thrown.
    static const TVersionInfo info = [] {
        std::error_code ec;
        return TVersionInfo(std::filesystem::read_symlink("/proc/self/exe", ec).string());
    }();
    return info;
}

std::string VersionRecToStr(const TVersionRec& rec) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%u.%u.%u.%u", rec.MS >> 16, rec.MS & 0xFFFFu, rec.LS >> 16, rec.LS & 0xFFFFu);
    return buf;
}

TVersionRec StrToVersionRec(std::string_view text) {
    uint32_t parts[4] = {0, 0, 0, 0};
    for (uint32_t& part : parts) {
        if (text.empty()) break;
        size_t end = text.find('.');
        if (end == std::string_view::npos) end = text.find(',');
        std::string_view piece = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        int32_t value = 0;
        part = VersionPart(piece, value) ? static_cast<uint32_t>(value) & 0xFFFFu : 0;
    }
    return TVersionRec{(parts[0] << 16) | parts[1], (parts[2] << 16) | parts[3]};
}

bool ParseVersionText(std::string_view text, int& major, int& minor, int& release, int& build) {
    // The outputs are set even on failure: "3.x" returns false with major 3 and minor -1.
    major = minor = release = build = -1;
    if (text.empty() || text.find('.') == std::string_view::npos) return false;
    // Parts after the fourth are ignored.
    const std::vector<std::string_view> parts = SplitDots(text);
    int* fields[4] = {&major, &minor, &release, &build};
    for (size_t i = 0; i < 4; ++i) {
        int32_t value = 0;
        *fields[i] = (i < parts.size() && VersionPart(parts[i], value)) ? value : -1;
    }
    if (major < 0 || minor < 0) return false;
    if (release < 0) release = 0;
    if (build < 0) build = 0;
    return true;
}

int VersionToNumber(std::string_view text) {
    int major, minor, release, build;
    if (!ParseVersionText(text, major, minor, release, build)) return 0;
    return static_cast<int>(static_cast<int64_t>(major) * 1000 + minor);
}

bool SameMajorMinorVersion(std::string_view a, std::string_view b) { return VersionToNumber(a) == VersionToNumber(b); }

bool IsProgramVersion(std::string_view text) {
    return SameMajorMinorVersion(TrimCharsView(ProgramVersionInfo().GetFileVersion(), " \t"), text);
}

int32_t VersionStrToInt(std::string_view text) {
    if (text.empty()) return 0;
    const std::vector<std::string_view> parts = SplitDots(text);
    const double weights[4] = {100000000.0, 1000000.0, 10000.0, 1.0};
    double sum = 0;
    for (size_t i = 0; i < 4 && i < parts.size(); ++i) {
        int32_t value = 0;
        if (VersionPart(parts[i], value)) sum += value * weights[i];
    }
    // Truncated toward zero, then kept to 32 bits as the original arithmetic did.
    const double truncated = std::trunc(sum);
    // Four 32-bit parts with these weights stay far inside the 64-bit range, so this conversion is
    // well defined. The narrowing below wraps: "30.0" sums to 3000000000 and returns -1294967296.
    const int64_t wide = static_cast<int64_t>(truncated);
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wide)));
}

}  // namespace kx
