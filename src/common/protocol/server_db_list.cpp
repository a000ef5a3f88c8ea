/*
 * Turns the XML list of databases into entries and writes changed entries back into the tree.
 * Reading a file reports a missing or unreadable one as an empty list, whereas the editing
 * functions let load and save errors reach the caller. Edits of a file run as lock, load, change,
 * save, and the functions that take an XmlDocument do the change alone, without lock or disk.
 * Passwords pass through in stored form; SetPassword and PlainPassword are the two places that
 * convert them.
 */
#include "common/protocol/server_db_list.h"

#include "common/files/atomic_file.h"
#include "common/streams/crc32.h"
#include "common/files/folders.h"
#include "common/files/password_form.h"
#include "common/files/private_file.h"
#include "common/text/text_case.h"

namespace kx {
namespace {

constexpr std::string_view kRoot = "CONNECTIONS";
constexpr std::string_view kConnection = "CONNECTION";
constexpr std::string_view kDatabase = "DATABASE";
constexpr std::string_view kDescription = "DESCRIPTION";
constexpr std::string_view kLocalHost = "localhost";

bool IsLocalHost(const XmlNode& connection) { return AsciiLowerCase(connection.attr("server")) == kLocalHost; }

// An empty value counts as "1", so an entry that says nothing about checktasks or public has both
// switched on.
std::string FlagOrOne(const XmlNode& node, std::string_view name) {
    std::string value = node.attr(name);
    return value.empty() ? "1" : value;
}

TSrvDatabaseEntry ReadEntry(const XmlNode& node) {
    TSrvDatabaseEntry e;
    e.Alias = node.attr("alias");
    e.Database = node.attr("name");
    e.Platform = node.attr("platform");
    e.UserName = node.attr("user_name");
    e.Role = node.attr("role");
    e.Password = node.attr("password");
    e.CharSet = node.attr("charset");
    // Taken as read, so an empty text replaces the struct's default "0"; IsCommonDb compares with
    // "1" and treats it as off.
    e.IsCommon = node.attr("iscommon");
    e.LoginOnStart = node.attr("loginonstart");
    e.CheckTasks = FlagOrOne(node, "checktasks");
    e.Public = FlagOrOne(node, "public");
    e.Utility = node.attr("utility");
    // Stays unset when the attribute is absent, which lets WriteEntry avoid adding a db_type the
    // file never had.
    e.DbType = node.findAttr("db_type");
    if (XmlNode description = node.child(kDescription)) e.Description = description.text();
    return e;
}

// The first match in document order wins and the comparison is exact, including letter case.
// Without a match the result is an empty node that tests false, which callers rely on.
XmlNode FindChild(const XmlNode& parent, std::string_view name, std::string_view attr, std::string_view value) {
    for (XmlNode node : parent.children(name))
        if (node.attr(attr) == value) return node;
    return {};
}

// The port is used just for a newly created CONNECTION; one that is found keeps the port it has,
// whatever the caller passes.
XmlNode LocalConnection(XmlNode root, std::string_view port) {
    if (XmlNode found = FindChild(root, kConnection, "server", kLocalHost)) return found;
    XmlNode connection = root.appendChild(kConnection);
    connection.setAttr("server", kLocalHost);
    connection.setAttr("port", port);
    return connection;
}

// Serves new and existing nodes alike. It sets the attributes named here and leaves others as they
// are, so an entry without DbType does not erase a db_type already in the file.
void WriteEntry(XmlNode node, const TSrvDatabaseEntry& e) {
    node.setAttr("name", e.Database);
    node.setAttr("alias", e.Alias);
    node.setAttr("platform", e.Platform);
    node.setAttr("user_name", e.UserName);
    node.setAttr("password", e.Password);
    node.setAttr("role", e.Role);
    node.setAttr("charset", e.CharSet);
    node.setAttr("iscommon", e.IsCommon);
    node.setAttr("loginonstart", e.LoginOnStart);
    node.setAttr("checktasks", e.CheckTasks);
    node.setAttr("public", e.Public);
    node.setAttr("utility", e.Utility);
    if (e.DbType) node.setAttr("db_type", *e.DbType);
    XmlNode description = node.child(kDescription);
    if (!description) description = node.appendChild(kDescription);
    description.setText(e.Description);
}

// A missing file yields an empty document, for which SaveServerDatabase then creates the root.
// Blank text from the old layout is dropped because SaveEdited indents the tree anew.
XmlDocument LoadForEdit(const std::string& fileName) {
    std::error_code ec;
    if (!std::filesystem::exists(fileName, ec)) return XmlDocument();
    return XmlDocument::LoadFile(fileName, XmlLoadOptions{.dropBlanks = true});
}

// New files get the encoding the system's XML files use; existing ones keep theirs.
void SaveEdited(const XmlDocument& doc, const std::string& fileName) {
    XmlSaveOptions options;
    options.encoding = doc.encoding().empty() ? "windows-1250" : doc.encoding();
    options.indent = true;
    // The bytes are produced before the file is touched, so a failure in building them leaves the
    // file and its permissions as they were.
    const std::string bytes = doc.saveMemory(options);
    // The installed list is root's to write and the service's group's to
    // read: the new file keeps that, only others lose their access.
    RestrictToOwnerAndGroup(fileName);
    WriteFileAtomic(fileName, bytes, TFileAccess::Private);
}

}  // namespace

void TSrvDatabaseEntry::SetPassword(std::string_view plain) { Password = ScrambleText(plain); }
std::string TSrvDatabaseEntry::PlainPassword() const { return UnscrambleText(Password); }
bool TSrvDatabaseEntry::HasUser() const {
    return UserName.find_first_not_of(" \t\r\n") != std::string::npos;
}

std::string GetServerDbListFileName() { return GetModuleRelativeFileName(kServerDbListName); }

std::vector<TSrvDatabaseEntry> ReadServerDbList(const XmlDocument& doc) {
    std::vector<TSrvDatabaseEntry> list;
    const XmlNode root = doc.root();
    if (!root || root.name() != kRoot) return list;
    // The port is not looked at: databases from two localhost elements with different ports end up
    // in the same list.
    for (XmlNode connection : root.children(kConnection)) {
        if (!IsLocalHost(connection)) continue;
        for (XmlNode node : connection.children(kDatabase)) list.push_back(ReadEntry(node));
    }
    return list;
}

std::vector<TSrvDatabaseEntry> ReadServerDbListFile(const std::string& fileName) {
    std::string error;
    return ReadServerDbListFile(fileName, error);
}

std::vector<TSrvDatabaseEntry> ReadServerDbListFile(const std::string& fileName, std::string& error) {
    error.clear();
    std::error_code ec;
    // A file that is plainly missing is no error. When the check itself fails, ec is set and the
    // code goes on to LoadFile, so that the cause can be reported instead of passing for an empty
    // list.
    if (!std::filesystem::exists(fileName, ec) && !ec) return {};
    try {
        return ReadServerDbList(XmlDocument::LoadFile(fileName));
    } catch (const EKxError& e) {
        error = std::string(kUnreadableDbListText) + ": " + e.what();
        return {};
    }
}

std::optional<TSrvDatabaseEntry> FindServerDatabase(const std::vector<TSrvDatabaseEntry>& list,
                                                    std::string_view alias) {
    // With duplicate aliases the first entry in file order is returned, as a copy.
    for (const TSrvDatabaseEntry& e : list)
        if (e.Alias == alias) return e;
    return std::nullopt;
}

void SaveServerDatabase(XmlDocument& doc, const TSrvDatabaseEntry& entry, std::string_view oldAlias,
                        std::string_view port) {
    // Renaming "A" to "B" passes oldAlias "A": the node is found by "A" and WriteEntry then sets
    // its alias to "B". Searching for the new alias instead would append a second entry and leave
    // the old one behind.
    const std::string_view key = oldAlias.empty() ? std::string_view(entry.Alias) : oldAlias;
    XmlNode root = doc.root();
    if (!root) root = doc.setRoot(kRoot);
    XmlNode connection = LocalConnection(root, port);
    XmlNode node = FindChild(connection, kDatabase, "alias", key);
    if (!node) node = connection.appendChild(kDatabase);
    WriteEntry(node, entry);
}

void SaveServerDatabaseToFile(const std::string& fileName, const TSrvDatabaseEntry& entry, std::string_view oldAlias,
                              std::string_view port) {
    // Taken before the load and held until the function returns. Loading outside the lock could
    // write an outdated tree back over an edit another holder has just saved.
    TFolderLock lock(fileName);
    XmlDocument doc = LoadForEdit(fileName);
    SaveServerDatabase(doc, entry, oldAlias, port);
    SaveEdited(doc, fileName);
}

void SaveServerDatabasesToFile(const std::string& fileName, const std::vector<TSrvDatabaseEntry>& entries,
                               std::string_view port) {
    TFolderLock lock(fileName);
    XmlDocument doc = LoadForEdit(fileName);
    // Each search sees the entries written before it, so of two entries with the same alias in the
    // vector the later one overwrites the earlier.
    for (const TSrvDatabaseEntry& entry : entries) SaveServerDatabase(doc, entry, "", port);
    SaveEdited(doc, fileName);
}

bool RemoveServerDatabase(XmlDocument& doc, std::string_view database, std::string_view alias) {
    const XmlNode root = doc.root();
    if (!root) return false;
    const XmlNode connection = FindChild(root, kConnection, "server", kLocalHost);
    if (!connection) return false;
    for (XmlNode node : connection.children(kDatabase)) {
        if (node.attr("name") == database && node.attr("alias") == alias) {
            // The loop ends right after the removal, so it does not step on from a node that has
            // left the tree. A second DATABASE with the same name and alias would remain.
            node.remove();
            return true;
        }
    }
    return false;
}

bool RemoveServerDatabaseFromFile(const std::string& fileName, std::string_view database, std::string_view alias) {
    TFolderLock lock(fileName);
    XmlDocument doc = LoadForEdit(fileName);
    // Without a match nothing is saved: the file is not reformatted, and a missing one is not
    // created.
    if (!RemoveServerDatabase(doc, database, alias)) return false;
    SaveEdited(doc, fileName);
    return true;
}

std::optional<std::string> ServerDbListFingerprint(const std::string& fileName) {
    try {
        // Computed over the raw bytes, not the parsed entries, so a change of layout alone counts
        // as a change too.
        return Crc32Hex(Crc32(ReadFileBytes(fileName)));
    } catch (const EKxError&) {
        return std::nullopt;
    }
}

}  // namespace kx
