#include "schemer/conn_list.h"

#include <vector>

#include "common/files/atomic_file.h"
#include "common/files/password_form.h"
#include "common/text/text_case.h"
#include "common/xml/xml_document.h"
#include "schemer/conn_line.h"
#include "schemer/setup_params.h"

namespace kx::schemer {

namespace {

XmlNode LocalConnection(const XmlDocument& doc) {
    for (XmlNode c : doc.root().children("CONNECTION"))
        if (c.attr("server") == "localhost") return c;
    return {};
}

XmlDocument NewConnList() {
    XmlDocument doc = XmlDocument::Create("CONNECTIONS");
    XmlNode c = doc.root().appendChild("CONNECTION");
    c.setAttr("server", "localhost");
    c.setAttr("port", "4050");
    return doc;
}

XmlDocument LoadOrNew(const std::string& fileName) {
    try {
        XmlDocument doc = XmlDocument::LoadFile(fileName);
        if (doc.root()) return doc;
    } catch (const std::exception&) {
        // A missing or broken file: a new list.
    }
    return NewConnList();
}

void WriteEntry(XmlNode entry, const TConnectionLine& line) {
    entry.setAttr("user_name", line.user);
    entry.setAttr("password", ScrambleText(line.password));
    entry.setAttr("role", line.role);
    if (!line.use.empty()) entry.setAttr("db_type", line.use);
    entry.setAttr("name", ComposeDatabaseName(line.server, line.port, line.database));
    entry.setAttr("platform", "Firebird");
    entry.setAttr("charset", "WIN1250");
}

XmlNode NewEntry(XmlNode connection, const std::string& alias) {
    XmlNode entry = connection.appendChild("DATABASE");
    entry.setAttr("alias", alias);
    entry.setAttr("iscommon", "0");
    entry.setAttr("loginonstart", "0");
    entry.setAttr("checktasks", "1");
    entry.setAttr("public", "1");
    entry.setAttr("utility", "");
    return entry;
}

}  // namespace

bool GetConnList(const std::string& fileName, std::string& lines) {
    lines.clear();
    try {
        XmlDocument doc = XmlDocument::LoadFile(fileName);
        if (!doc.root()) return false;
        XmlNode connection = LocalConnection(doc);
        if (!connection) return true;
        for (XmlNode db : connection.children("DATABASE")) {
            TConnectionLine parts;
            parts.alias = AsciiUpperCase(db.attr("alias"));
            parts.use = db.attr("db_type");
            parts.user = db.attr("user_name");
            parts.password = UnscrambleText(db.attr("password"));
            parts.role = db.attr("role");
            parts.database = db.attr("name");
            std::string line;
            if (parts.alias.empty() || !ComposeConnectionLine(line, parts)) continue;
            lines += line + "\r\n";
        }
        return true;
    } catch (const std::exception&) {
        lines.clear();
        return false;
    }
}

bool UpdateConnList(const std::string& fileName, const std::string& lines) {
    try {
        XmlDocument doc = LoadOrNew(fileName);
        XmlNode connection = LocalConnection(doc);
        std::vector<std::string> kept;
        for (const std::string& text : SplitLines(lines)) {
            TConnectionLine line;
            ParseConnectionLine(text, line);
            if (line.alias.empty()) continue;
            if (!connection) return false;
            XmlNode entry;
            for (XmlNode db : connection.children("DATABASE"))
                if (AsciiUpperCase(db.attr("alias")) == line.alias) entry = db;
            WriteEntry(entry ? entry : NewEntry(connection, line.alias), line);
            kept.push_back(line.alias);
        }
        if (connection) {
            for (XmlNode db : connection.children("DATABASE")) {
                bool keep = false;
                for (const auto& alias : kept) keep = keep || SameTextAscii(AsciiUpperCase(db.attr("alias")), alias);
                if (!keep) db.remove();
            }
        }
        WriteFileAtomic(fileName, doc.saveMemory({.encoding = "windows-1250", .indent = true}),
                        TFileAccess::Private);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace kx::schemer
