/*
 * Turns a DBF table into the import's row table: the field names become row 0 and each record a
 * row of strings, with one blob flag per field. ReadDbfFile does the reading in the conversion
 * code page, then ValueText gives logical values and dates their import spelling, and at the end
 * the table is padded to the field count.
 */
#include "client/core/import/import_dbf_source.h"

#include <string_view>

#include "client/core/exports/dbf_table.h"
#include "client/core/import/import_code_page.h"

namespace kx {

namespace import_dbf {

// Text, number, logical, date and time fields read as values; every other
// kind (memos, general, pictures, binaries, unknown kinds) is a blob.
bool IsBlobField(TDbfFieldType type) {
    constexpr std::string_view kValueTypes = "CNFLDTIY@+OV";
    return kValueTypes.find(char(type)) == std::string_view::npos;
}

// A date of eight characters is cut by position, so 20240315 gives 2024-03-15; a date of another
// length passes unchanged.
std::string ValueText(const TDbfField& field, const std::string& value) {
    if (field.type == TDbfFieldType::Date && value.size() == 8)
        return value.substr(0, 4) + "-" + value.substr(4, 2) + "-" + value.substr(6, 2);
    if (char(field.type) == 'L') {
        char c = value.empty() ? '?' : value[0];
        if (c == 'T' || c == 't' || c == 'Y' || c == 'y') return "True";
        if (c == 'F' || c == 'f' || c == 'N' || c == 'n') return "False";
        return std::string();
    }
    return value;
}

}  // namespace import_dbf

TImportSourceTable ReadImportDbf(const std::filesystem::path& file, unsigned codePage) {
    using namespace import_dbf;
    TDbfReadOptions options;
    options.codePage = ImportConversionCodePage(codePage);
    TDbfTable dbf = ReadDbfFile(file, options);
    TImportSourceTable table;
    table.rows.emplace_back();
    for (const TDbfField& field : dbf.fields) {
        table.rows[0].push_back(field.name);
        table.blob.push_back(IsBlobField(field.type) ? 1 : 0);
    }
    for (const TDbfRecord& record : dbf.records) {
        TImportRow row;
        row.reserve(dbf.fields.size());
        // A null value and a record shorter than the field list both give an empty string, so
        // values stay under their field names.
        for (size_t i = 0; i < dbf.fields.size(); ++i)
            row.push_back(i < record.size() && record[i] ? ValueText(dbf.fields[i], *record[i]) : std::string());
        table.rows.push_back(std::move(row));
    }
    table.padTo(int(dbf.fields.size()));
    return table;
}

}  // namespace kx
