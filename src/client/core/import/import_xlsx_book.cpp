// Excel workbooks in the Office Open XML form: the zip's workbook part
// names the sheets, its relations their parts; cells refer to shared
// strings and to styles, whose number formats tell dates from numbers.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include "client/core/import/import_errors.h"
#include "client/core/import/import_sheet_book.h"
#include "common/files/zip_reader.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace import_xlsx {

// Binary mode keeps the zip's bytes free of line end translation.
std::string ReadFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw EImportSourceError("The file cannot be read: " + file.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Built-in number formats that show dates or times.
bool IsBuiltInDateFormat(int id) {
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// A format code shows a date when it has date or time letters outside
// quoted texts, escapes and bracketed parts ([Red], [$-405]; [h] counts).
bool IsDateFormatCode(std::string_view code) {
    // Scans once from the left and stops at the first letter that counts. For example, 0.00" days"
    // gives false because its letters are quoted, while [Red]dd.mm.yyyy skips the bracket and
    // gives true at the first d.
    bool quoted = false;
    for (size_t i = 0; i < code.size(); ++i) {
        char c = code[i];
        if (quoted) {
            quoted = c != '"';
        } else if (c == '"') {
            quoted = true;
        } else if (c == '\\' || c == '_' || c == '*') {
            // These three characters each take the next one as their argument, so in 0\d the d is
            // a literal and does not count.
            ++i;
        } else if (c == '[') {
            size_t end = code.find(']', i);
            if (end == std::string_view::npos) return false;
            std::string_view inner = code.substr(i + 1, end - i - 1);
            // Elapsed time such as [h]:mm counts as a date format. Other bracketed parts are
            // skipped up to their closing bracket.
            if (!inner.empty() && (inner[0] == 'h' || inner[0] == 'm' || inner[0] == 's')) return true;
            i = end;
        } else if (std::string_view("dmyhsDMYHS").find(c) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// The whole text must be a number: "12" gives 12, while "12x", an empty text and a missing
// attribute all give the fallback.
int IntAttr(const XmlNode& node, std::string_view name, int fallback) {
    std::optional<std::string> text = node.findAttr(name);
    if (!text || text->empty()) return fallback;
    char* end = nullptr;
    long value = std::strtol(text->c_str(), &end, 10);
    return *end == '\0' ? int(value) : fallback;
}

// "BC12" to row 12, column 55; false for a malformed reference.
bool ParseCellRef(std::string_view ref, int& row, int& column) {
    // Letters are digits in base 26 with A = 1, so "BC" is 2 * 26 + 3 = 55. The limits on column
    // and row stop the loops before an int can overflow; characters left over then make the
    // reference malformed. Both outputs are overwritten even when the result is false.
    size_t i = 0;
    column = 0;
    while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z' && column < 100000) column = column * 26 + (ref[i++] - 'A' + 1);
    row = 0;
    while (i < ref.size() && ref[i] >= '0' && ref[i] <= '9' && row < 10000000) row = row * 10 + (ref[i++] - '0');
    return i == ref.size() && column > 0 && row > 0;
}

// The text of a shared string or inline string: its runs' texts, without
// phonetic runs.
std::string RichText(const XmlNode& node) {
    std::string text;
    for (const XmlNode& child : node.children()) {
        std::string name = child.name();
        if (name == "t")
            text += child.text();
        else if (name == "r")
            for (const XmlNode& t : child.children("t")) text += t.text();
    }
    return text;
}

// "worksheets/sheet1.xml" or "/xl/worksheets/sheet1.xml" to the zip name.
std::string PartName(std::string target) {
    // A leading slash makes the target absolute within the zip, while other targets are relative
    // to the folder xl.
    if (!target.empty() && target[0] == '/') return target.substr(1);
    return "xl/" + target;
}

// The constructor reads what the sheets share: the part names, shared strings and date styles.
// Each sheet's own part is loaded and parsed only when readSheet asks for it.
class TXlsxBook final : public TSheetBook {
public:
    explicit TXlsxBook(std::string bytes) : bytes_(std::move(bytes)), zip_(bytes_) {
        if (!zip_.isOpen()) throw EImportSourceError("The file is no Excel workbook: " + zip_.error());
        XmlDocument workbook = load("xl/workbook.xml", true);
        std::vector<std::pair<std::string, std::string>> relations;
        if (XmlDocument rels = load("xl/_rels/workbook.xml.rels", false); rels.root())
            for (const XmlNode& rel : rels.root().children("Relationship"))
                relations.emplace_back(rel.attr("Id"), rel.attr("Target"));
        if (XmlNode pr = workbook.root().child("workbookPr"); pr)
            date1904_ = pr.attr("date1904") == "1" || pr.attr("date1904") == "true";
        if (XmlNode sheets = workbook.root().child("sheets"); sheets)
            for (const XmlNode& sheet : sheets.children("sheet")) {
                std::string id = sheet.attr("id");
                std::string target;
                for (const auto& [relId, relTarget] : relations)
                    if (relId == id) target = relTarget;
                // A sheet whose relation is not found still gets an entry, an empty one, so that
                // indexes keep matching the workbook's sheet order. readSheet returns an empty
                // grid for it.
                sheetParts_.push_back(target.empty() ? std::string() : PartName(target));
            }
        loadSharedStrings();
        loadStyles();
    }

    int sheetCount() const override { return int(sheetParts_.size()); }

    TSheetGrid readSheet(int index) override {
        TSheetGrid grid;
        if (sheetParts_[size_t(index)].empty()) return grid;
        XmlDocument sheet = load(sheetParts_[size_t(index)], true);
        XmlNode data = sheet.root().child("sheetData");
        if (!data) return grid;
        int rowNumber = 0;
        for (const XmlNode& row : data.children("row")) {
            // A row without a number follows the one before it: after row 5 comes row 6. The first
            // such row is 1.
            rowNumber = IntAttr(row, "r", rowNumber + 1);
            int column = 0;
            for (const XmlNode& cell : row.children("c")) {
                int refRow = rowNumber, refColumn = column + 1;
                std::optional<std::string> ref = cell.findAttr("r");
                // A malformed reference may already have changed refColumn, so the column is set
                // again to the one after the previous cell. Only the column of a reference is
                // used; the row comes from the row element.
                if (ref && !ParseCellRef(*ref, refRow, refColumn)) refColumn = column + 1;
                column = refColumn;
                std::string text = cellText(cell);
                if (!text.empty()) grid.set(rowNumber, column, std::move(text));
            }
        }
        return grid;
    }

private:
    // A missing optional part gives a document without a root, which the callers test for. A
    // missing required part raises an error, and so does a part that is present but has no root,
    // required or not.
    XmlDocument load(const std::string& name, bool required) {
        std::optional<std::string> xml = zip_.read(name);
        if (!xml) {
            if (required) throw EImportSourceError("The workbook has no part " + name + ".");
            return XmlDocument();
        }
        XmlDocument doc = XmlDocument::LoadMemory(*xml, name);
        if (!doc.root()) throw EImportSourceError("The workbook part " + name + " is empty.");
        return doc;
    }

    void loadSharedStrings() {
        XmlDocument strings = load("xl/sharedStrings.xml", false);
        if (!strings.root()) return;
        // Every si element adds an entry, even one with empty text, because cells refer to shared
        // strings by position.
        for (const XmlNode& si : strings.root().children("si")) sharedStrings_.push_back(RichText(si));
    }

    // Collects the workbook's own date formats first, since the cell styles after them refer to
    // formats by id. The result has one flag for each xf in order, the position that a cell's s
    // attribute names.
    void loadStyles() {
        XmlDocument styles = load("xl/styles.xml", false);
        if (!styles.root()) return;
        std::set<int> dateFormats;
        if (XmlNode formats = styles.root().child("numFmts"); formats)
            for (const XmlNode& format : formats.children("numFmt"))
                if (IsDateFormatCode(format.attr("formatCode"))) dateFormats.insert(IntAttr(format, "numFmtId", -1));
        if (XmlNode xfs = styles.root().child("cellXfs"); xfs)
            for (const XmlNode& xf : xfs.children("xf")) {
                int id = IntAttr(xf, "numFmtId", 0);
                dateStyles_.push_back(IsBuiltInDateFormat(id) || dateFormats.count(id) > 0);
            }
    }

    // Chooses the reading by the cell's type, where a missing type means a number. Inline strings
    // are handled before the check for a v element because their text sits in an is element.
    std::string cellText(const XmlNode& cell) const {
        std::string type = cell.attr("t", "n");
        XmlNode value = cell.child("v");
        if (type == "inlineStr") {
            XmlNode is = cell.child("is");
            return is ? RichText(is) : std::string();
        }
        if (!value) return std::string();
        std::string text = value.text();
        if (type == "s") {
            int index = std::atoi(text.c_str());
            // An index outside the table gives an empty text, so the cell is left out of the grid.
            return index >= 0 && size_t(index) < sharedStrings_.size() ? sharedStrings_[size_t(index)] : std::string();
        }
        if (type == "b") return text == "1" ? "TRUE" : "FALSE";
        if (type != "n") return text;  // str, e (error texts)
        char* end = nullptr;
        double number = std::strtod(text.c_str(), &end);
        // Text that is not wholly a number is kept as it stands instead of being cut to its
        // numeric start.
        if (text.empty() || *end != '\0') return text;
        int style = IntAttr(cell, "s", 0);
        // The file stores a date as a plain day number, so only the style tells it from other
        // numbers. Workbooks with the 1904 date system count from a day 1462 days later: their day
        // 0 is day 1462 of the 1900 system, and the shift brings both to one scale.
        if (style >= 0 && size_t(style) < dateStyles_.size() && dateStyles_[size_t(style)])
            return SheetDateText(date1904_ ? number + 1462 : number);
        return SheetNumberText(number);
    }

    // Must stay declared before zip_, because members are initialised in declaration order and
    // zip_ is built from these bytes.
    std::string bytes_;
    TZipReader zip_;
    std::vector<std::string> sheetParts_;
    std::vector<std::string> sharedStrings_;
    std::vector<bool> dateStyles_;
    bool date1904_ = false;
};

}  // namespace import_xlsx

std::unique_ptr<TSheetBook> OpenXlsxBook(const std::filesystem::path& file) {
    return OpenXlsxBookBytes(import_xlsx::ReadFileBytes(file));
}

std::unique_ptr<TSheetBook> OpenXlsxBookBytes(std::string bytes) {
    // XML errors raised while the constructor loads the shared parts become EImportSourceError,
    // the type the other failures here already use.
    try {
        return std::make_unique<import_xlsx::TXlsxBook>(std::move(bytes));
    } catch (const EXmlError& error) {
        throw EImportSourceError(error.what());
    }
}

}  // namespace kx
