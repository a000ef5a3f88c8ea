/*
 * Fills a .docx, which is a zip package, by rewriting its word/document.xml and leaving a source's
 * other members as they are. Both public fill functions choose a source file and pass it with the
 * split names to FillAndSave, which loads the XML, asks the lookup for the controls and edits the
 * tree in memory. An existing source gets its placeholders replaced, while an empty source name
 * starts a new package and appends paragraphs. The disk is written only after the names were all
 * found; codes come back as return values, and exceptions become 2 at the public functions.
 */
#include "client/ui/scripting/glue/form_word_documents.h"

#include <zip.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "common/files/file_utils.h"
#include "common/files/zip_reader.h"
#include "common/text/text_case.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace {

namespace fs = std::filesystem;

constexpr const char* kWordNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
// WriteNewPackage spells this same path out in the content types and in the relation's target, so
// a change here has to be made there too.
constexpr const char* kDocumentPart = "word/document.xml";

// Derives from std::runtime_error so that the std::exception handlers of the public functions turn
// it into code 2.
class EWordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Cuts at commas, trims blanks and tabs, drops empty pieces and upper-cases the rest: " edit1, ,b"
// gives EDIT1 and B. Duplicates stay in the list.
std::vector<std::string> SplitNames(const std::string& names) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= names.size()) {
        size_t comma = names.find(',', start);
        // The last name has no comma after it; taking the end of the text as its comma moves start
        // past the size and ends the loop.
        if (comma == std::string::npos) comma = names.size();
        std::string name = names.substr(start, comma - start);
        // For a piece of blanks only, the search gives npos and this erases the whole piece, which
        // is then skipped as empty.
        name.erase(0, name.find_first_not_of(" \t"));
        name.erase(name.find_last_not_of(" \t") + 1);
        if (!name.empty()) out.push_back(AsciiUpperCase(name));
        start = comma + 1;
    }
    return out;
}

const XmlNamespaces& WordNs() {
    static const XmlNamespaces ns = {{"w", kWordNs}};
    return ns;
}

// One paragraph's texts: a placeholder may run across several of them.
void ReplaceInParagraph(const XmlNode& paragraph, const std::string& placeholder, const std::string& value) {
    std::vector<XmlNode> texts = paragraph.select(".//w:t", WordNs());
    size_t from = 0;
    for (;;) {
        // The joined text and the offsets are built again on each pass, because the previous
        // replacement changed the texts.
        std::string whole;
        std::vector<size_t> starts;
        std::vector<std::string> parts;
        for (const XmlNode& t : texts) {
            starts.push_back(whole.size());
            parts.push_back(t.text());
            whole += parts.back();
        }
        const size_t at = whole.find(placeholder, from);
        if (at == std::string::npos) return;
        const size_t end = at + placeholder.size();
        // With the texts "Hi $NA" and "ME!" and the placeholder $NAME, at is 3 and end is 8. The
        // first text, 0 to 6, becomes "Hi " plus the value; the second, 6 to 9, keeps only "!".
        for (size_t i = 0; i < texts.size(); ++i) {
            const size_t a = starts[i], b = a + parts[i].size();
            if (b <= at || a >= end) continue;
            std::string kept;
            // Only the text holding the first character of the placeholder takes the value, so the
            // value is written once and has the formatting of that run.
            if (a <= at) kept = parts[i].substr(0, at - a) + value;
            if (b > end) kept += parts[i].substr(end - a);
            texts[i].setText(kept);
            // Without this attribute Word may drop blanks at the ends of a text, which a cut in
            // mid-sentence easily leaves there.
            texts[i].setAttr("xml:space", "preserve");
        }
        // The search goes on behind the inserted value. A value that contains its own placeholder
        // is therefore not expanded again, which would never end.
        from = at + value.size();
    }
}

// Every placeholder of the names; 5 at the first control that does not exist.
int ReplaceMacros(XmlDocument& doc, const std::vector<std::string>& names, const TWordControlLookup& lookup) {
    const std::vector<XmlNode> paragraphs = doc.select("//w:p", WordNs());
    for (const std::string& name : names) {
        std::string value;
        const int found = lookup(name, value);
        // Earlier names may already be replaced in the tree by now, but the caller returns the
        // code before it saves anything.
        if (found == 0) return 5;
        // A control without a text value leaves its placeholder standing in the document.
        if (found != 1) continue;
        for (const XmlNode& p : paragraphs) ReplaceInParagraph(p, "$" + name, value);
    }
    return 0;
}

// One paragraph per control with a text value.
int AppendControls(XmlDocument& doc, const std::vector<std::string>& names, const TWordControlLookup& lookup) {
    XmlNode body = doc.selectOne("//w:body", WordNs());
    for (const std::string& name : names) {
        std::string value;
        const int found = lookup(name, value);
        if (found == 0) return 5;
        if (found != 1) continue;
        XmlNode t = body.appendChild("w:p").appendChild("w:r").appendChild("w:t", value);
        t.setAttr("xml:space", "preserve");
    }
    return 0;
}

std::string NewDocumentXml() {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document xmlns:w=\"") + kWordNs +
           "\"><w:body/></w:document>";
}

// Discards instead of closing: an archive abandoned by an exception drops its pending changes and
// is not written.
struct TZipCloser {
    void operator()(zip_t* z) const {
        if (z) zip_discard(z);
    }
};

// Adds or overwrites one member. libzip reads the bytes only at zip_close, so they go into a heap
// copy that the source owns (the last argument 1) and frees itself.
void PutMember(zip_t* archive, const char* name, const std::string& bytes) {
    // At least one byte is asked for, since malloc(0) may return null and would look like a lack
    // of memory.
    void* copy = malloc(bytes.size() ? bytes.size() : 1);
    if (!copy) throw EWordError("out of memory");
    memcpy(copy, bytes.data(), bytes.size());
    zip_source_t* source = zip_source_buffer(archive, copy, bytes.size(), 1);
    if (!source) {
        free(copy);
        throw EWordError("zip source");
    }
    if (zip_file_add(archive, name, source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        // The archive takes over the source only when the add succeeds; after a failure it is
        // still ours, and freeing it frees the copy too.
        zip_source_free(source);
        throw EWordError(zip_strerror(archive));
    }
}

// The package of a new document: its content types, its relation and the body.
void WriteNewPackage(zip_t* archive, const std::string& documentXml) {
    PutMember(archive, "[Content_Types].xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Types "
              "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
              "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
              "ContentType=\"application/xml\"/><Override PartName=\"/word/document.xml\" "
              "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>");
    PutMember(archive, "_rels/.rels",
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Relationships "
              "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
              "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
              "Target=\"word/document.xml\"/></Relationships>");
    PutMember(archive, kDocumentPart, documentXml);
}

// The document's new text written into a copy of source (a new package when
// source is empty) at target.
void WritePackage(const std::string& source, const std::string& target, const std::string& documentXml) {
    std::error_code ec;
    fs::remove(target, ec);
    if (!source.empty()) {
        // Starting from a copy keeps the styles, pictures and other members; only the document
        // part is overwritten afterwards.
        fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
        if (ec) throw EWordError(ec.message());
    }
    int error = 0;
    std::unique_ptr<zip_t, TZipCloser> archive(zip_open(target.c_str(), source.empty() ? ZIP_CREATE | ZIP_TRUNCATE : 0, &error));
    if (!archive) throw EWordError("cannot open " + target);
    if (source.empty()) WriteNewPackage(archive.get(), documentXml);
    else PutMember(archive.get(), kDocumentPart, documentXml);
    if (zip_close(archive.get()) != 0) throw EWordError(zip_strerror(archive.get()));
    // A successful zip_close has already freed the handle, so the pointer must let go of it or the
    // deleter would free it twice. After a failed close the handle is still valid and is
    // discarded.
    archive.release();
}

// Gives "/out/~a.docx.tmp" for "/out/a.docx". Staying in the same folder keeps the later rename
// within one file system.
std::string TemporaryBeside(const std::string& file) {
    return (fs::path(file).parent_path() / ("~" + fs::path(file).filename().string() + ".tmp")).string();
}

// Fills the document of source (new when empty) and saves it as work.
int FillAndSave(const std::string& source, const std::string& work, const std::vector<std::string>& names,
                const TWordControlLookup& lookup) {
    std::string xml;
    if (source.empty()) {
        xml = NewDocumentXml();
    } else {
        xml = WordDocumentXml(source);
        if (xml.empty()) return 1;
    }
    XmlDocument doc = XmlDocument::LoadMemory(xml, source.empty() ? "document" : source);
    const int result = source.empty() ? AppendControls(doc, names, lookup) : ReplaceMacros(doc, names, lookup);
    if (result != 0) return result;
    const std::string temporary = TemporaryBeside(work);
    try {
        WritePackage(source, temporary, doc.saveMemory());
        // The source has been read and copied by this point, so source and work may be the same
        // file.
        fs::rename(temporary, work);
    } catch (...) {
        std::error_code ec;
        fs::remove(temporary, ec);
        throw;
    }
    return 0;
}

}  // namespace

// A file that cannot be read, one that is no zip and one without the part all give the empty
// string, which FillAndSave reports as 1.
std::string WordDocumentXml(const std::string& file) {
    std::string bytes;
    if (!LoadStreamFromFile(bytes, file)) return {};
    TZipReader zip(bytes);
    if (!zip.isOpen()) return {};
    return zip.read(kDocumentPart).value_or(std::string());
}

int AttachWordDocument(const std::string& applicationType, const std::string& templateFile,
                       const std::string& workFile, bool overwrite, const std::string& names,
                       const TWordControlLookup& lookup) {
    if (!SameTextAscii(applicationType, "doc")) return -1;
    try {
        std::error_code ec;
        const bool workExists = fs::is_regular_file(workFile, ec);
        // The template is used when overwriting or when there is no work file yet. If it is empty
        // in that case, source stays empty and a new document is built.
        const std::string source = overwrite || !workExists ? templateFile : workFile;
        if (!source.empty() && !fs::is_regular_file(source, ec)) return 1;
        return FillAndSave(source, workFile, SplitNames(names), lookup);
    } catch (const std::exception&) {
        return 2;
    }
}

int ReplaceMacrosInDocument(const std::string& file, const std::string& names, const TWordControlLookup& lookup) {
    std::error_code ec;
    if (file.empty() || !fs::is_regular_file(file, ec)) return 3;
    try {
        return FillAndSave(file, file, SplitNames(names), lookup);
    } catch (const std::exception&) {
        return 2;
    }
}

}  // namespace kx
