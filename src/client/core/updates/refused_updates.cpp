/*
 * Deletes a rejected setup from the updates folder and notes its version in an ini file there,
 * against which later offers are compared. Both functions reach the entry through the same
 * lower-cased bare file name, so a path or another letter case still leads to it. An ini error
 * makes either of them return false.
 */
#include "client/core/updates/refused_updates.h"

#include <filesystem>

#include "common/files/ini_file.h"
#include "common/files/version_info.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRefusedSection = "Refused";

std::string UpdatesIni(const std::string& folder) { return (fs::path(folder) / "updates.ini").string(); }

std::string BareName(const std::string& file) {
    const size_t cut = file.find_last_of("/\\");
    return cut == std::string::npos ? file : file.substr(cut + 1);
}

// The key of a setup: its bare file name, as the server's names differ in case.
std::string SetupKey(const std::string& file) { return AsciiLowerCase(BareName(file)); }

}  // namespace

bool RefuseUpdate(const std::string& folder, const std::string& file, const std::string& version) {
    const std::string key = SetupKey(file);
    // A name that ends in a separator has an empty bare name, and "." or ".." would name a
    // directory, so all three stop before anything is removed.
    if (key.empty() || key == "." || key == "..") return false;
    const fs::path setup = fs::path(folder) / BareName(file);
    // With an error code the removals do not throw, so a file already gone does not keep the
    // version from being recorded.
    std::error_code error;
    fs::remove(setup, error);
    fs::remove(setup.string() + ".p7s", error);
    const std::string ini = UpdatesIni(folder);
    try {
        TIniDocument doc = TIniDocument::Load(ini);
        doc.WriteString(kRefusedSection, key, TrimWhiteSpace(version));
        doc.Save(ini);
        return true;
    } catch (const EIniError&) {
        return false;  // the setup is gone all the same; the next offer asks again
    }
}

bool IsRefusedUpdate(const std::string& folder, const std::string& file, const std::string& version) {
    std::string refused;
    try {
        refused = TIniDocument::Load(UpdatesIni(folder)).ReadString(kRefusedSection, SetupKey(file), "");
    } catch (const EIniError&) {
        return false;
    }
    // Only equality counts, so a higher version number than the refused one is not held back; a
    // missing entry reads as empty.
    return !refused.empty() && VersionStrToInt(refused) == VersionStrToInt(TrimWhiteSpace(version));
}

}  // namespace kx
