#include <cassert>
#include <fstream>
#include <vector>

#include "client/core/exports/xml_export.h"
#include "common/text/code_pages.h"
#include "common/text/str_utils.h"

namespace kx {

namespace {

constexpr std::string_view kTextSystemColumns =
    ",SOL_ID,PARENT_ID,OBJECT_ID,CSOL_ID,CLASS_ID,OREL_ID,OPROP_ID,ORPROP_ID,RELATION_ID,PROPERTY_ID,DHID,"
    "STATE_FLAG,SYSTEM_FLAG,FLAG_DB,LAST_UPDATE,LAST_UPDATE_UN,OID,ODB,RID,RDB,";

bool NullCell(const XmlNode& cell) {
    std::string flag = cell.attr("isNull");
    return flag == "1" || flag == "true";
}

bool LongValueType(const XmlNode& cell) {
    std::string type = cell.attr("type");
    return type == "text" || type == "binary";
}

std::string DropFirst(const std::string& text) { return text.empty() ? text : text.substr(1); }

// The text writers of one export: the lines so far and the column choice.
class TDatasetTextWriter {
public:
    explicit TDatasetTextWriter(std::string_view columns) : columns_(columns) {}

    void writeDataset(const XmlNode& element, int indent, int lineIndex, bool header, bool append, int level);
    const std::vector<std::string>& lines() const { return lines_; }

private:
    bool written(const XmlNode& cell) const {
        std::string key = "," + cell.name() + ",";
        if (kTextSystemColumns.find(key) != std::string_view::npos) return false;
        return columns_.empty() || columns_.find(key) != std::string_view::npos;
    }
    bool plainColumn(const XmlNode& cell) const {
        return written(cell) && CountRowChildren(cell) == 0 && !LongValueType(cell);
    }
    void writeHeader(const XmlNode& row, int& indent, int& colCount, bool header, bool append, int& level,
                     int& lineIndex);
    void writeRow(const XmlNode& row, int indent, int colCount, bool header, bool appendToLast, int level,
                  int lineIndex);

    std::string_view columns_;
    std::vector<std::string> lines_;
};

void TDatasetTextWriter::writeDataset(const XmlNode& element, int indent, int lineIndex, bool header, bool append,
                                      int level) {
    assert(element.name() != "R");
    bool firstRow = true;
    int colCount = 0;
    for (const XmlNode& child : element.children()) {
        std::string name = child.name();
        if (name != "R") {
            if (name != "DATASET_TIMES" && name != "QUERY_PARAMS")
                writeDataset(child, indent, lineIndex, header, append, level);
        } else if (firstRow) {
            firstRow = false;
            writeHeader(child, indent, colCount, header, append, level, lineIndex);
            writeRow(child, indent, colCount, header, append, level, lineIndex);
        } else {
            writeRow(child, indent, colCount, false, false, level, lineIndex);
        }
    }
}

void TDatasetTextWriter::writeHeader(const XmlNode& row, int& indent, int& colCount, bool header, bool append,
                                     int& level, int& lineIndex) {
    colCount = 0;
    std::string text;
    if (level < 1 || append) {
        if (!append) {
            indent = 0;
            if (header) lines_.push_back(row.parent().name());
        } else if (header && lineIndex >= 1) {
            lines_[size_t(lineIndex - 1)] += std::string(size_t(indent), ';') + row.parent().name();
        }
    } else {
        text.assign(size_t(indent), ';');
    }
    for (const XmlNode& cell : row.children()) {
        if (!plainColumn(cell)) continue;
        text += ";" + cell.name();
        ++colCount;
    }
    if (!append) {
        lines_.push_back(DropFirst(text));
        lineIndex = int(lines_.size()) - 1;
    } else if (header && lineIndex >= 0) {
        lines_[size_t(lineIndex)] += text;
    }
    ++level;
}

void TDatasetTextWriter::writeRow(const XmlNode& row, int indent, int colCount, bool header, bool appendToLast,
                                  int level, int lineIndex) {
    std::string text = (level < 1 || appendToLast) ? std::string() : std::string(size_t(indent), ';');
    for (const XmlNode& cell : row.children()) {
        if (!plainColumn(cell)) continue;
        if (NullCell(cell))
            text += ";";
        else if (cell.attr("type") == "string")
            text += ";" + QuoteStr(cell.text());
        else
            text += ";" + cell.text();
    }
    if (appendToLast && !lines_.empty())
        lines_.back() += text;
    else
        lines_.push_back(DropFirst(text));
    for (const XmlNode& cell : row.children())
        if (CountRowChildren(cell) > 0)
            writeDataset(cell, indent + colCount, lineIndex, header, true, level + 1);
}

std::string TreeGridField(const XmlNode& cell) {
    if (cell.name() == "NODE") return QuoteStr(cell.text());
    if (NullCell(cell)) return {};
    std::string type = cell.attr("type");
    if (type.empty() || type == "string") return QuoteStr(cell.text());
    return cell.text();
}

std::string JoinFields(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) line += (i ? ";" : "") + fields[i];
    return line;
}

std::vector<std::string> TreeGridLines(const XmlDocument& doc) {
    XmlNode root = doc.root();
    std::vector<std::string> lines;
    XmlNode header = root.child("HEADER");
    XmlNode data = root.child("DATA");
    XmlNode first = data ? data.child("NODE") : XmlNode();
    std::vector<std::string> fields;
    if (header) {
        for (const XmlNode& column : header.children("COLUMN")) fields.push_back(QuoteStr(column.text()));
        lines.push_back(JoinFields(fields));
    } else if (first) {
        for (const XmlNode& cell : first.children()) {
            if (LongValueType(cell)) continue;
            fields.push_back(cell.name() == "C" ? QuoteStr(cell.text()) : cell.name());
        }
        lines.push_back(JoinFields(fields));
    }
    for (XmlNode node = first; node; node = node.nextSibling("NODE")) {
        fields.clear();
        for (const XmlNode& cell : node.children())
            if (!LongValueType(cell)) fields.push_back(TreeGridField(cell));
        lines.push_back(JoinFields(fields));
    }
    return lines;
}

void SaveTextLines(const std::vector<std::string>& lines, const std::filesystem::path& fileName) {
    std::string text;
    for (const std::string& line : lines) text += Utf8ToCp1250Lenient(line) + "\r\n";
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out.write(text.data(), std::streamsize(text.size()));
    out.close();
    if (!out) throw EKxError("Cannot write the file " + fileName.string() + ".");
}

}  // namespace

void ExportDatasetToText(const XmlDocument& doc, const std::filesystem::path& fileName, std::string_view columns) {
    XmlNode root = doc.root();
    if (root && root.name() == "TREE_GRID") {
        SaveTextLines(TreeGridLines(doc), fileName);
        return;
    }
    TDatasetTextWriter writer(columns);
    if (root && root.child()) writer.writeDataset(root, 0, -1, true, false, -1);
    SaveTextLines(writer.lines(), fileName);
}

}  // namespace kx
