/*
 * Turns the .crr files of the help folder into one HTML page on disk. The chosen files are listed
 * in an XML document, a style sheet transforms it, and the result is written under a name not yet
 * in use. BuildCrossRoadPage is the outer boundary: the steps below it report failure by
 * exceptions, which it turns into false and an error text.
 */
#include "client/ui/crossroad/crossroad_page.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>

#include "client/ui/crossroad/crossroad_error.h"
#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/files/version_info.h"
#include "common/language/language_manager.h"
#include "common/logging/class_name.h"
#include "common/text/str_utils.h"
#include "common/xml/xml_utils.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSourceExtension = ".crr";

// The number before the first "_" of a source's name; none without "_" or
// with a prefix that is not a number.
std::optional<int> SourceSolutionNumber(const std::string& stem) {
    // "12_intro" gives 12. "12a_intro" gives none because parsing stops at the "a" before the bar,
    // and "_intro" none because nothing precedes the bar. A number too large for int also gives
    // none.
    const size_t bar = stem.find('_');
    if (bar == std::string::npos || bar == 0) return std::nullopt;
    int value = 0;
    const char* end = stem.data() + bar;
    auto [ptr, ec] = std::from_chars(stem.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

StringList AllCrossRoadSources(const std::string& helpFolder) {
    StringList files;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(helpFolder, ec)) {
        if (entry.path().extension() != kSourceExtension || !entry.is_regular_file(ec)) continue;
        files.push_back(entry.path().string());
    }
    // Directory iteration has no defined order; sorting keeps the page the same from build to
    // build.
    std::sort(files.begin(), files.end());
    return files;
}

// Creates the file only when it does not exist yet; false when it exists or
// cannot be created or written whole.
bool WriteNewFile(const std::string& fileName, const std::string& bytes) {
    // O_EXCL makes the existence test and the creation one step, so two builds running at once
    // cannot both take the same name.
    const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked or be interrupted by a signal, hence the loop from
        // the first unwritten byte.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    // close comes first in the condition so that it runs in any case; it can also report a late
    // write error.
    const bool ok = ::close(fd) == 0 && done == bytes.size();
    // A partial page is removed, so no later step finds half a file.
    if (!ok) ::unlink(fileName.c_str());
    return ok;
}

std::string PageFileName(const std::string& folder, int number) {
    // The folder is joined without a separator and so must end in a slash. Number 0 gives
    // CrossRoad.htm, number 1 CrossRoad1.htm.
    return folder + "CrossRoad" + (number == 0 ? std::string() : std::to_string(number)) + ".htm";
}

std::string BuildCrossRoadPageFile(int schemaVersion, int solId, const std::string& helpFolder) {
    const std::string templates = ClientFolders().TemplatesFolder;
    if (!templates.empty()) ForceFolder(templates);
    const StringList files = ListCrossRoadSources(helpFolder, schemaVersion, solId, LanguageManager().GetLangID());
    // No sources is a normal result, not an error, and is settled before the style sheet is
    // needed.
    if (files.empty()) return {};
    const XmlDocument source = CrossRoadSourceDocument(files, helpFolder);
    const XmlDocument sheet = LoadXMLDocumentFromFile(templates + "CrossRoad.xsl");
    // A sheet that could not be loaded shows up as a document without a root element.
    if (!HasDocumentElement(sheet)) throw ECrossRoadError("Cannot read the style sheet " + templates + "CrossRoad.xsl");
    return WriteCrossRoadPage(CrossRoadPageFolder(helpFolder), TransformXML(source, sheet));
}

}  // namespace

StringList ListCrossRoadSources(const std::string& helpFolder, int schemaVersion, int solId,
                                const std::string& langId) {
    StringList all = AllCrossRoadSources(helpFolder);
    if (schemaVersion != 4) return all;
    StringList taken;
    for (std::string& file : all) {
        const std::optional<int> number = SourceSolutionNumber(fs::path(file).stem().string());
        // With solId 12, "0_a.crr" and "12_b.crr" are taken, while "7_c.crr" and "CrossRoad_x.crr"
        // are not.
        if (number && (*number == 0 || *number == solId)) taken.push_back(std::move(file));
    }
    if (taken.empty()) {
        const std::string own = helpFolder + "CrossRoad_" + langId + std::string(kSourceExtension);
        if (FileExistsEx(own)) taken.push_back(own);
    }
    return taken;
}

XmlDocument CrossRoadSourceDocument(const StringList& files, const std::string& helpFolder) {
    XmlDocument doc = CreateXMLDocument();
    XmlNode root = doc.setRoot("files");
    // The style sheet finds its data by these attribute and element names, so renaming one means
    // changing CrossRoad.xsl as well.
    root.setAttr("langid", LanguageManager().GetLangID());
    root.setAttr("product_name", ProgramVersionInfo().GetProductName());
    root.setAttr("applications_title", LangConst("CR_CROSSROAD"));
    root.setAttr("solutions_title", LangConst("CR_SOL"));
    root.setAttr("no_solutions_info", LangConst("CR_NO_SOL"));
    for (const std::string& file : files) root.appendChild("file", file);
    root.appendChild("helpdir", IncludeTrailingSlash(helpFolder));
    return doc;
}

std::string WriteCrossRoadPage(const std::string& folder, const std::string& page) {
    if (!ForceFolder(folder)) throw ECrossRoadError("Cannot create the folder " + folder);
    for (int number = 0; number < kMaxCrossRoadPageNames; ++number) {
        const std::string name = PageFileName(folder, number);
        // Only saves a useless attempt; the exclusive create in WriteNewFile decides. With
        // CrossRoad.htm and CrossRoad1.htm present, the page becomes CrossRoad2.htm. A failed
        // write moves on to the next number too.
        if (FileExistsEx(name)) continue;
        if (WriteNewFile(name, page)) return name;
    }
    throw ECrossRoadError("No crossroad page file could be written in " + folder);
}

std::string CrossRoadPageFolder(const std::string& helpFolder) {
    if (::access(helpFolder.c_str(), W_OK) == 0) return helpFolder;
    const std::string temp = ClientFolders().TempFolder;
    // The configured folder wins; the system's one is used only when none is set.
    return temp.empty() ? GetTempFolder() : temp;
}

bool BuildCrossRoadPage(int schemaVersion, int solId, std::string& errorText, std::string& fileName) {
    errorText.clear();
    fileName.clear();
    try {
        const std::string helpFolder = CommonHelpFolder();
        // A missing help folder returns false with errorText still empty, which sets it apart from
        // a failed build.
        if (helpFolder.empty() || !DirectoryExistsEx(helpFolder)) return false;
        fileName = BuildCrossRoadPageFile(schemaVersion, solId, helpFolder);
        return true;
    } catch (const std::exception& e) {
        fileName.clear();
        errorText = ClassNameOfObject(e) + ": " + e.what();
        return false;
    }
}

}  // namespace kx
