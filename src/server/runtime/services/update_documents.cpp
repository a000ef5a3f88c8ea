#include "server/runtime/services/update_documents.h"

#include <algorithm>
#include <filesystem>

#include "common/files/file_utils.h"
#include "common/protocol/line_protocol.h"
#include "common/files/folders.h"
#include "common/text/time_utils.h"
#include "common/files/version_info.h"
#include "common/protocol/server_db_list.h"
#include "common/xml/xml_document.h"
#include "server/runtime/daemon/server_xml.h"

namespace kx {
namespace {

// The setup names in the order their elements are written.
constexpr std::string_view kSetupMasks[] = {"setup_*_4.exe", "*4_client_setup.exe", "*_CS4.exe"};

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

void AddSetups(XmlNode root, const std::string& folder) {
    for (std::string_view mask : kSetupMasks) {
        TFileList files;
        FindFiles(folder, files, mask);
        for (const std::string& file : files) {
            const TVersionInfo info(file);
            XmlNode update = root.appendChild("UPDATE", std::string(TrimRequestLine(info.GetFileDescription())));
            update.setAttr("file", FileName(file));
            update.setAttr("version", VersionRecToStr(info.GetFileVersionRec()));
            update.setAttr("date", DateTimeToDEF_DateTimeFormat(GetFileDateTime(file)));
        }
    }
}

void AddShortcuts(XmlNode root, const std::string& folder, TDateTime newerThan) {
    TFileList files;
    FindFiles(folder + "Shortcuts/", files, "*.sml");
    for (const std::string& file : files) {
        // Compared as offered, to the second: the client sends that text back.
        const std::string written = DateTimeToDEF_DateTimeFormat(GetFileDateTime(file));
        if (IsoStrToDateTime(written) <= newerThan) continue;
        std::string summary;
        try {
            const XmlDocument bundle = XmlDocument::LoadFile(file);
            if (!bundle.root()) continue;
            summary = ShortcutCaptionSummary(bundle);
        } catch (const std::exception&) {
            continue;  // a bundle that does not load is not offered
        }
        XmlNode shortcut = root.appendChild("SHORTCUT", summary);
        shortcut.setAttr("file", "Shortcuts\\" + FileName(file));
        shortcut.setAttr("version", written);
    }
}

// Closes the open group: ", " at the end becomes ") ".
void CloseGroup(std::string& summary) {
    if (summary.size() >= 2) summary[summary.size() - 2] = ')';
}

}  // namespace

std::string ClientUpdatesFolder() {
    return (std::filesystem::path(GetUserDataFolder(TSpecialFolder::CommonAppData)) / "Updates" / "Client")
               .string() +
           "/";
}

std::string UpdatesDocument(const std::string& folder, TDateTime newerThan) {
    XmlDocument doc = XmlDocument::Create("UPDATES");
    AddSetups(doc.root(), folder);
    AddShortcuts(doc.root(), folder, newerThan);
    return ServerXmlText(doc);
}

std::string ShortcutCaptionSummary(const XmlDocument& bundle) {
    std::string summary, lastGroup;
    for (const XmlNode& shortcut : bundle.select("//SHORTCUT")) {
        const XmlNode parent = shortcut.parent();
        const std::string group = parent && parent.isElement() ? parent.attr("caption") : std::string();
        if (group != lastGroup) {
            lastGroup = group;
            if (!summary.empty()) CloseGroup(summary);
            summary += group + " (";
        }
        summary += shortcut.attr("caption") + ", ";
    }
    if (!summary.empty()) CloseGroup(summary);
    return summary;
}

bool IsPlainFileName(std::string_view name) {
    return !name.empty() && name.find_first_of("/\\:") == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

std::string DownloadableUpdateFile(const std::string& folder, std::string_view name) {
    constexpr std::string_view kBundles = "Shortcuts";
    if (name.size() > kBundles.size() && (name[kBundles.size()] == '\\' || name[kBundles.size()] == '/') &&
        name.substr(0, kBundles.size()) == kBundles) {
        const std::string_view file = name.substr(kBundles.size() + 1);
        return IsPlainFileName(file) ? folder + std::string(kBundles) + "/" + std::string(file) : std::string();
    }
    return IsPlainFileName(name) ? folder + std::string(name) : std::string();
}

std::string DbListDocument() {
    XmlDocument doc = XmlDocument::Create("CONNECTIONS");
    XmlNode connection;
    for (const TSrvDatabaseEntry& entry : ReadServerDbListFile(GetServerDbListFileName())) {
        if (!entry.IsPublic()) continue;
        if (!connection) {
            connection = doc.root().appendChild("CONNECTION");
            connection.setAttr("server", "localhost");
        }
        XmlNode db = connection.appendChild("DATABASE");
        db.setAttr("alias", entry.Alias);
        db.setAttr("charset", entry.CharSet);
        db.setAttr("iscommon", entry.IsCommon);
        if (!entry.Description.empty()) db.appendChild("DESCRIPTION", entry.Description);
    }
    return ServerXmlText(doc);
}

}  // namespace kx
