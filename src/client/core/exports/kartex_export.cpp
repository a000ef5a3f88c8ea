#include "client/core/exports/kartex_export.h"

#include <functional>

#include "common/text/date_time.h"
#include "common/text/time_utils.h"
#include "common/xml/xml_cdata.h"

namespace kx {

namespace {

enum class TObjectColumnType { String, Text, Integer };

struct TObjectColumn {
    const char* name;
    TObjectColumnType type;
    const char* caption;  // of the captions row; empty: none
    std::function<std::string(const TObjectData&)> value;
};

std::string Number(int64_t value) { return std::to_string(value); }

const TObjectColumn& ObjectColumn(const std::string& name) {
    using T = TObjectColumnType;
    static const std::vector<TObjectColumn> kColumns = {
        {"CLASS_NAME", T::String, "Typ záznamu", [](const TObjectData& o) { return o.ClassName; }},
        {"NAME", T::String, "Název záznamu", [](const TObjectData& o) { return o.Name; }},
        {"FULL_NAME", T::String, "Název", [](const TObjectData& o) { return o.Name; }},
        {"NOTE", T::Text, "Poznámka", [](const TObjectData& o) { return o.Note; }},
        {"RPL_GUID_DB", T::Integer, "Č. řešení", [](const TObjectData& o) { return Number(o.Key.DbID); }},
        {"RPL_GUID_ID", T::Integer, "ID záznamu", [](const TObjectData& o) { return Number(o.Key.ID); }},
        {"PARENT_OBJECTS_DB", T::Integer, "", [](const TObjectData& o) { return Number(o.ParentKey.DbID); }},
        {"PARENT_OBJECTS_ID", T::Integer, "", [](const TObjectData& o) { return Number(o.ParentKey.ID); }},
        {"CLASSES_DB", T::Integer, "", [](const TObjectData& o) { return Number(o.ClassKey.DbID); }},
        {"CLASSES_ID", T::Integer, "", [](const TObjectData& o) { return Number(o.ClassKey.ID); }},
        {"ICONS_ID", T::Integer, "", [](const TObjectData& o) { return Number(o.IconKey.ID); }},
        {"LEVEL_INDEX", T::Integer, "", [](const TObjectData& o) { return Number(o.LevelIndex); }},
        {"STATE_FLAG", T::Integer, "", [](const TObjectData& o) { return Number(o.StateFlag); }},
        {"SYSTEM_FLAG", T::Integer, "", [](const TObjectData& o) { return Number(o.SystemFlag); }},
    };
    for (const TObjectColumn& column : kColumns)
        if (name == column.name) return column;
    throw EKxError("Unknown object column " + name + ".");
}

const char* TypeName(TObjectColumnType type) {
    switch (type) {
    case TObjectColumnType::Text:
        return "text";
    case TObjectColumnType::Integer:
        return "integer";
    case TObjectColumnType::String:
        break;
    }
    return "string";
}

void AppendCell(XmlNode& row, const TObjectColumn& column, const std::string& value) {
    XmlNode cell = row.appendChild(column.name);
    cell.setAttr("type", TypeName(column.type));
    if (value.empty())
        cell.setAttr("isNull", "1");
    else if (column.type == TObjectColumnType::Text)
        SetCDataText(cell, value);
    else
        cell.setText(value);
}

void AppendRows(XmlDocument& doc, const std::vector<std::string>& names,
                const std::vector<const TObjectData*>& objects, bool withCaptions) {
    XmlNode root = doc.root();
    if (withCaptions) {
        XmlNode row = root.appendChild("R");
        for (const std::string& name : names) AppendCell(row, ObjectColumn(name), ObjectColumn(name).caption);
    }
    for (const TObjectData* object : objects) {
        XmlNode row = root.appendChild("R");
        for (const std::string& name : names) AppendCell(row, ObjectColumn(name), ObjectColumn(name).value(*object));
    }
}

}  // namespace

XmlDocument CreateDatasetDocument(const std::string& alias) {
    XmlDocument doc = XmlDocument::Create("DATASET");
    XmlNode root = doc.root();
    if (!alias.empty()) root.setAttr("alias", alias);
    root.setAttr("version", "3.0");
    root.setAttr("created", DateTimeToIsoStr("yyyy-mm-dd hh:nn:ss", Now()));
    root.setAttr("datetime_format", "yyyy-mm-dd hh:nn:ss");
    return doc;
}

void AppendFilterListRows(XmlDocument& doc, const std::vector<const TObjectData*>& objects, bool shortForm,
                          bool withCaptions) {
    std::vector<std::string> names;
    if (shortForm) {
        names = {"FULL_NAME"};
    } else {
        names = {"CLASS_NAME", "NAME", "NOTE"};
    }
    names.insert(names.end(), {"RPL_GUID_DB", "RPL_GUID_ID"});
    if (!shortForm && !withCaptions)
        names.insert(names.end(), {"PARENT_OBJECTS_DB", "PARENT_OBJECTS_ID", "CLASSES_DB", "CLASSES_ID", "ICONS_ID",
                                   "LEVEL_INDEX", "STATE_FLAG", "SYSTEM_FLAG"});
    AppendRows(doc, names, objects, withCaptions);
}

void AppendViewTreeRows(XmlDocument& doc, const std::vector<const TObjectData*>& objects, bool bookmarks) {
    std::vector<std::string> names;
    if (bookmarks)
        names = {"FULL_NAME", "RPL_GUID_DB", "RPL_GUID_ID", "CLASSES_DB", "CLASSES_ID", "ICONS_ID"};
    else
        names = {"CLASS_NAME",        "NAME",       "NOTE",       "RPL_GUID_DB", "RPL_GUID_ID",
                 "PARENT_OBJECTS_DB", "PARENT_OBJECTS_ID", "CLASSES_DB", "CLASSES_ID",  "ICONS_ID",
                 "LEVEL_INDEX",       "STATE_FLAG", "SYSTEM_FLAG"};
    AppendRows(doc, names, objects, false);
}

}  // namespace kx
