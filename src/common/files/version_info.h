#pragma once
// Version information of our programs and shared libraries, and the helpers
// that compare version texts.
//
// Each program and shared library of ours carries a section ".kxver" of
// UTF-8 "name=value" lines, written at build time by kx_version_info()
// (cmake/KxBuild.cmake): the string values (FileVersion, ProductName,
// SRV_PLUGIN, ...), the fixed version records (FixedFileVersion,
// FixedProductVersion) and the translation (Translation: language then code
// page, eight hexadecimal digits). TVersionInfo reads that section from the
// file, without loading it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kx {

// MS holds major (high 16 bits) and minor (low); LS release (high) and build (low).
struct TVersionRec {
    uint32_t MS = 0;
    uint32_t LS = 0;
    bool operator==(const TVersionRec&) const = default;
};

// The fixed part of the version information.
struct TFixedFileInfo {
    TVersionRec FileVersion;
    TVersionRec ProductVersion;
};

class TVersionInfo {
public:
    explicit TVersionInfo(std::string fileName);

    const std::string& PathName() const { return pathName_; }
    std::string GetFileName() const { return pathName_; }
    // The file carries version information.
    bool IsValid() const { return isValid_; }
    // Bytes of the version section, 0 without one.
    size_t InfoSize() const { return info_.size(); }
    const std::string& InfoBuffer() const { return info_; }
    // Every name=value pair of the section, in order, each name once.
    const std::vector<std::pair<std::string, std::string>>& Values() const { return values_; }

    // Language in the low 16 bits, code page in the high 16 bits.
    std::optional<uint32_t> GetTranslation() const;
    // Eight upper-case hexadecimal digits, language first; empty without one.
    std::string GetTranslationText() const;
    std::optional<TFixedFileInfo> GetFixedInfo() const;
    // The fixed records; zero when the file has no fixed part.
    TVersionRec GetFileVersionRec() const;
    TVersionRec GetProductVersionRec() const;

    // A string value by name (ASCII case ignored); empty when missing.
    std::string GetStringValue(std::string_view key) const;
    std::string GetComments() const { return GetStringValue("Comments"); }
    std::string GetFileDescription() const { return GetStringValue("FileDescription"); }
    std::string GetLegalCopyright() const { return GetStringValue("LegalCopyright"); }
    std::string GetProductName() const { return GetStringValue("ProductName"); }
    std::string GetInternalName() const { return GetStringValue("InternalName"); }
    // The string value, else the fixed record as text.
    std::string GetFileVersion() const;
    std::string GetProductVersion() const;
    // Last-write time of the file (a local date-time value), 0 when missing.
    double GetFileDate() const;

private:
    std::string pathName_;
    std::string info_;
    bool isValid_ = false;
    std::vector<std::pair<std::string, std::string>> values_;
};

// The version information of the running program file (also when called
// from inside a shared library), read once.
const TVersionInfo& ProgramVersionInfo();

// "%d.%d.%d.%d" of major, minor, release and build.
std::string VersionRecToStr(const TVersionRec& rec);
// Up to four parts, each ending at the next "." (or, when the rest holds no
// ".", at the next ","); empty, missing or non-numeric parts count as 0; each
// keeps the low 16 bits.
TVersionRec StrToVersionRec(std::string_view text);
// "major.minor[.release[.build]]": false for an empty text, a text without
// ".", or a major or minor that is not a number (or negative); release and
// build that are missing or not numbers give 0.
bool ParseVersionText(std::string_view text, int& major, int& minor, int& release, int& build);
// major * 1000 + minor, 0 when ParseVersionText fails.
int VersionToNumber(std::string_view text);
bool SameMajorMinorVersion(std::string_view a, std::string_view b);
// SameMajorMinorVersion of the running program's file version and text.
bool IsProgramVersion(std::string_view text);
// a*100000000 + b*1000000 + c*10000 + d over up to four parts (missing or
// non-numeric: 0), truncated to 32 bits; 0 for an empty text.
int32_t VersionStrToInt(std::string_view text);

}  // namespace kx
