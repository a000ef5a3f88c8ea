#include "manager/tdml_import.h"

#include "client/core/net/command_channel.h"
#include "common/files/file_utils.h"

namespace kx::mngr {

TConnectionList ReadConnectionListFile(const std::string& fileName, XmlDocument& doc) {
    std::string bytes;
    if (!LoadFileToString(bytes, fileName) || bytes.empty()) return {};
    try {
        doc = XmlDocument::LoadMemory(bytes, fileName);
    } catch (const std::exception&) {
        return {};
    }
    return ReadConnectionList(doc, "");
}

TSrvDatabaseEntry ImportedEntry(const TListedDatabase& row) {
    TSrvDatabaseEntry entry;
    entry.Alias = row.Alias;
    entry.Database = row.Name.empty() ? row.Alias : row.Name;
    entry.Platform = row.Platform;
    entry.Description = row.Description;
    entry.CharSet = row.Charset;
    entry.IsCommon = row.IsCommon == "1" ? "1" : "0";
    entry.LoginOnStart = "0";
    entry.CheckTasks = "1";
    entry.Public = "1";
    return entry;
}

bool ClientProgramRuns() { return TCommandChannel::FindRunningClient(); }

}  // namespace kx::mngr
