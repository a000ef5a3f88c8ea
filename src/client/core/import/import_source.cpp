/*
 * Finds out what kind of source a file is, opens it and hands out its table. open loads the file
 * into the one member that fits its class, and read chooses the parser by that class, so options
 * can change without touching the file again. The code pages are applied in open, so a new one
 * needs another open.
 */
#include "client/core/import/import_source.h"

#include <fstream>
#include <iterator>

#include "client/core/import/import_dbf_source.h"
#include "client/core/import/import_errors.h"
#include "common/files/file_formats.h"

namespace kx {

namespace import_source {

std::string ReadSourceBytes(const std::filesystem::path& file, size_t limit = std::string::npos) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw EImportSourceError("The file cannot be read: " + file.string());
    if (limit == std::string::npos)
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::string bytes(limit, '\0');
    in.read(bytes.data(), std::streamsize(limit));
    // A file shorter than the limit gives just the bytes it has.
    bytes.resize(size_t(in.gcount()));
    return bytes;
}

}  // namespace import_source

TImportSourceClass ImportSourceClass(int kind, int generation) {
    using namespace import_kind;
    switch (kind) {
    case Xml:
    case Sml: return TImportSourceClass::Xml;
    case Txt:
    case Csv: return TImportSourceClass::Text;
    case Xls: return TImportSourceClass::Sheet;
    case Xlsx: return generation >= 4 ? TImportSourceClass::Sheet : TImportSourceClass::None;
    case Dbf: return TImportSourceClass::Dbf;
    default: return TImportSourceClass::None;
    }
}

int ImportSourceKind(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    // A known extension decides without the file being looked at, so the file need not exist.
    int kind = ext.empty() ? 0 : FindFileFormat(ext);
    if (kind != 0) return kind;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return 0;
    try {
        // The first 65536 bytes are enough for detection; a failure while reading or detecting
        // counts as an unknown kind.
        return DetectFileFormat(import_source::ReadSourceBytes(file, 1 << 16));
    } catch (const std::exception&) {
        return 0;
    }
}

void TImportSource::open(const std::filesystem::path& file, int kind, int generation, unsigned textCodePage,
                         unsigned dbfCodePage) {
    // The old source goes first, so a failed open leaves no source rather than the previous one.
    release();
    TImportSourceClass sourceClass = ImportSourceClass(kind, generation);
    switch (sourceClass) {
    case TImportSourceClass::Text:
        text_ = DecodeImportText(import_source::ReadSourceBytes(file), textCodePage, generation);
        break;
    case TImportSourceClass::Sheet:
        book_ = kind == import_kind::Xlsx ? OpenXlsxBook(file) : OpenXlsBook(file);
        break;
    case TImportSourceClass::Dbf: dbf_ = ReadImportDbf(file, dbfCodePage); break;
    case TImportSourceClass::Xml:
        xml_ = XmlDocument::LoadFile(file);
        candidates_ = XmlCandidatePaths(*xml_);
        break;
    case TImportSourceClass::None: throw EImportSourceError("The source format is not supported.");
    }
    // Set last, after loading has succeeded: read dereferences the workbook or document on the
    // strength of this value alone.
    class_ = sourceClass;
}

void TImportSource::release() {
    class_ = TImportSourceClass::None;
    text_ = TImportText();
    book_.reset();
    dbf_.clear();
    xml_.reset();
    candidates_.clear();
}

TImportSourceTable TImportSource::read(TImportReadOptions& options) const {
    switch (class_) {
    case TImportSourceClass::Text:
        // The caller's widths are passed by reference and may come back wider.
        return options.fixed ? ParseFixedText(text_.text, options.fixedCols)
                             : ParseSeparatedText(text_.text, options.separated);
    case TImportSourceClass::Sheet: return ReadSheetTable(*book_, options.sheet);
    // Returns a copy, so a header row applied to the result leaves the kept table as it was.
    case TImportSourceClass::Dbf: return dbf_;
    case TImportSourceClass::Xml: {
        // Works on a copy, so the first candidate path stands in for an empty one without being
        // written to the caller's options.
        TXmlSourceOptions xml = options.xml;
        if (xml.path.empty() && !candidates_.empty()) xml.path = candidates_.front();
        if (xml.path.empty()) return TImportSourceTable();
        return ReadImportXml(*xml_, xml);
    }
    case TImportSourceClass::None: break;
    }
    return TImportSourceTable();
}

}  // namespace kx
