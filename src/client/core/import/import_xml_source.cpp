/*
 * Turns the elements selected by an XPath into a table whose row 0 holds the column names, and
 * offers candidate paths for that choice. ReadImportXml adds an empty row for each record, then
 * hands names and values to a row builder, which finds or creates the column and fills the last
 * row. Values from CDATA sections mark their column as blob. Rows are evened out only at the end,
 * when all columns are known.
 */
#include "client/core/import/import_xml_source.h"

#include <libxml/tree.h>

#include <map>

#include "client/core/import/import_errors.h"
#include "common/text/base64.h"
#include "common/text/str_utils.h"

namespace kx {

namespace import_xml {

// Cells of one record while its columns are found.
class TXmlRowBuilder {
public:
    // Row 0 must exist before this runs. The builder keeps the table, not a row, because adding
    // rows can move them in memory.
    explicit TXmlRowBuilder(TImportSourceTable& table) : table_(table) {
        for (size_t i = 0; i < table_.rows[0].size(); ++i) columns_[table_.rows[0][i]] = i;
    }
    // Writes into the last row, so the caller adds the record's row first. A name that occurs
    // twice in one record keeps its last value, and one blob value marks the whole column.
    void set(const std::string& name, std::string value, bool blob) {
        auto [it, added] = columns_.emplace(name, table_.rows[0].size());
        if (added) {
            table_.rows[0].push_back(name);
            table_.blob.push_back(0);
        }
        if (blob) table_.blob[it->second] = 1;
        TImportRow& row = table_.rows.back();
        if (row.size() <= it->second) row.resize(it->second + 1);
        row[it->second] = std::move(value);
    }

private:
    TImportSourceTable& table_;
    std::map<std::string, size_t> columns_;
};

std::string Treated(std::string_view value, bool trim) {
    std::string_view kept = trim ? TrimControlsView(value) : value;
    std::string out;
    out.reserve(kept.size());
    for (char c : kept) {
        // Each LF becomes CR LF, so "a\nb" grows from three characters to four.
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The text of the element's first CDATA section child, if any.
std::optional<std::string> FirstCData(const XmlNode& element) {
    for (xmlNode* child = element.raw()->children; child; child = child->next)
        if (child->type == XML_CDATA_SECTION_NODE)
            return std::string(child->content ? reinterpret_cast<const char*>(child->content) : "");
    return std::nullopt;
}

std::string CDataValue(const std::string& cdata, const TXmlSourceOptions& options) {
    // Only text is trimmed and given CR LF; decoded Base64 bytes are returned untouched.
    if (!options.base64) return Treated(cdata, options.trim);
    std::string bytes;
    if (!TryDecodeBase64(cdata, bytes)) throw EImportSourceError("A CDATA section holds no Base64 data.");
    return bytes;
}

void ReadChildren(const XmlNode& record, const TXmlSourceOptions& options, TXmlRowBuilder& row) {
    std::string attribute = TrimWhiteSpace(options.attribute);
    for (const XmlNode& child : record.children()) {
        std::string value;
        std::optional<std::string> cdata;
        if (options.mode == TXmlValueMode::ChildAttribute) {
            value = Treated(child.attr(attribute), options.trim);
            // The attribute wins, and the CDATA section is read only when the attribute's treated
            // value is empty.
            if (value.empty()) cdata = FirstCData(child);
        } else {
            cdata = FirstCData(child);
            if (!cdata) value = Treated(child.text(), options.trim);
        }
        if (cdata)
            row.set(child.name(), CDataValue(*cdata, options), true);
        else
            row.set(child.name(), std::move(value), false);
    }
}

}  // namespace import_xml

std::vector<std::string> XmlCandidatePaths(const XmlDocument& document) {
    std::vector<std::string> paths;
    XmlNode root = document.root();
    if (!root) return paths;
    const std::string rootPrefix = root.name() + "/";
    XmlNode top = root.child();
    while (top) {
        std::string prefix = rootPrefix;
        for (XmlNode node = top; node; node = node.child()) {
            prefix += node.name();
            paths.push_back(prefix);
            prefix += "/";
        }
        XmlNode next = top.nextSibling();
        // With children X, X, Y under R the walk ends after the first X, so Y is not offered. Only
        // neighbours are compared.
        if (next && next.name() == top.name()) break;
        top = next;
    }
    return paths;
}

TImportSourceTable ReadImportXml(const XmlDocument& document, const TXmlSourceOptions& options) {
    using namespace import_xml;
    TImportSourceTable table;
    if (!document.root()) return table;
    std::vector<XmlNode> records = document.select(options.path);
    table.rows.emplace_back();
    TXmlRowBuilder builder(table);
    for (const XmlNode& record : records) {
        table.rows.emplace_back();
        // A path can also select attributes or text nodes; each of these leaves an empty row.
        if (!record.isElement()) continue;
        if (options.mode == TXmlValueMode::Attributes) {
            for (auto& [name, value] : record.attributes()) builder.set(name, Treated(value, options.trim), false);
        } else {
            ReadChildren(record, options, builder);
        }
    }
    // A column first met in a later record leaves the earlier rows short, so padding has to follow
    // the last record.
    table.padTo(table.columnCount());
    return table;
}

}  // namespace kx
