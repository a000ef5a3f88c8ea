/*
 * Builds names for foreign keys and indices from table and column names alone, so the same
 * definition gives the same name on every run. CreateIndex relies on this to find an existing
 * index by name.
 */
#include "schemer/schema_names.h"

#include <vector>

namespace kx::schemer {

namespace {

// Keeps empty parts: "A,,B" gives three, and empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        size_t pos = text.find(sep, from);
        parts.push_back(text.substr(from, pos == std::string::npos ? std::string::npos : pos - from));
        if (pos == std::string::npos) return parts;
        from = pos + 1;
    }
}

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return s.substr(b, e - b);
}

}  // namespace

std::string Initials(const std::string& name) {
    std::string out;
    for (const auto& part : Split(name, '_'))
        if (!part.empty()) out += part[0];
    return out;
}

std::string ForeignKeyName(const std::string& table, const std::string& refTable) {
    std::string t = Trim(table), r = Trim(refTable);
    std::string name = "FK_" + t + "_" + r;
    // CUSTOMER_ORDERS and PRODUCT_CATALOG would need 34 characters, so the name becomes FK_CO_PC.
    if (name.size() > kMaxIdentifier) name = "FK_" + Initials(t) + "_" + Initials(r);
    return name;
}

std::string IndexName(const std::string& table, const std::string& columns) {
    std::string compact;
    for (char c : columns)
        if (c != ' ') compact += c;
    std::string columnPart;
    for (const auto& column : Split(compact, ',')) {
        size_t flag = column.find("_FLAG");
        // "_ID" is tested first and matches anywhere in the column name. For table ITEMS,
        // "ACTIVE_FLAG, CODE" gives IDX_ITEMS_ACTIVE_CODE.
        if (column.find("_ID") != std::string::npos)
            columnPart += column.substr(0, 1);
        else if (flag != std::string::npos)
            columnPart += column.substr(0, flag) + column.substr(flag + 5);
        else
            columnPart += column;
        columnPart += "_";
    }
    // Removes the separator left after the last column.
    if (!columnPart.empty()) columnPart.pop_back();
    std::string prefix = "IDX_" + (table.find('_') != std::string::npos ? Initials(table) : table);
    return prefix + "_" + columnPart;
}

}  // namespace kx::schemer
