#pragma once
// conn_srv.xml, the application server's list of the databases it may open:
// root CONNECTIONS, per host a CONNECTION (attributes server, port) and in it
// one DATABASE per database (attributes name, alias, platform, user_name,
// password, role, charset, iscommon, loginonstart, checktasks, public,
// utility, db_type; child DESCRIPTION). Only the CONNECTION of the host
// "localhost" is used; other hosts' elements stay untouched.
//
// The server reads it at login and for its background services; the server
// manager and the setup library edit it through the operations here.
// Entries are found by comparing attribute values in code: an alias is
// never made part of an XPath expression. Passwords stay in their stored
// form; a new file is its owner's only (mode 0600), a saved one keeps its
// owner, group and their permissions (others lose theirs).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/xml/xml_document.h"

namespace kx {

inline constexpr std::string_view kServerDbListName = "conn_srv.xml";
// The reason a login to an embedded database of an entry without a user
// name is refused: the engine checks no password, so the entry's own user
// and password are the only check there is.
inline constexpr std::string_view kEntryWithoutUserText =
    "The server's database list names no user for this database, so no login to it is accepted.";
// The start of the reason a login is refused for when the list exists but
// cannot be read or understood; the file's name and the cause follow.
inline constexpr std::string_view kUnreadableDbListText = "The server cannot read its database list";

struct TSrvDatabaseEntry {
    std::string Alias;
    std::string Database;  // attribute name: file path, host:path, or connection text
    std::string Platform;  // "Firebird", "InterBase 6", "MS SQL"
    std::string Description;
    std::string UserName;
    std::string Role;
    std::string Password;  // stored form
    std::string CharSet;
    std::string IsCommon = "0";  // flags as the texts "1" and "0"
    std::string LoginOnStart = "0";
    std::string CheckTasks = "1";
    std::string Public = "1";
    std::string Utility;  // folder of the database tools
    // Written by the setup library; kept as read, written only when set.
    std::optional<std::string> DbType;

    bool IsCommonDb() const { return IsCommon == "1"; }
    bool IsPublic() const { return Public == "1"; }
    bool ChecksTasks() const { return CheckTasks == "1"; }
    // A user name that is not blank.
    bool HasUser() const;
    void SetPassword(std::string_view plain);  // scrambled into the stored form
    std::string PlainPassword() const;
};

// The file in the program folder.
std::string GetServerDbListFileName();

// The entries of every CONNECTION whose server is "localhost" in any letter
// case, in file order. Nothing for a document whose root is not CONNECTIONS.
std::vector<TSrvDatabaseEntry> ReadServerDbList(const XmlDocument& doc);
// Nothing for a missing or unreadable file.
std::vector<TSrvDatabaseEntry> ReadServerDbListFile(const std::string& fileName);
// The same; for a file that exists but cannot be read or is no XML, error
// tells which file and why (kUnreadableDbListText, then the cause).
std::vector<TSrvDatabaseEntry> ReadServerDbListFile(const std::string& fileName, std::string& error);
// The entry with that alias (exact text), else nothing.
std::optional<TSrvDatabaseEntry> FindServerDatabase(const std::vector<TSrvDatabaseEntry>& list,
                                                    std::string_view alias);

// Writes one entry into the document: into the DATABASE whose alias equals
// oldAlias (empty: the entry's own alias), else a new one, under the
// CONNECTION whose server is exactly "localhost" (created with port when
// missing; the root CONNECTIONS too). A renamed entry is rewritten in place.
void SaveServerDatabase(XmlDocument& doc, const TSrvDatabaseEntry& entry, std::string_view oldAlias,
                        std::string_view port);
// Load, SaveServerDatabase, save, under a lock of the folder. EXmlError or
// EFileError when the file cannot be read or written.
void SaveServerDatabaseToFile(const std::string& fileName, const TSrvDatabaseEntry& entry, std::string_view oldAlias,
                              std::string_view port);
// Several entries in one pass (each as a new entry, so one whose alias is in
// the file replaces that entry), saved once.
void SaveServerDatabasesToFile(const std::string& fileName, const std::vector<TSrvDatabaseEntry>& entries,
                               std::string_view port);
// Removes the DATABASE with that name and alias from the localhost
// CONNECTION; false when there is none.
bool RemoveServerDatabase(XmlDocument& doc, std::string_view database, std::string_view alias);
bool RemoveServerDatabaseFromFile(const std::string& fileName, std::string_view database, std::string_view alias);

// The file's CRC-32 as eight hexadecimal digits; nothing when it cannot be read.
std::optional<std::string> ServerDbListFingerprint(const std::string& fileName);

}  // namespace kx
