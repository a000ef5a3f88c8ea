#pragma once
// The source of one universal import: opened once from its file (text
// decoded, workbook, DBF table or XML document kept), then read into the
// source table as often as the reading options change.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/import/import_sheet_book.h"
#include "client/core/import/import_table.h"
#include "client/core/import/import_text_source.h"
#include "client/core/import/import_xml_source.h"
#include "common/xml/xml_document.h"

namespace kx {

// File-format indices that are import sources.
namespace import_kind {
inline constexpr int Xml = 79;
inline constexpr int Sml = 148;
inline constexpr int Txt = 111;
inline constexpr int Csv = 167;
inline constexpr int Xls = 164;
inline constexpr int Xlsx = 165;
inline constexpr int Dbf = 168;
}  // namespace import_kind

enum class TImportSourceClass { None, Text, Sheet, Dbf, Xml };

// The class of a kind in a generation's wizard (xlsx only in generation 4).
TImportSourceClass ImportSourceClass(int kind, int generation);
// The kind by the path's extension, else (an existing file) by its content;
// 0 when unknown.
int ImportSourceKind(const std::filesystem::path& file);

struct TImportReadOptions {
    bool fixed = false;
    TSeparatedOptions separated;
    std::vector<int> fixedCols;  // receives widened widths
    int sheet = 1;
    TXmlSourceOptions xml;
};

class TImportSource {
public:
    // Raises EImportSourceError (or the reader's own error) when the file
    // cannot be opened as a source of that kind. textCodePage and
    // dbfCodePage are numbers of the code-page list.
    void open(const std::filesystem::path& file, int kind, int generation, unsigned textCodePage,
              unsigned dbfCodePage);
    void release();

    TImportSourceClass sourceClass() const { return class_; }
    // Text sources: the code page read with (65001 after a UTF-8 mark).
    unsigned textCodePage() const { return text_.codePage; }
    bool utf8MarkFound() const { return text_.markFound; }
    // XML sources: the offered record paths.
    const std::vector<std::string>& candidatePaths() const { return candidates_; }

    // The table by the current options; raises on a bad path expression or
    // an unreadable sheet.
    TImportSourceTable read(TImportReadOptions& options) const;

private:
    TImportSourceClass class_ = TImportSourceClass::None;
    TImportText text_;
    std::unique_ptr<TSheetBook> book_;
    TImportSourceTable dbf_;
    std::optional<XmlDocument> xml_;
    std::vector<std::string> candidates_;
};

}  // namespace kx
