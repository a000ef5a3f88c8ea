#include "client/core/import/import_row_writes.h"

#include <set>

#include "client/core/import/import_row_steps.h"
#include "common/text/base64.h"
#include "common/xml/xml_markup.h"

namespace kx {
namespace {

std::string N(int64_t value) { return std::to_string(value); }

// A column's element: NULL for an empty value, bytes in Base64; a text's
// carriage returns as references, which the reader keeps.
std::string Element(const std::string& name, const std::string& value, bool bytes = false) {
    if (value.empty()) return "<" + name + " null=\"1\"/>";
    if (bytes) return "<" + name + " encoded=\"1\">" + EncodeBase64(value) + "</" + name + ">";
    std::string text;
    for (const char c : XmlEscapeText(value)) text += c == '\r' ? std::string("&#13;") : std::string(1, c);
    return "<" + name + ">" + text + "</" + name + ">";
}

bool IsValueItem(const TImportColumn& item, bool relation) {
    return relation ? item.Option == ioRelPropValue || item.Option == ioRelPropText || item.Option == ioRelPropBinary
                    : item.Option == ioPropValue || item.Option == ioPropText || item.Option == ioPropBinary;
}

// One property's value. Filling an empty value takes a row without one or
// a new row; overwriting takes the first row or a new one.
std::string ValueWrite(const TImportColumns& items, const TImportRow& row, size_t first, const std::string& owner) {
    const TImportColumn& head = items[first];
    std::string columns;
    for (const TImportValueColumn& c : ImportValueColumns(items, row, int(first)))
        columns += Element(c.column, c.value, c.bytes);
    return "<SET_VALUE " + owner + " property=\"" + N(head.OptKey.ID) + "\" insert=\"1\"" +
           (head.UpdOpt == iuFillEmpty ? " onlyEmpty=\"1\"" : "") + ">" + columns + "</SET_VALUE>";
}

std::string ValueWrites(const TImportRunSetup& setup, const TImportRow& row, const std::string& owner) {
    const bool relation = setup.rowKind == rkRelations;
    std::string out;
    std::set<int64_t> handled;
    for (size_t p = 0; p < setup.items.size(); ++p) {
        const TImportColumn& item = setup.items[p];
        if (!IsValueItem(item, relation)) continue;
        if (item.UpdOpt != iuFillEmpty && item.UpdOpt != iuOverwrite) continue;
        if (!handled.insert(item.OptKey.ID).second) continue;
        out += ValueWrite(setup.items, row, p, owner);
    }
    return out;
}

// Empty when the row has nothing to write.
std::string Document(const TImportRunSetup& setup, const std::string& writes) {
    if (writes.empty()) return {};
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><OBJECT_WRITES sol=\"" + N(setup.sol) + "\">" + writes +
           "</OBJECT_WRITES>";
}

}  // namespace

std::string ImportObjectRowWrites(const TImportRunSetup& setup, const TImportRow& row, const TImportRowKeys& keys,
                                  bool hasName, const std::string& name) {
    const bool isNew = keys.Found.IsEmpty();
    std::string out;
    const std::string object = isNew ? std::string("$") + kImportFoundVar : N(keys.Found.ID);
    if (isNew) {
        out += "<NEW_OBJECT var=\"" + std::string(kImportFoundVar) + "\" parent=\"" +
               (keys.Parent.ID ? N(keys.Parent.ID) : std::string()) + "\" class=\"" + N(keys.Class.DbID) + "," +
               N(keys.Class.ID) + "\">" + (hasName && !name.empty() ? Element("NAME", name) : std::string()) +
               "</NEW_OBJECT>";
    }
    std::string own;
    for (size_t p = 0; p < setup.items.size(); ++p) {
        const TImportColumn& item = setup.items[p];
        const std::string value = ImportItemValue(setup.items, int(p), row);
        if (item.Option == ioNote) {
            own += Element("NOTE", value);
        } else if (item.Option == ioSysAttr && (item.AddOpt == iaLastUpdate || item.AddOpt == iaLocated)) {
            // A text that is no date goes as null.
            own += Element(item.AddOpt == iaLastUpdate ? "LAST_UPDATE" : "LOCATED", ImportSendValue(item, value));
        } else if (item.Option == ioName && !isNew && item.Ident != 1) {
            own += Element("NAME", value);
        }
    }
    if (!own.empty()) out += "<SET_OBJECT object=\"" + object + "\">" + own + "</SET_OBJECT>";
    out += ValueWrites(setup, row, "object=\"" + object + "\"");
    return Document(setup, out);
}

std::string ImportRelationRowWrites(const TImportRunSetup& setup, const TImportRow& row, const TImportRowKeys& keys) {
    const bool isNew = keys.Found.IsEmpty();
    std::string out;
    const std::string link = isNew ? std::string("$") + kImportFoundVar : N(keys.Found.ID);
    if (isNew)
        out += "<LINK var=\"" + std::string(kImportFoundVar) + "\" from=\"" + N(keys.From.ID) + "\" to=\"" +
               (keys.To.ID ? N(keys.To.ID) : std::string()) + "\" relation=\"" + N(keys.Relation.ID) + "\"/>";
    out += ValueWrites(setup, row, "link=\"" + link + "\"");
    return Document(setup, out);
}

}  // namespace kx
