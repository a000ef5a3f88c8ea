/*
 * Translates between the recycle bin's XML and parameter texts and its row structures. Reading
 * collects the columns of a row first and composes the displayed path and info once the kind is
 * settled. In the other direction it builds the paging request and the key list of chosen rows.
 * Both directions share one table of kind texts.
 */
#include "client/ui/admin/recycle/recycle_bin_rows.h"

#include <array>
#include <cstdlib>

#include "common/records/dataset_writer.h"
#include "common/text/param_list.h"
#include "common/text/text_case.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace {

// Indexed by TRecycleBinKind, so the order must follow the enum.
constexpr std::array<std::string_view, kRecycleBinKindCount> kRecycleKindTexts = {
    "object", "objprop", "objrel", "relprop", "class", "property", "relation"};

// Text that does not start with a number gives 0.
int64_t RecycleIntOf(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

// The optional columns of one row, as texts.
struct TRecycleColumns {
    // Held back because their use depends on the kind, and KIND may come after them in the row.
    std::string Path, Path2, Path3, Info, Info2, Info3;
    int64_t Info4 = 0;
};

}  // namespace

// Upper and lower case ASCII letters match alike.
int RecycleBinKindFromText(std::string_view text) {
    for (size_t i = 0; i < kRecycleKindTexts.size(); ++i)
        if (SameTextAscii(text, kRecycleKindTexts[i])) return static_cast<int>(i);
    return -1;
}

std::string_view RecycleBinKindText(int kind) {
    return kind >= 0 && kind < kRecycleBinKindCount ? kRecycleKindTexts[static_cast<size_t>(kind)] : std::string_view();
}

// Properties of relations share page 2 with the relations themselves.
int RecycleBinPageOfKind(int kind) {
    switch (kind) {
        case rbkObject: return 0;
        case rbkObjProp: return 1;
        case rbkObjRel:
        case rbkRelProp: return 2;
        default: return -1;
    }
}

// Not a full inverse of RecycleBinPageOfKind: page 2 asks for rbkObjRel, and an index other than 1
// or 2, even -1, falls back to objects.
int RecycleBinKindOfPage(int page) { return page == 1 ? rbkObjProp : page == 2 ? rbkObjRel : rbkObject; }

TRecycleBinData ReadRecycleBinRow(const XmlNode& row, const std::string& documentKindName, int defaultKind) {
    TRecycleBinData data;
    data.Kind = defaultKind;
    TRecycleColumns c;
    for (const XmlNode& field : row.children()) {
        if (!field.isElement()) continue;
        const std::string name = AsciiUpperCase(field.name());
        const std::string value = field.text();
        if (name == "KIND") {
            // An unknown text leaves the default kind in place.
            if (const int kind = RecycleBinKindFromText(value); kind >= 0) data.Kind = kind;
        }
        else if (name == "RPL_GUID_DB" || name == "SOL_ID") data.Key.DbID = RecycleIntOf(value);
        else if (name == "RPL_GUID_ID" || name == "OBJECT_ID" || name == "OPROP_ID" || name == "OREL_ID" ||
                 name == "ORPROP_ID")
            data.Key.ID = RecycleIntOf(value);
        else if (name == "ICONS_DB") data.IconKey.DbID = RecycleIntOf(value);
        else if (name == "ICONS_ID" || name == "ICON_ID") data.IconKey.ID = RecycleIntOf(value);
        else if (name == "DELETED") data.Deleted = IsoStrToDateTime(value);
        else if (name == "DELETED_BY") data.DeletedBy = value;
        else if (name == "CAPTION") data.Caption = value;
        else if (name == "PATH") c.Path = value;
        else if (name == "PATH2") c.Path2 = value;
        else if (name == "PATH3") c.Path3 = value;
        else if (name == "INFO") c.Info = value;
        else if (name == "INFO2") c.Info2 = value;
        else if (name == "INFO3") c.Info3 = value;
        else if (name == "INFO4") c.Info4 = RecycleIntOf(value);
    }
    // Properties and relations as definitions match none of these branches, so their Path and Info
    // stay empty.
    if (data.Kind == rbkObject || data.Kind == rbkObjProp || data.Kind == rbkClass) data.Path = c.Path;
    if (data.Kind == rbkObjRel) {
        data.Path = c.Path;
        data.Info = c.Info;
    }
    if (data.Kind == rbkObjProp || data.Kind == rbkRelProp) {
        // With Info "Size", Info2 "Width", Info3 "20" and a nonzero Info4, a documentKindName of
        // "Doc" gives "<Doc> Size - Width 20". Info3 is dropped when both names before it are
        // empty.
        std::string info = c.Info;
        if (!c.Info2.empty()) info += " - " + c.Info2;
        if (!info.empty()) info += " " + c.Info3;
        if (c.Info4 != 0) info = "<" + documentKindName + "> " + info;
        data.Info = info;
    }
    if (data.Kind == rbkRelProp) {
        // Paths A, B and C in PATH, PATH2 and PATH3 read "B <- A -> C"; without PATH3 the text
        // ends after A.
        data.Path = c.Path2 + " <- " + c.Path;
        if (!c.Path3.empty()) data.Path += " -> " + c.Path3;
    }
    return data;
}

// For solution 2, object properties and from 300 this gives
// "SOL_ID=2,kind=objprop,r_from=300,r_cnt=300".
std::string RecycleBinRequestParams(int solId, int kind, int from) {
    return "SOL_ID=" + std::to_string(solId) + ",kind=" + std::string(RecycleBinKindText(kind)) +
           ",r_from=" + std::to_string(from) + ",r_cnt=" + std::to_string(kRecycleBinChunk);
}

std::string RecycleBinParam(std::string_view params, std::string_view name) {
    return ParamValue(ParseParamsText(params), name);
}

// The pointers are dereferenced unchecked, so none may be null. An empty list still yields a
// document, just without rows.
std::string RecycleBinKeysDocument(const std::vector<const TRecycleBinData*>& rows) {
    std::string out;
    TDataSetWriter writer(out, ClientDataSetOptions());
    writer.BeginDocument();
    for (const TRecycleBinData* row : rows) {
        writer.BeginRow();
        writer.WriteField({"KIND", TDataSetFieldType::String, RecycleBinKindText(row->Kind)});
        writer.WriteIntegerField("RPL_GUID_DB", row->Key.DbID);
        writer.WriteIntegerField("RPL_GUID_ID", row->Key.ID);
        writer.EndRow();
    }
    writer.EndDocument();
    return out;
}

}  // namespace kx
