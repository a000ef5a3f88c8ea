#include "client/core/connections/connections_file.h"

#include <algorithm>
#include <filesystem>

#include "client/core/connections/connection_defs.h"
#include "common/files/atomic_file.h"
#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/files/private_file.h"
#include "common/protocol/conn_login_rec.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/xml/xml_utils.h"

namespace kx {

namespace {

constexpr std::string_view kBuiltInContent =
    "<?xml version=\"1.0\" encoding=\"windows-1250\"?><CONNECTIONS><CONNECTION server=\"localhost\" "
    "port=\"4050\"></CONNECTION></CONNECTIONS>";
constexpr std::string_view kEmptyContent = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n<CONNECTIONS />";

const char* BoolText(bool value) { return value ? "1" : "0"; }

// The first child element of that name for which match holds.
XmlNode FindChild(const XmlNode& parent, std::string_view name, const std::function<bool(const XmlNode&)>& match) {
    for (XmlNode child : parent.children(name))
        if (match(child)) return child;
    return {};
}

XmlNode ChildOrNew(XmlNode parent, std::string_view name) {
    XmlNode child = parent.child(name);
    return child ? child : parent.appendChild(name);
}

XmlNode FindServer(const XmlNode& root, const std::string& server, const std::string& port) {
    return FindChild(root, "CONNECTION", [&](const XmlNode& c) {
        return c.attr("server") == server && c.attr("port") == port;
    });
}

void ReadProxy(const XmlNode& proxy, TConnectionRec& rec) {
    rec.ProxyServer = proxy ? proxy.attr("server") : "";
    rec.ProxyPort = proxy ? proxy.attr("port", "3123") : "3123";
    rec.SocksLevel = proxy ? proxy.attr("socks_level", "4") : "4";
    rec.ProxyAuthentication = proxy && proxy.attr("authentication") == "1";
    rec.ProxyUserCode = proxy ? proxy.attr("user_code") : "";
    rec.ProxyPassword = proxy ? proxy.attr("password") : "";
}

void ReadOptions(const XmlNode& options, TConnectionRec& rec) {
    if (options.attr("CompressedStreams") == "1")
        rec.Options |= kOptionCompressedStreams;
    else
        rec.Options &= static_cast<uint8_t>(~kOptionCompressedStreams);
    rec.Encoding = options.attr("encoding", "windows-1250");
}

void WriteProxy(XmlNode proxy, const TConnectionRec& rec) {
    proxy.setAttr("server", rec.ProxyServer.str());
    proxy.setAttr("port", rec.ProxyPort.str());
    proxy.setAttr("socks_level", rec.SocksLevel.str());
    proxy.setAttr("authentication", BoolText(rec.ProxyAuthentication));
    proxy.setAttr("user_code", rec.ProxyUserCode.str());
    proxy.setAttr("password", rec.ProxyPassword.str());
}

void WriteDatabaseElement(XmlNode database, const TConnectionRec& rec) {
    database.setAttr("name", StoredDatabaseName(rec));
    database.setAttr("alias", rec.Alias.str());
    database.setAttr("user_name", rec.UserName.str());
    database.setAttr("password", rec.Password.str());
    database.setAttr("platform", PlatformName(rec.Platform));
    database.setAttr("role", rec.Role.str());
    database.setAttr("charset", rec.Charset.str());
    database.setAttr("iscommon", BoolText(rec.IsCommon));
    database.setAttr("loginonstart", BoolText(rec.LoginOnStart));
    database.setAttr("public", BoolText(rec.IsPublic));
    database.setAttr("checktasks", BoolText(rec.CheckTasks));
    ChildOrNew(database, "DESCRIPTION").setText(rec.DbDescription.str());
}

void WriteExportedDatabase(XmlNode database, const TConnectionRec& rec) {
    database.setAttr("name", RemovePasswordItem(rec.DatabaseName.str()));
    database.setAttr("alias", rec.Alias.str());
    database.setAttr("charset", rec.Charset.str());
    database.setAttr("iscommon", BoolText(rec.IsCommon));
    database.setAttr("loginonstart", BoolText(rec.LoginOnStart));
    database.setAttr("public", BoolText(rec.IsPublic));
    database.setAttr("checktasks", BoolText(rec.CheckTasks));
    database.appendChild("DESCRIPTION").setText(rec.DbDescription.str());
}

std::unique_ptr<TConnectionRec> NewRecord(const TRecordInit& init) {
    auto rec = std::make_unique<TConnectionRec>();
    if (init) init(*rec);
    return rec;
}

void LoadServer(const XmlNode& connection, const TRecordInit& init, TLoadedServer& out) {
    out.Server = NewRecord(init);
    out.Server->IsServerEntry = true;
    ReadServerElement(connection, *out.Server, true, false);
    for (XmlNode child : connection.children()) {
        if (child.name() != "DATABASE") continue;
        try {
            auto db = NewRecord(init);
            CopyServerPart(*out.Server, *db);
            ReadDatabaseElement(child, *db);
            out.Databases.push_back(std::move(db));
        } catch (const std::exception&) {
            // a database that cannot be read is left out
        }
    }
}

}  // namespace

std::string ConnectionsFileName() { return GetUserDataFolder(TSpecialFolder::AppData) + "Bin/Connections.xml"; }

std::string StoredDatabaseName(const TConnectionRec& rec) {
    return rec.DatabaseName == rec.Alias.str() ? std::string() : rec.DatabaseName.str();
}

void ReadServerElement(const XmlNode& connection, TConnectionRec& rec, bool strictUseProxy, bool useProxyDefault) {
    rec.Server = connection.attr("server");
    rec.Port = connection.attr("port");
    rec.UseProxy = strictUseProxy ? connection.attr("use_proxy") == "1"
                                  : GetAttributeBool(connection, "use_proxy", useProxyDefault);
    ReadProxy(connection.child("PROXY"), rec);
    rec.Encoding = "windows-1250";
    for (XmlNode child : connection.children()) {
        const std::string name = child.name();
        if (name == "DESCRIPTION")
            rec.Description = child.text();
        else if (name == "OPTIONS")
            ReadOptions(child, rec);
    }
}

void ReadDatabaseElement(const XmlNode& database, TConnectionRec& rec) {
    rec.DatabaseName = database.attr("name");
    rec.Alias = database.attr("alias");
    rec.UserName = database.attr("user_name");
    rec.Role = database.attr("role");
    rec.Password = database.attr("password");
    rec.Platform = static_cast<uint8_t>(PlatformFromName(database.attr("platform")));
    rec.Charset = database.attr("charset");
    rec.IsCommon = GetAttributeBool(database, "iscommon", false);
    rec.LoginOnStart = GetAttributeBool(database, "loginonstart", false);
    rec.IsPublic = GetAttributeBool(database, "public", true);
    rec.CheckTasks = GetAttributeBool(database, "checktasks", true);
    const XmlNode description = database.child("DESCRIPTION");
    rec.DbDescription = description ? description.text() : "";
}

void WriteServerElement(XmlNode connection, const TConnectionRec& rec) {
    connection.setAttr("server", rec.Server.str());
    connection.setAttr("port", rec.Port.str());
    connection.setAttr("use_proxy", BoolText(rec.UseProxy));
    ChildOrNew(connection, "DESCRIPTION").setText(rec.Description.str());
    XmlNode options = ChildOrNew(connection, "OPTIONS");
    options.setAttr("CompressedStreams", BoolText(rec.Options & kOptionCompressedStreams));
    options.setAttr("encoding", rec.Encoding.str());
    WriteProxy(ChildOrNew(connection, "PROXY"), rec);
}

TConnectionsFile::TConnectionsFile(std::string fileName) : fileName_(std::move(fileName)) {}

std::vector<TLoadedServer> TConnectionsFile::Load(const TRecordInit& init) const {
    XmlDocument doc;
    if (std::filesystem::exists(fileName_)) {
        std::string error;
        doc = LoadXMLDocumentFromFileEx(fileName_, error);
        if (!error.empty()) throw EConnectionsFileError("Chyba v \"" + fileName_ + "\"\r\n" + error);
    } else {
        doc = LoadXMLDocumentFromText(kBuiltInContent);
    }
    std::vector<TLoadedServer> servers;
    if (!HasDocumentElement(doc) || doc.root().name() != "CONNECTIONS") return servers;
    for (XmlNode connection : doc.root().children()) {
        try {
            TLoadedServer server;
            LoadServer(connection, init, server);
            servers.push_back(std::move(server));
        } catch (const std::exception&) {
            // a server that cannot be read is left out with its databases
        }
    }
    return servers;
}

namespace {

// The file as a writer changes it, or the empty content when it cannot be
// read. The whitespace between elements is dropped, so that the indented save
// lays out an added element as the rest of the file.
XmlDocument LoadForEdit(const std::string& fileName) {
    try {
        XmlDocument doc = XmlDocument::LoadFile(fileName, XmlLoadOptions{.dropBlanks = true});
        if (HasDocumentElement(doc)) return doc;
    } catch (const EXmlError&) {
    }
    return LoadXMLDocumentFromText(kEmptyContent);
}

}  // namespace

void TConnectionsFile::Edit(const std::function<void(XmlNode root)>& change) const {
    TFolderLock lock(fileName_);
    XmlDocument doc = LoadForEdit(fileName_);
    change(doc.root());
    std::string bytes;
    SaveXMLDocumentToStream(doc, bytes, true);
    RestrictToOwner(fileName_);
    WriteFileAtomic(fileName_, bytes, TFileAccess::Private);
}

void TConnectionsFile::SaveServer(const TConnectionRec& rec, const std::optional<std::string>& oldPort,
                                  const std::optional<std::string>& oldServer) const {
    Edit([&](XmlNode root) {
        XmlNode connection = FindServer(root, oldServer.value_or(rec.Server.str()), oldPort.value_or(rec.Port.str()));
        if (!connection) connection = root.appendChild("CONNECTION");
        WriteServerElement(connection, rec);
    });
}

void TConnectionsFile::DeleteServer(const TConnectionRec& rec) const {
    Edit([&](XmlNode root) {
        if (XmlNode connection = FindServer(root, rec.Server.str(), rec.Port.str())) connection.remove();
    });
}

void TConnectionsFile::SaveDatabase(const TConnectionRec& rec, const std::optional<std::string>& oldAlias) const {
    Edit([&](XmlNode root) {
        XmlNode connection = FindServer(root, rec.Server.str(), rec.Port.str());
        if (!connection) connection = root.appendChild("CONNECTION");
        WriteServerElement(connection, rec);
        const std::string alias = oldAlias.value_or(rec.Alias.str());
        XmlNode database = FindChild(connection, "DATABASE", [&](const XmlNode& d) { return d.attr("alias") == alias; });
        if (!database) database = connection.appendChild("DATABASE");
        WriteDatabaseElement(database, rec);
    });
}

void TConnectionsFile::DeleteDatabase(const TConnectionRec& rec) const {
    Edit([&](XmlNode root) {
        const XmlNode connection = FindServer(root, rec.Server.str(), rec.Port.str());
        if (!connection) return;
        const std::string name = StoredDatabaseName(rec);
        XmlNode database = FindChild(connection, "DATABASE", [&](const XmlNode& d) {
            return d.attr("alias") == rec.Alias.str() && d.attr("name") == name;
        });
        if (database) database.remove();
    });
}

std::string RemovePasswordItem(std::string_view connectionString) {
    std::string result;
    size_t start = 0;
    bool first = true;
    for (;;) {
        const size_t end = std::min(connectionString.find(';', start), connectionString.size());
        const std::string_view item = connectionString.substr(start, end - start);
        const size_t equals = item.find('=');
        if (equals == std::string_view::npos || !SameTextAscii(TrimWhiteSpace(item.substr(0, equals)), "Password")) {
            if (!first) result += ';';
            result += item;
            first = false;
        }
        if (end == connectionString.size()) return result;
        start = end + 1;
    }
}

XmlDocument BuildConnectionsExport(const TConnectionRec& server, const std::vector<const TConnectionRec*>& databases,
                                   std::string_view localName) {
    XmlDocument doc = CreateXMLDocument();
    XmlNode connection = doc.setRoot("CONNECTIONS").appendChild("CONNECTION");
    WriteServerElement(connection, server);
    if (SameTextAscii(server.Server.str(), kLocalServerName)) connection.setAttr("server", localName);
    for (const TConnectionRec* db : databases) WriteExportedDatabase(connection.appendChild("DATABASE"), *db);
    return doc;
}

void WriteConnectionsDocument(const XmlDocument& doc, const std::string& fileName) {
    TFolderLock lock(fileName);
    std::string bytes;
    SaveXMLDocumentToStream(doc, bytes, true);
    RestrictToOwner(fileName);
    WriteFileAtomic(fileName, bytes, TFileAccess::Private);
}

std::string ExportFileName(const TConnectionRec& rec, bool databaseNode, std::string_view localName,
                           std::string_view extension) {
    std::string base;
    if (databaseNode)
        base = RemoveInvalidFileNameChars(rec.Alias.str());
    else
        base = SameTextAscii(rec.Server.str(), kLocalServerName) ? std::string(localName) : rec.Server.str();
    return base + "." + std::string(extension);
}

TConnectionList ReadConnectionList(const XmlDocument& doc, std::string_view defaultPort) {
    TConnectionList list;
    if (!HasDocumentElement(doc)) return list;
    const XmlNode server = doc.root().child();
    if (!server) return list;
    list.Valid = true;
    list.ServerElement = server;
    list.Server = server.attr("server");
    list.Port = server.attr("port", defaultPort);
    for (XmlNode db : server.children("DATABASE")) {
        const XmlNode description = db.child("DESCRIPTION");
        list.Databases.push_back({db.attr("name"), db.attr("alias"), description ? description.text() : "",
                                  db.attr("charset"), db.attr("iscommon"), db.attr("platform")});
    }
    return list;
}

std::vector<TListedDatabase> NewListedDatabases(const TConnectionList& list, bool byAlias,
                                                const std::function<bool(const std::string&)>& isRegistered) {
    std::vector<TListedDatabase> result;
    for (const TListedDatabase& db : list.Databases) {
        const std::string& key = byAlias ? db.Alias : db.Name;
        if (!key.empty() && !isRegistered(key)) result.push_back(db);
    }
    return result;
}

std::optional<std::string> ReadLastUpdateCheck() {
    // The user's own updates (the client's update step writes there) and the
    // common ones: the later time stamp counts.
    std::optional<std::string> latest;
    for (TSpecialFolder kind : {TSpecialFolder::CommonAppData, TSpecialFolder::LocalAppData}) {
        try {
            const std::string file = GetUserDataFolder(kind) + "Updates/Client/updates.ini";
            if (!std::filesystem::exists(file)) continue;
            std::string stamp = IniReadString(file, "Shortcuts", "last_check", "");
            if (!latest || stamp > *latest) latest = std::move(stamp);
        } catch (const std::exception&) {
            // an unreadable file gives nothing
        }
    }
    return latest;
}

}  // namespace kx
