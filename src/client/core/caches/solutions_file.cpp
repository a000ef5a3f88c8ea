/*
 * Converts between the solutions.xml image, held as a string, and the records of one database
 * link. Reading and writing a link both go through FindDbLink, which identifies it by server,
 * port, alias and user. The functions that change an image parse it, edit the tree and assign the
 * string at the end, so an exception on the way leaves the caller's image as it was. Disk access
 * is separate: one pair of functions loads the image and another function saves it.
 */
#include "client/core/caches/solutions_file.h"

#include "common/files/atomic_file.h"
#include "common/records/dataset_writer.h"
#include "common/text/base64.h"
#include "common/text/code_pages.h"
#include "common/files/folders.h"
#include "common/text/text_case.h"
#include "common/text/whole_number.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace {

constexpr std::string_view kEncoding = "windows-1250";

// WriteDbLink leaves out the default port, so a missing attribute must read as that port for the
// link to be found again.
std::string LinkPort(const XmlNode& link) {
    std::string port = link.attr("port");
    return port.empty() ? std::string(kDefaultPortText) : port;
}

// The four texts are compared exactly, including case. db_type is not part of the identity, so a
// changed type updates the same link.
bool SameLink(const XmlNode& node, const TSolutionsDbLink& link) {
    return node.attr("srv") == link.Server && LinkPort(node) == link.Port && node.attr("db") == link.Alias &&
           node.attr("un") == link.User;
}

std::string Save(const XmlDocument& doc) {
    XmlSaveOptions options;
    options.encoding = std::string(kEncoding);
    options.indent = XmlIndent();
    return doc.saveMemory(options);
}

// False covers text without any '<', text that does not parse and a document without a root.
bool TryLoad(std::string_view stream, XmlDocument& doc) {
    if (stream.find('<') == std::string_view::npos) return false;
    try {
        doc = XmlDocument::LoadMemory(stream, std::string(kSolutionsFileName));
        return static_cast<bool>(doc.root());
    } catch (const EKxError&) {
        return false;
    }
}

}  // namespace

// Overwrites the fields whose child elements are present and leaves the others alone, so a caller
// with a filled record gets a merge. The record is filled even when the result is false.
bool ReadSolutionElement(const XmlNode& e, TKX_SolutionInfo& s) {
    s.SolId = WholeNumberOr(e.attr("sol"), 0);
    s.LastUpdate = e.attr("last_update");
    // A name without a short name of its own (none, or an empty one: the
    // server writes the column either way) stands in upper case for it.
    bool named = false, shortNamed = false;
    for (XmlNode c : e.children()) {
        const std::string n = c.name();
        if (n == "NAME") {
            s.Name = c.text();
            named = true;
        } else if (n == "VERSION") s.Version = c.text();
        else if (n == "RTM_VER") s.RtmVer = c.text();
        else if (n == "SHORTNAME") {
            // An empty element does not erase the short name here; the rule after the loop decides
            // what stands in for it.
            if (!c.text().empty()) s.ShortName = c.text();
            shortNamed = shortNamed || !c.text().empty();
        } else if (n == "TXT_DB") s.TxtDb = c.text();
        else if (n == "ICON") s.Icon = c.text();
        else if (n == "NOTE") {
            // Base64 of the note's windows-1250 bytes, as the wire has it.
            std::string note;
            // A note that does not decode becomes empty and does not reject the solution.
            s.Note = TryDecodeCp1250Base64(c.text(), note) ? note : std::string();
        }
    }
    // Waits for the end of the loop because NAME and SHORTNAME may come in either order. A NAME of
    // "Sklad" alone gives the short name "SKLAD".
    if (named && !shortNamed) s.ShortName = UpperCaseUser(s.Name);
    return s.SolId != 0;
}

void WriteSolutionElement(XmlNode e, const TKX_SolutionInfo& s) {
    e.setAttr("sol", std::to_string(s.SolId));
    e.setAttr("last_update", s.LastUpdate);
    e.appendChild("VERSION", s.Version);
    e.appendChild("RTM_VER", s.RtmVer);
    e.appendChild("NAME", s.Name);
    e.appendChild("SHORTNAME", s.ShortName);
    e.appendChild("TXT_DB", s.TxtDb);
    e.appendChild("ICON", s.Icon);
    // Encoded to mirror the decoding in ReadSolutionElement; the other children are written as
    // plain text.
    e.appendChild("NOTE", EncodeCp1250Base64(s.Note));
}

std::string DefaultSolutionsDocument() {
    return "<?xml version=\"1.0\" encoding=\"windows-1250\"?><SOLUTIONS></SOLUTIONS>";
}

bool ReadSolutionsStream(const std::filesystem::path& cacheFolder, std::string& stream) {
    stream.clear();
    bool read = true;
    try {
        ForceFolder(cacheFolder.string());
    } catch (const std::exception&) {
        // A folder that cannot be made holds no file to lose.
    }
    const std::filesystem::path file = cacheFolder / kSolutionsFileName;
    std::error_code ec;
    // If the existence check itself fails, reading is still attempted, so the failure is reported
    // as false and not taken for a missing file.
    if (std::filesystem::exists(file, ec) || ec) {
        try {
            stream = ReadFileBytes(file);
        } catch (const std::exception&) {
            stream.clear();
            read = false;
        }
    }
    // Callers get a document to work with in each case; an empty file also ends here, but with a
    // result of true.
    if (stream.empty()) stream = DefaultSolutionsDocument();
    return read;
}

// Drops the result that tells an unreadable file from a missing one, so code that will save the
// stream later needs ReadSolutionsStream.
std::string LoadSolutionsStream(const std::filesystem::path& cacheFolder) {
    std::string stream;
    ReadSolutionsStream(cacheFolder, stream);
    return stream;
}

bool SaveSolutionsStream(const std::filesystem::path& cacheFolder, std::string_view stream) {
    try {
        ForceFolder(cacheFolder.string());
        WriteFileAtomic(cacheFolder / kSolutionsFileName, stream);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void WriteDbLink(std::string& stream, const TSolutionsDbLink& link) {
    XmlDocument doc;
    // Content that does not parse is discarded: the new image will hold this link alone.
    if (!TryLoad(stream, doc)) doc = XmlDocument::Create("SOLUTIONS");
    XmlNode root = doc.root();
    // May raise for a foreign root child; the stream has not been assigned yet and keeps its
    // content.
    XmlNode target = FindDbLink(root, link);
    if (!target) {
        target = root.appendChild("DB_LINK");
        target.setAttr("srv", link.Server);
        if (link.Port != kDefaultPortText) target.setAttr("port", link.Port);
        target.setAttr("db", link.Alias);
        target.setAttr("un", link.User);
    }
    target.setAttr("db_type", link.DbType);
    // The old solutions are removed first, so the element ends up with link's list and not a
    // mixture of both.
    for (XmlNode old : target.children()) old.remove();
    for (const TKX_SolutionInfo& s : link.Solutions) WriteSolutionElement(target.appendChild("SOLUTION"), s);
    stream = Save(doc);
}

XmlNode FindDbLink(const XmlNode& root, const TSolutionsDbLink& link) {
    for (XmlNode child : root.children()) {
        // Text and comments between the elements are passed over. The scan ends at the first
        // match, so a foreign element after it goes unnoticed.
        if (!child.isElement()) continue;
        if (child.name() != "DB_LINK")
            throw ESolutionsFileError("invalid xml structure, expected DB_LINK, found " + child.name());
        if (SameLink(child, link)) return child;
    }
    return {};
}

// The link is both the key and the result: server, port, alias and user must be set beforehand.
// DbType and Solutions are replaced once a match is found, so a false result leaves them
// unchanged.
bool ReadDbLink(std::string_view stream, TSolutionsDbLink& link) {
    XmlDocument doc;
    if (!TryLoad(stream, doc)) return false;
    const XmlNode child = FindDbLink(doc.root(), link);
    if (!child) return false;
    link.DbType = child.attr("db_type");
    link.Solutions.clear();
    for (XmlNode e : child.children()) {
        TKX_SolutionInfo s;
        if (ReadSolutionElement(e, s)) link.Solutions.push_back(std::move(s));
    }
    return true;
}

bool PruneDbLinks(std::string& stream,
                  const std::function<bool(const std::string&, const std::string&, const std::string&)>& exists) {
    XmlDocument doc;
    if (!TryLoad(stream, doc)) return false;
    bool removed = false;
    for (XmlNode child : doc.root().children("DB_LINK")) {
        // The callback receives the port with the default filled in, never an empty text.
        if (exists(child.attr("srv"), LinkPort(child), child.attr("db"))) continue;
        child.remove();
        removed = true;
    }
    // Without a removal the stream is not saved again and stays byte for byte the same.
    if (removed) stream = Save(doc);
    return removed;
}

}  // namespace kx
