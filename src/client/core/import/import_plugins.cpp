/*
 * Finds import plug-ins in a folder tree, checks the program version they were built for, runs one
 * and logs its report. ListImportPlugIns walks the tree and reads only the version section of each
 * library, so listing loads no plug-in code; loading happens in CallImportPlugIn alone.
 * ImportPlugInVersionError is a separate question that CallImportPlugIn does not ask, so a caller
 * who wants the version respected has to ask it first.
 */
#include "client/core/import/import_plugins.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "client/core/plugins/trusted_files.h"
#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/files/version_info.h"
#include "common/text/format_text.h"
#include "common/text/param_list.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {

namespace import_plugins {

namespace fs = std::filesystem;

std::string Value(const TVersionInfo& info, std::string_view key) { return TrimWhiteSpace(info.GetStringValue(key)); }

// The plug-in row of a library, none when it is no import plug-in of the language.
bool ReadEntry(const std::string& path, const std::string& langId, const std::string& platformFormat,
               TImportPlugInEntry& entry) {
    const TVersionInfo info(path);
    if (!info.IsValid() || AsciiLowerCase(Value(info, "IMPORT_PLUGIN")) != "yes") return false;
    // langId must arrive in upper case, as only the library's value is converted here;
    // ListImportPlugIns sees to that.
    if (AsciiUpperCase(Value(info, "LANGID")) != langId) return false;
    const std::string platform = Value(info, "DBPLATFORM");
    entry.Path = path;
    entry.Caption = info.GetStringValue("ProductName");
    entry.Description = info.GetStringValue("FileDescription");
    // The platform is optional. A ProductName "Reader" with platform "X" becomes "Reader (X)", and
    // the description gets its platform sentence after an empty line.
    if (!platform.empty()) {
        entry.Caption += " (" + platform + ")";
        entry.Description += "\r\n\r\n" + FormatText(platformFormat, {FormatArg(platform)});
    }
    return true;
}

// Depth first through trusted folders only; a refused folder hides its tree.
void Walk(const fs::path& folder, const std::string& langId, const std::string& platformFormat,
          std::vector<TImportPlugInEntry>& entries) {
    if (!UntrustedReason(folder.string()).empty()) return;
    std::error_code ec;
    std::vector<fs::path> files, folders;
    // A folder that cannot be opened yields no items because the error goes to ec. An error while
    // stepping on throws instead and ends the whole walk in ListImportPlugIns.
    for (const auto& item : fs::directory_iterator(folder, ec)) {
        std::error_code ignored;
        // The link test has to come first because is_directory follows links. A linked folder is
        // therefore never entered, which rules out endless loops, while a link to a regular file
        // is still taken.
        if (item.is_symlink(ignored)) {
            if (item.is_regular_file(ignored)) files.push_back(item.path());
        } else if (item.is_directory(ignored)) {
            folders.push_back(item.path());
        } else if (item.is_regular_file(ignored)) {
            files.push_back(item.path());
        }
    }
    // Directory order is unspecified, so sorting gives the list the same order on every call.
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    for (const fs::path& sub : folders) Walk(sub, langId, platformFormat, entries);
    for (const fs::path& file : files) {
        if (!MatchesFileMask(file.filename().string(), "*.so")) continue;
        if (!UntrustedReason(file.string()).empty()) continue;
        TImportPlugInEntry entry;
        if (ReadEntry(file.string(), langId, platformFormat, entry)) entries.push_back(std::move(entry));
    }
}

// Unloads the library whatever leaves the call.
struct TLibraryHandle {
    void* handle = nullptr;
    ~TLibraryHandle() {
        if (handle) ::dlclose(handle);
    }
};

// An item without an equals sign is never secret here. The name is compared in lower case, so
// "DBPassword=abc" counts.
bool IsSecretName(const std::string& item) {
    const size_t eq = item.find('=');
    return eq != std::string::npos && AsciiLowerCase(item.substr(0, eq)).find("password") != std::string::npos;
}

}  // namespace import_plugins

std::vector<TImportPlugInEntry> ListImportPlugIns(const std::string& folder, const std::string& langId,
                                                  const std::string& dbPlatformFormat) {
    std::vector<TImportPlugInEntry> entries;
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return entries;
    try {
        import_plugins::Walk(ExcludeTrailingSlash(folder), AsciiUpperCase(TrimWhiteSpace(langId)), dbPlatformFormat,
                             entries);
    } catch (const std::exception&) {
        // A folder that cannot be walked keeps the rows found so far.
    }
    return entries;
}

std::string ImportPlugInVersionError(const std::string& path) {
    const TVersionInfo info(path);
    const std::string master = import_plugins::Value(info, "MasterVersion");
    if (!master.empty() && IsProgramVersion(master)) return {};
    const std::string file = "\"" + std::filesystem::path(path).filename().string() + "\"";
    if (master.empty()) return "Importní modul " + file + " nemá určenou kompatibilní verzi programu.";
    return "Importní modul " + file + " je pro verzi programu " + master + ".";
}

TImportPlugInResult CallImportPlugIn(const std::string& path, bool autoMode, const std::string& params, void* app,
                                     void* form) {
    import_plugins::TLibraryHandle library;
    // RTLD_NOW makes a library with unresolved symbols fail here instead of in the middle of a
    // call, and RTLD_LOCAL keeps its symbols from serving libraries loaded later.
    library.handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library.handle) throw EImportPlugInError("Cannot load library \"" + path + "\"");
    // The two exports differ in their parameters, so autoMode must choose the name here and the
    // matching function type below.
    void* entry = ::dlsym(library.handle, autoMode ? "ImportPlugInExecuteAuto" : "ImportPlugInExecute");
    if (!entry) throw EImportPlugInError("Library has no proper interface (\"" + path + "\")");
    // Both start as null, so a text the plug-in leaves unset is told apart from one it returned.
    char* data = nullptr;
    char* report = nullptr;
    TImportPlugInResult result;
    if (autoMode)
        result.Result = reinterpret_cast<TImportPlugInExecuteAuto>(entry)(app, form, params.c_str(), &data, &report);
    else
        result.Result = reinterpret_cast<TImportPlugInExecute>(entry)(app, form, &data, &report);
    // Copied while the library is loaded: the texts are its own.
    result.HasData = data != nullptr;
    // An empty text leaves Data empty as well; only HasData tells it from null.
    if (data) result.Data = data;
    if (report) result.Report = report;
    return result;
}

std::string WriteImportLog(const std::string& logsFolder, const std::string& report, const std::string& autoParams) {
    if (report.empty()) return {};
    try {
        std::string text = ReplaceAll(report, "\r\n", "\n");
        if (!text.empty() && text.back() != '\n') text += '\n';
        if (!autoParams.empty()) {
            text += '\n';
            // A secret item keeps its name and equals sign, so "DBPassword=abc" is logged as
            // "DBPassword=***".
            for (const std::string& item : SplitCommaQuoted(autoParams))
                text += (import_plugins::IsSecretName(item) ? item.substr(0, item.find('=') + 1) + "***" : item) + '\n';
        }
        const std::string name = GetNumberedFileName(IncludeTrailingSlash(logsFolder), "Import_", ".log", 3);
        if (name.empty()) return {};
        std::ofstream out(name, std::ios::binary);
        out << text;
        // A file that could not be opened leaves the stream in a failed state, and the caller gets
        // no name.
        return out ? name : std::string();
    } catch (const std::exception&) {
        return {};  // a log that cannot be written is left out
    }
}

}  // namespace kx
