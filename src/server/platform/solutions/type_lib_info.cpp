// The description of the solution library that the client's wizard lists:
// one DATASET with a section per component list, the user's stored schemes
// last.
#include <ostream>
#include <string>

#include "common/logging/errors.h"
#include "common/records/dataset_writer.h"
#include "common/templates/template_parser.h"
#include "common/text/param_list.h"
#include "common/text/text_case.h"
#include "common/xml/xml_document.h"
#include "server/db/ib_sql.h"
#include "server/db/provider_abi.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/solutions/type_lib.h"
#include "server/platform/templates/template_headers_doc.h"

namespace kx {
namespace {

// A tree table's rows, each parent before its children; rows whose parent
// chain never reaches a top-level row (a cycle) are left out.
std::string TreeSelect(const std::string& table, const std::string& parent, const std::string& columns) {
    // The first half picks the live rows that have no live parent. That covers a null parent key,
    // since the comparison then finds nothing, and a parent whose STATE_FLAG is not 0, so a child
    // of such a row starts at level 0 instead of vanishing. The second half adds one level per
    // step: for A over B over C the levels are 0, 1 and 2, and ordering by LVL before NAME puts
    // each parent ahead of its children whatever their names.
    return "WITH RECURSIVE T (DB, ID, LVL) AS ("
           "SELECT C.RPL_GUID_DB, C.RPL_GUID_ID, 0 FROM " + table + " C WHERE C.STATE_FLAG = 0 AND NOT EXISTS ("
           "SELECT 1 FROM " + table + " P WHERE P.RPL_GUID_DB = C." + parent + "_DB AND P.RPL_GUID_ID = C." +
           parent + "_ID AND P.STATE_FLAG = 0) "
           "UNION ALL SELECT C.RPL_GUID_DB, C.RPL_GUID_ID, T.LVL + 1 FROM " + table + " C JOIN T ON C." + parent +
           "_DB = T.DB AND C." + parent + "_ID = T.ID WHERE C.STATE_FLAG = 0) "
           "SELECT " + columns + " FROM T JOIN " + table + " C ON C.RPL_GUID_DB = T.DB AND C.RPL_GUID_ID = T.ID "
           "ORDER BY T.LVL, C.NAME";
}

// One component list: name is the element written and also the key that WriteTypeLibSection looks
// up in TypeLibNot4x, so it has to match the spelling used there.
struct TSection {
    std::string name;
    std::string sql;
};

std::vector<TSection> Sections(bool withData) {
    const std::string keys = "RPL_GUID_DB, RPL_GUID_ID";
    std::vector<TSection> s = {
        {"THEMES", "SELECT NAME, " + keys + ", NOTE, ICON_SMALL FROM THEMES ORDER BY NAME"},
        {"ICONS", "SELECT " + keys + ", NAME, ICON_SMALL FROM ICONS ORDER BY NAME"},
        {"PROPERTIES",
         "SELECT NAME, " + keys + ", NOTE, KIND, SPECIAL_KIND FROM PROPERTIES WHERE STATE_FLAG = 0 ORDER BY NAME"},
        {"PROPERTY_THEMES", "SELECT " + keys + ", PROPERTIES_DB, PROPERTIES_ID, THEMES_DB, THEMES_ID FROM PROPERTY_THEMES"},
        {"RELATIONS", "SELECT NAME, " + keys + ", NOTE FROM RELATIONS WHERE STATE_FLAG = 0 ORDER BY NAME"},
        {"RELATION_PROPS", "SELECT " + keys + ", RELATIONS_DB, RELATIONS_ID, PROPERTIES_DB, PROPERTIES_ID FROM RELATION_PROPS"},
        {"RELATION_THEMES", "SELECT " + keys + ", RELATIONS_DB, RELATIONS_ID, THEMES_DB, THEMES_ID FROM RELATION_THEMES"},
        {"CLASSES", TreeSelect("CLASSES", "PARENT_CLASSES",
                               "C.RPL_GUID_DB, C.RPL_GUID_ID, C.PARENT_CLASSES_DB, C.PARENT_CLASSES_ID, C.ICONS_DB, "
                               "C.ICONS_ID, C.NAME, C.NOTE")},
        {"CLASS_PROPS", "SELECT " + keys + ", CLASSES_DB, CLASSES_ID, PROPERTIES_DB, PROPERTIES_ID FROM CLASS_PROPS"},
        {"CLASS_RELS", "SELECT " + keys + ", CLASSES_DB, CLASSES_ID, RELATIONS_DB, RELATIONS_ID FROM CLASS_RELS"},
        {"CLASS_THEMES", "SELECT " + keys + ", CLASSES_DB, CLASSES_ID, THEMES_DB, THEMES_ID FROM CLASS_THEMES"},
    };
    // The class name comes from a subselect and not a join, so an object whose class is not found
    // still gets its row, with a null CLASS_NAME.
    if (withData)
        s.push_back({"OBJECTS", TreeSelect("OBJECTS", "PARENT_OBJECTS",
                                           "C.RPL_GUID_DB, C.RPL_GUID_ID, C.PARENT_OBJECTS_DB, C.PARENT_OBJECTS_ID, "
                                           "C.CLASSES_DB, C.CLASSES_ID, C.ICONS_DB, C.ICONS_ID, C.NAME, "
                                           "(SELECT K.NAME FROM CLASSES K WHERE K.RPL_GUID_DB = C.CLASSES_DB AND "
                                           "K.RPL_GUID_ID = C.CLASSES_ID) AS CLASS_NAME, C.NOTE")});
    return s;
}

// Decides which columns WriteRow marks as Integer; a column of another numeric type goes out as
// text.
bool IsIntegerField(const TIBXSQLVAR& f) {
    const int t = f.GetDataType();
    return t == KX_DT_SMALLINT || t == KX_DT_INTEGER || t == KX_DT_WORD || t == KX_DT_LARGEINT;
}

// Integers as integers, blobs (notes and icons) as Base64, the rest as text.
void WriteRow(TDataSetWriter& w, TIBSQL& q) {
    w.BeginRow();
    for (int i = 0; i < q.FieldCount(); ++i) {
        TIBXSQLVAR& f = q.Fields(i);
        const std::string name = f.GetName();
        const bool isNull = f.GetIsNull();
        // Only text outside blobs is trimmed, as trailing blanks in a note or bytes in an icon
        // belong to the content.
        const std::string value = isNull ? std::string() : (f.IsBlob() ? f.GetAsString() : f.GetAsTrimString());
        TDataSetFieldType type = TDataSetFieldType::String;
        if (f.IsBlob()) type = TDataSetFieldType::Binary;
        else if (IsIntegerField(f)) type = TDataSetFieldType::Integer;
        // An empty blob gets the same last flag as a null one, while an empty string that is not
        // null keeps that flag false.
        w.WriteField({name, type, value, isNull || (f.IsBlob() && value.empty())});
    }
    w.EndRow();
}

void WriteTypeLibSection(TDataSetWriter& w, TIBSQL& q, const TSection& section, bool v4) {
    // A version 4 database has no place for some components: their
    // sections stay, empty, so that the client's wizard reads the same document.
    if (v4 && TypeLibNot4x().contains(section.name)) {
        w.BeginElement(section.name);
        w.EndElement();
        return;
    }
    // The sections share one query object, so whatever result it still holds is closed before its
    // statement is replaced.
    q.Close();
    q.SetSQL(section.sql);
    q.ExecQuery();
    // The element is opened whether or not there are rows, so a table without rows still gives an
    // empty section.
    w.BeginElement(section.name);
    for (; !q.Eof(); q.Next()) WriteRow(w, q);
    w.EndElement();
    q.Close();
}

// A version 4 database keeps no templates of a user: they are not offered.
void WriteTemplateHeaders(TDataSetWriter& w, TIBSQL& q, bool v4) {
    q.Close();
    // The loop reads these columns by position, 0 to 3, so a change to the list must be carried
    // into the indexes below.
    q.SetSQL(std::string("SELECT TEMPLATE, NAME, USER_NAME, ATTRIBUTES FROM TEMPLATES ") +
             (v4 ? "WHERE USER_NAME IS NULL " : "") + "ORDER BY NAME");
    q.ExecQuery();
    w.BeginElement("TEMPLATE_HEADERS");
    for (; !q.Eof(); q.Next()) {
        const TTemplateHeader header = ReadTemplateHeader(q.Fields(0).GetAsString());
        // A template text that yields no kind is left out of the list, and the loop goes on with
        // the next one.
        if (header.Kind == 0) continue;
        TTemplateStorageAttrs storage;
        // NAME goes out as the location. TCollector::Template later compares the location
        // attribute of a chosen template with NAME, so the two must stay the same value.
        storage.Location = q.Fields(1).GetAsTrimString();
        // A template with a null USER_NAME belongs to no user, and storage.User keeps its default
        // for it.
        if (!q.Fields(2).GetIsNull()) storage.User = q.Fields(2).GetAsTrimString();
        // A null and a 0 in ATTRIBUTES are treated alike: both leave Attr at its default, and only
        // another number is passed on as text.
        if (!q.Fields(3).GetIsNull() && q.Fields(3).GetAsInteger() != 0) storage.Attr = q.Fields(3).GetAsTrimString();
        WriteTemplateHeaderElement(w, header, storage);
    }
    w.EndElement();
    q.Close();
}

// The schemes the user stored (uploadTypeLibScheme) for this language, as
// they were written.
void WriteSchemes(TDataSetWriter& w, TPlatform& p, const std::string& langID) {
    // This query runs on the platform itself, not on library.Query() as the sections and templates
    // do: schemes belong to the acting user and are not part of the library.
    TPlatformSQL q(p, "SELECT DEFINITION FROM SELECTIONS WHERE NAME = '_tlscheme' AND USER_NAME = " + p.ActingUserSql());
    q.ExecQuery();
    w.BeginElement("SCHEMES");
    for (; !q.Eof(); q.Next()) {
        // Declared outside the try block because the nodes used below are read from it after
        // loading has succeeded.
        XmlDocument doc;
        try {
            doc = XmlDocument::LoadMemory(q.Fields(0).GetAsString(), "scheme");
        } catch (const std::exception&) {
            continue;  // a damaged stored scheme is not offered
        }
        const XmlNode root = doc.root();
        if (!root || root.name() != "SCHEME") continue;
        // A scheme without a langid is offered for every language. Otherwise the ids are compared
        // without regard to ASCII case, so "en" matches "EN".
        if (const std::string id = root.attr("langid"); !id.empty() && !SameTextAscii(id, langID)) continue;
        w.BeginElement("SCHEME", root.attributes());
        // One level is copied: each child element with its attributes, written as an empty
        // element. Text and deeper elements are not carried over.
        for (const XmlNode& member : root.children())
            if (member.isElement()) {
                w.BeginElement(member.name(), member.attributes());
                w.EndElement();
            }
        w.EndElement();
    }
    w.EndElement();
    q.Close();
}

}  // namespace

bool TPlatform::GetTypeLibCompInfo(std::ostream& out, const std::string& params, std::string& text) {
    text.clear();
    const std::string langID = TypeLibLangID(params, text);
    if (langID.empty()) return false;
    // Only the exact value "1" adds the OBJECTS section; a missing parameter or a word such as
    // "true" leaves it out.
    const bool withData = ParamValue(ParseParamsText(params), "data") == "1";
    return RunInOwnTransaction(*this, text, true, [&] {
        TTypeLibConnection library(*this, langID);
        // The document is built in memory and reaches out only after EndDocument, so an exception
        // in one of the queries leaves nothing half written in the stream.
        std::string document;
        TDataSetWriter w(document, {XmlIndent() ? TDataSetLayout::Indented : TDataSetLayout::Compact});
        w.BeginDocument();
        // Is4x() asks about the session's database, not the library: it decides what could be
        // imported there, and so which sections are filled.
        for (const TSection& section : Sections(withData)) WriteTypeLibSection(w, library.Query(), section, Is4x());
        WriteTemplateHeaders(w, library.Query(), Is4x());
        WriteSchemes(w, *this, langID);
        w.EndDocument();
        out << document;
        return true;
    });
}

}  // namespace kx
