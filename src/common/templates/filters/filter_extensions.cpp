// The server's reading of the filter extension files (*.fle): INI files
// whose sections name extension conditions and columns.
#include <cstdlib>
#include <map>

#include "common/files/file_utils.h"
#include "common/templates/filters/filter_extensions.h"
#include "common/logging/errors.h"
#include "common/text/code_pages.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

// Raised by ReadExtensionFile with the file name in its message, because the loaders pass on just
// the text of an error and not which file was being read.
class EFilterExtensionError : public EKxError {
public:
    using EKxError::EKxError;
};

// Blanks, tabs and the CR of CR LF lines around a line or a name do not count.
std::string TrimLine(std::string_view text) { return std::string(TrimCharsView(text, " \t\r")); }

// Sections by upper-cased name with every key=value line (keys may repeat).
struct TExtensionFile {
    // Names and keys keep the case they have in the file; Find, Value and Has compare them without
    // regard to ASCII case.
    struct TSection {
        std::string name;
        std::vector<std::pair<std::string, std::string>> lines;
    };
    std::vector<TSection> sections;

    // The first of several sections with the same name wins. The pointer leads into sections, so
    // it must not outlive the file object.
    const TSection* Find(std::string_view name) const {
        for (const TSection& s : sections)
            if (SameTextAscii(s.name, name)) return &s;
        return nullptr;
    }
    // Accepts null, so a Find result can be passed straight in. The first of repeated keys wins,
    // and a missing key gives the same empty text as an empty value; Has tells the two apart.
    static std::string Value(const TSection* s, std::string_view key) {
        if (s)
            for (const auto& [k, v] : s->lines)
                if (SameTextAscii(k, key)) return v;
        return {};
    }
    static bool Has(const TSection* s, std::string_view key) {
        if (s)
            for (const auto& line : s->lines)
                if (SameTextAscii(line.first, key)) return true;
        return false;
    }
};

TExtensionFile ReadExtensionFile(const std::string& fileName) {
    std::string bytes;
    if (!LoadFileToString(bytes, fileName)) throw EFilterExtensionError("Cannot read " + fileName);
    // The test covers the whole file: one invalid sequence is enough to have the entire text
    // converted from code page 1250.
    if (!IsValidUtf8(bytes)) bytes = Cp1250ToUtf8(bytes);
    TExtensionFile file;
    size_t lineNo = 0;
    for (size_t at = 0; at < bytes.size();) {
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        const std::string line = TrimLine(std::string_view(bytes).substr(at, end - at));
        at = end + 1;
        // Blank and comment lines are counted too, so the number in an error message is the line's
        // real position in the file.
        ++lineNo;
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            // A lone "[" fails here as well, so a header that passes has at least two characters
            // and size() - 2 below cannot wrap around.
            if (line.back() != ']')
                throw EFilterExtensionError("Broken section header in " + fileName + ", line " + std::to_string(lineNo));
            file.sections.push_back({TrimLine(std::string_view(line).substr(1, line.size() - 2)), {}});
            continue;
        }
        // The first "=" splits the line, so a value may hold more of them: "sql=a = 1" gives the
        // key "sql" and the value "a = 1". A line without "=" or ahead of the first section is
        // ignored.
        const size_t eq = line.find('=');
        if (eq == std::string::npos || file.sections.empty()) continue;
        file.sections.back().lines.emplace_back(TrimLine(line.substr(0, eq)), TrimLine(line.substr(eq + 1)));
    }
    return file;
}

// Joins the values of a repeated key, where Value would stop at the first: condition=A and
// condition=B give "A,B".
std::string CommaList(const TExtensionFile::TSection* s, std::string_view key) {
    std::string text;
    if (s)
        for (const auto& [k, v] : s->lines)
            if (SameTextAscii(k, key)) text += (text.empty() ? "" : ",") + v;
    return text;
}

void ReadExtensions(const TExtensionFile& file, StringList& condSql, StringList& colSql, StringList& colCaptions,
                    StringList& depends) {
    for (const auto& section : file.sections) {
        // Upper-casing ASCII letters keeps the length, so positions found in upper also hold for
        // section.name. For "Column.Price.SQL" first is 6 and second is 12; kind becomes "COLUMN"
        // and name stays "Price", in the case of the file.
        const std::string upper = AsciiUpperCase(section.name);
        const size_t first = upper.find('.');
        const size_t second = first == std::string::npos ? first : upper.find('.', first + 1);
        if (second == std::string::npos || upper.find('.', second + 1) != std::string::npos) continue;
        if (upper.substr(second) != ".SQL") continue;
        const std::string name = section.name.substr(first + 1, second - first - 1);
        const std::string kind = upper.substr(0, first);
        if (kind == "CONDITION") {
            condSql.push_back(name + "=" + TExtensionFile::Value(&section, "sql"));
            // A key that is present gets an entry even with an empty value; a missing key gets
            // none.
            for (const char* key : {"isnull", "isnotnull", "mathop", "strop", "notstrop"})
                if (TExtensionFile::Has(&section, key))
                    condSql.push_back(name + "." + key + "=" + TExtensionFile::Value(&section, key));
        } else if (kind == "COLUMN") {
            colSql.push_back(name + "=" + TExtensionFile::Value(&section, "Sql"));
            // The entry is added even when no caption is found, so colCaptions stays in step with
            // colSql. Find searches this one file, so the caption and the dependencies must stand
            // in the same file as the SQL section.
            colCaptions.push_back(name + "=" + TExtensionFile::Value(file.Find("COLUMN." + name), "CZ"));
            const auto* depend = file.Find("COLUMN." + name + ".Depend");
            if (const std::string conds = CommaList(depend, "condition"); !conds.empty())
                depends.push_back(name + ".cond=" + conds);
            if (const std::string cols = CommaList(depend, "column"); !cols.empty())
                depends.push_back(name + ".col=" + cols);
        }
    }
}

void ReadDesignerItems(const TExtensionFile& file, std::string_view langId, TFilterDesignerExtensions& out) {
    for (const auto& section : file.sections) {
        const std::string upper = AsciiUpperCase(section.name);
        const size_t dot = upper.find('.');
        // Names with two dots, such as the .SQL, .Depend and .Menu sections, are passed over here.
        if (dot == std::string::npos || upper.find('.', dot + 1) != std::string::npos) continue;
        TFilterExtensionItem item;
        item.Name = section.name.substr(dot + 1);
        item.Tag = AsciiUpperCase(item.Name);
        item.Text = TExtensionFile::Value(&section, langId);
        const std::string kind = upper.substr(0, dot);
        if (kind == "CONDITION") {
            const std::string menu = TExtensionFile::Value(file.Find(section.name + ".Menu"), "section");
            // A missing Menu section, a missing key or a text that does not start with a number
            // gives 0, the main menu.
            item.MenuSection = std::atoi(menu.c_str());
            out.Conditions.push_back(std::move(item));
        } else if (kind == "COLUMN") {
            out.Columns.push_back(std::move(item));
        } else if (kind == "SCHEME") {
            out.Schemes.push_back(std::move(item));
        }
    }
}

}  // namespace

TFilterDesignerExtensions LoadFilterDesignerExtensions(const std::string& folder, std::string_view langId) {
    TFilterDesignerExtensions out;
    TFileList files;
    FindFilesRecursive(folder, files, "*.fle");
    for (const std::string& file : files) {
        // The try is inside the loop, so a broken file does not stop the others. ReadExtensionFile
        // finishes before the first item is added, so a file it rejects contributes nothing.
        try {
            ReadDesignerItems(ReadExtensionFile(file), langId, out);
        } catch (const std::exception& e) {
            if (out.Error.empty()) out.Error = e.what();
        }
    }
    return out;
}

void LoadFilterExtensions(StringList& condSql, StringList& colSql, StringList& colCaptions, std::string& error,
                          const std::string& folder, StringList& extra, StringList& depends) {
    condSql.clear();
    colSql.clear();
    colCaptions.clear();
    extra.clear();
    depends.clear();
    error.clear();
    // One try surrounds the whole loop: the first file that fails ends the load and those after it
    // are not read, unlike in LoadFilterDesignerExtensions.
    try {
        TFileList files;
        FindFilesRecursive(folder, files, "*.fle");
        for (const std::string& file : files) ReadExtensions(ReadExtensionFile(file), condSql, colSql, colCaptions, depends);
    } catch (const std::exception& e) {
        error = e.what();
    }
}

}  // namespace kx
