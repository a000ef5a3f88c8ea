#include "manager/tdml_export.h"

#include "common/files/atomic_file.h"
#include "common/xml/xml_document.h"

namespace kx::mngr {
namespace {

std::string Flag(const std::string& value) { return value == "1" ? "1" : "0"; }

}  // namespace

std::string ConnectionListDocument(const std::vector<TSrvDatabaseEntry>& entries, const std::string& server,
                                   const std::string& port, const std::string& encoding, bool withNames) {
    XmlDocument doc = XmlDocument::Create("CONNECTIONS");
    XmlNode connection = doc.root().appendChild("CONNECTION");
    connection.setAttr("server", server);
    connection.setAttr("port", port);
    connection.appendChild("OPTIONS").setAttr("encoding", encoding);
    for (const TSrvDatabaseEntry& e : entries) {
        XmlNode db = connection.appendChild("DATABASE");
        if (withNames) db.setAttr("name", e.Database);
        db.setAttr("alias", e.Alias);
        db.setAttr("charset", e.CharSet);
        db.setAttr("iscommon", Flag(e.IsCommon));
        db.setAttr("loginonstart", Flag(e.LoginOnStart));
        db.setAttr("public", Flag(e.Public));
        db.setAttr("platform", e.Platform);
        db.appendChild("DESCRIPTION", e.Description);
    }
    return doc.saveMemory(XmlSaveOptions{.encoding = "windows-1250", .indent = true});
}

void ExportDBListToFile(const std::string& fileName, const std::vector<TSrvDatabaseEntry>& entries,
                        const std::string& server, const std::string& port, const std::string& encoding,
                        bool withNames) {
    WriteFileAtomic(fileName, ConnectionListDocument(entries, server, port, encoding, withNames));
}

}  // namespace kx::mngr
