#pragma once
// Connections.xml: the servers and databases one user registered, in the
// per-user Bin folder. Each writer loads the file, changes only the element
// it addresses (unknown elements and attributes stay) and writes the whole
// file again, owner-only (the passwords in it are only scrambled), through a
// temporary file and a rename, under the folder's advisory lock so that two
// clients of one user do not lose each other's changes.
//
// Passwords stay in the stored scrambled form throughout: nothing here
// scrambles or unscrambles.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/connections/connection_rec.h"
#include "common/logging/errors.h"
#include "common/xml/xml_document.h"

namespace kx {

class EConnectionsFileError : public EKxError {
public:
    using EKxError::EKxError;
};

// One server of the file with its databases, in document order.
struct TLoadedServer {
    std::unique_ptr<TConnectionRec> Server;
    std::vector<std::unique_ptr<TConnectionRec>> Databases;
};

// Prepares a fresh record before the file's values go in (the owner's
// InitConnectionRec with its send operations); may be empty.
using TRecordInit = std::function<void(TConnectionRec&)>;

// <per-user data>/Bin/Connections.xml.
std::string ConnectionsFileName();

// Reading and writing the elements (also used for the list import).
// useProxyDefault: a server element without use_proxy; strictUseProxy: only
// "1" counts (the file) or any boolean text (an imported list).
void ReadServerElement(const XmlNode& connection, TConnectionRec& rec, bool strictUseProxy,
                       bool useProxyDefault);
void ReadDatabaseElement(const XmlNode& database, TConnectionRec& rec);
void WriteServerElement(XmlNode connection, const TConnectionRec& rec);
// The name as the file keeps it: empty when it equals the alias.
std::string StoredDatabaseName(const TConnectionRec& rec);

class TConnectionsFile {
public:
    explicit TConnectionsFile(std::string fileName = ConnectionsFileName());
    const std::string& FileName() const { return fileName_; }

    // The servers of the file; without a file the built-in one (localhost,
    // port 4050), which is not written. A file that cannot be read or parsed
    // raises EConnectionsFileError ("Chyba v \"<path>\"" CR LF the parser's
    // text). A root other than CONNECTIONS gives nothing. A server or
    // database that cannot be read is dropped and the rest loads.
    std::vector<TLoadedServer> Load(const TRecordInit& init = {}) const;

    // The server part into the CONNECTION found by the old pair (default the
    // record's own), created when missing; its databases stay.
    void SaveServer(const TConnectionRec& rec, const std::optional<std::string>& oldPort = {},
                    const std::optional<std::string>& oldServer = {}) const;
    void DeleteServer(const TConnectionRec& rec) const;
    // The server part, then the DATABASE found by the old alias (default the
    // record's own), created when missing.
    void SaveDatabase(const TConnectionRec& rec, const std::optional<std::string>& oldAlias = {}) const;
    // Removes the DATABASE with the record's alias and stored name.
    void DeleteDatabase(const TConnectionRec& rec) const;

private:
    void Edit(const std::function<void(XmlNode root)>& change) const;
    std::string fileName_;
};

// The exchange document of one server and the given databases of it (all of
// them for a server, one for a database): no user names, passwords, roles or
// platforms of databases, and a direct connection string loses its password
// item. localName replaces "localhost" as the server.
XmlDocument BuildConnectionsExport(const TConnectionRec& server, const std::vector<const TConnectionRec*>& databases,
                                   std::string_view localName);
// Writes a document owner-only through a temporary file, under the folder lock.
void WriteConnectionsDocument(const XmlDocument& doc, const std::string& fileName);
// The proposed export file name: the server (localName for "localhost") or
// the database's alias made a valid file name, then "." and the extension.
std::string ExportFileName(const TConnectionRec& rec, bool databaseNode, std::string_view localName,
                           std::string_view extension = "xml");
// A connection string without its "Password=" item.
std::string RemovePasswordItem(std::string_view connectionString);

// One database of an offered list (getDBList answer or an imported file).
struct TListedDatabase {
    std::string Name;
    std::string Alias;
    std::string Description;
    std::string Charset;
    std::string IsCommon;  // the attribute as written
    std::string Platform;
};
// The server element and databases of a connection list.
struct TConnectionList {
    bool Valid = false;  // a root with a first child
    std::string Server;
    std::string Port;
    XmlNode ServerElement;  // valid while the document lives
    std::vector<TListedDatabase> Databases;
};
// Reads a list document; the databases are the DATABASE children of the
// root's first child. Never raises: an unreadable list is not Valid.
TConnectionList ReadConnectionList(const XmlDocument& doc, std::string_view defaultPort);
// The databases of the list whose key (alias with a server record, else the
// name) is not empty and not yet registered.
std::vector<TListedDatabase> NewListedDatabases(const TConnectionList& list, bool byAlias,
                                                const std::function<bool(const std::string&)>& isRegistered);

// last_check of section Shortcuts of Updates/Client/updates.ini, the later of
// the all-users and the user's local data folder's; nothing when neither
// file can be read.
std::optional<std::string> ReadLastUpdateCheck();

}  // namespace kx
