// The filled object form: the stored user form template with each MAPPING
// entry given the object's data as child elements (OBJECT.NAME, property
// values with their definition and offered values, document keys, relation
// targets; the same of the object's parent for PARENT and PARENT_PROPERTY
// sources, which the post never writes and so are marked read only) and
// the flags the form
// runtime reads: not-exists (the class has no such property or relation),
// def-null (no value yet), right (n-sel: not readable, n-upd: read only).
// The form's SELECT_SQL statements run first; sql-kind entries show them.
// Only 4.x databases hold the data the forms map.
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/templates/forms/form_template.h"
#include "common/protocol/line_protocol.h"
#include "common/text/param_list.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/platform_plugins.h"
#include "server/platform/forms/object_form_lists.h"
#include "server/platform/forms/object_form_rights.h"
#include "server/platform/forms/object_form_sql.h"

namespace kx {

namespace {

constexpr const char* kObjectNotFound = "Object not found.";

void AddChild(XmlNode element, const char* name, const std::string& value) { element.appendChild(name, value); }

// The object whose data an entry shows: the form's object or its parent.
struct TFormSubject {
    int64_t objectID = 0, parentID = 0;
    std::string name, className;
    int64_t classSol = 0, classID = 0;
};

// Reads the object's row and its parent in the solution's tree; false
// when it does not exist.
bool ReadSubject(TPlatform& p, int64_t objectID, const std::string& solID, TFormSubject& subject) {
    TPlatformSQL q(p, "select o.NAME, o.CSOL_ID, o.CLASS_ID, c.NAME as CLASS_NAME, (select first 1 t.PARENT_ID from "
                      "OBJECT_TREE t where t.SOL_ID = :SOL and t.OBJECT_ID = o.OBJECT_ID) as PARENT_ID from OBJECTS o "
                      "left join CLASSES c on c.SOL_ID = o.CSOL_ID and c.CLASS_ID = o.CLASS_ID where o.OBJECT_ID = " +
                          SqlInt(objectID));
    q.ParamByName("SOL").SetAsInt64(TryStrToInt32(solID).value_or(0));
    q.ExecQuery();
    const bool found = !q.Eof();
    if (found)
        subject = {objectID, q.Fields(4).GetIsNull() ? 0 : q.Fields(4).GetAsInt64(), FieldText(q, 0), FieldText(q, 3),
                   q.Fields(1).GetAsInt64(), q.Fields(2).GetAsInt64()};
    q.Close();
    return found;
}

class TFormFiller {
public:
    TFormFiller(TPlatform& p, const TUserFormTemplate& form, int64_t objectID, std::string solID)
        : p_(p), form_(form), objectID_(objectID), solID_(std::move(solID)) {}

    bool ReadObject() {
        if (!ReadSubject(p_, objectID_, solID_, object_)) return false;
        hasParent_ = object_.parentID != 0 && ReadSubject(p_, object_.parentID, solID_, parent_);
        return true;
    }

    void Fill(XmlNode entry) {
        const std::string source = entry.attr("source");
        const auto dot = source.find('.');
        if (dot == std::string::npos) return;
        const std::string object = source.substr(0, dot), field = source.substr(dot + 1);
        const int64_t key = TryStrToInt32(entry.attr("key_id")).value_or(0);
        const int index = TryStrToInt32(entry.attr("index")).value_or(0);
        if (object == "OBJECT") FillObject(entry, object_, field);
        else if (object == "PARENT") FillParent(entry, field);
        else if (object == "PROPERTY" && IsValueField(field))
            FillProperty(entry, object_, key, index);
        else if (object == "PARENT_PROPERTY" && IsValueField(field))
            FillParentProperty(entry, key, index);
        else if (object == "PROPERTY" && (field == "LIST_VALUES" || field == "REG_LIST")) {
            if (FillProperty(entry, object_, key, index)) FillOfferedValues(p_, form_, entry, key);
        } else if (object == "PROPERTY" && field == "DATA_BINARY") {
            if (FillProperty(entry, object_, key, index)) FillDocumentKey(entry);
        } else if (object == "RELATION" && field == "TARGET")
            FillRelation(entry, key, index);
    }

private:
    static bool IsValueField(const std::string& field) {
        return field == "VALUE" || field == "DATA" || field == "DATA_TO" || field == "EXTENSION";
    }

    // The subject's class or a class above it.
    static std::string ClassOrParent(const TFormSubject& s, const char* solColumn, const char* idColumn) {
        return std::string("((") + solColumn + " = " + SqlInt(s.classSol) + " and " + idColumn + " = " +
               SqlInt(s.classID) + ") or exists (select 1 from CLASS_PARENTS(" + SqlInt(s.classSol) + ", " +
               SqlInt(s.classID) + ") P where P.SOL_ID = " + solColumn + " and P.CLASS_ID = " + idColumn + "))";
    }

    static void FillObject(XmlNode entry, const TFormSubject& s, const std::string& field) {
        if (field == "NAME") AddChild(entry, "VALUE_DATA", s.name);
        else if (field == "CLASS") AddChild(entry, "VALUE_DATA", s.className);
        else if (field == "GUID") AddChild(entry, "OBJECT_ID", std::to_string(s.objectID));
    }

    // The parent's own data: read only; none at the top of the tree or when
    // the user may not read the parent.
    void FillParent(XmlNode entry, const std::string& field) {
        if (!hasParent_) {
            entry.setAttr("def-null", "1");
            return;
        }
        if (!MarkRight(entry, ParentRight(FormObjectRight(p_, Solution(), parent_.objectID)))) return;
        FillObject(entry, parent_, field);
    }

    void FillParentProperty(XmlNode entry, int64_t propertyID, int index) {
        if (!hasParent_) {
            entry.setAttr("def-null", "1");
            return;
        }
        FillProperty(entry, parent_, propertyID, index);
    }

    int64_t Solution() const { return TryStrToInt32(solID_).value_or(0); }

    // What the user may do with the parent's data in this form: read it at most.
    static int ParentRight(int right) { return right == fvrNone ? fvrNone : fvrReadOnly; }

    int Right(const TFormSubject& s, const char* table, const char* column, int64_t id) {
        const int right = FormValueRight(p_, Solution(), s.objectID, table, column, id);
        return s.objectID == objectID_ ? right : ParentRight(right);
    }

    // Returns false (and marks the entry) when the user may not read it.
    bool MarkRight(XmlNode entry, int right) {
        if (right == 0) entry.setAttr("right", "n-sel");
        else if (right == 1) entry.setAttr("right", "n-upd");
        return right != 0;
    }

    // Returns whether the class has the property and the user may read it.
    bool FillProperty(XmlNode entry, const TFormSubject& subject, int64_t propertyID, int index) {
        const bool v402 = p_.IsDBVersionAtLeast(4, 0, 0, 2);
        TPlatformSQL def(p_, std::string("select first 1 p.KIND, p.SPECIAL_KIND, p.FIXED_VALUES") +
                                 (v402 ? ", cp.FLAG_EMPTY, cp.FLAG_ARRAY, cp.EXPR_DATA, cp.MSG_DATA, cp.EXPR_DATA_TO, "
                                         "cp.MSG_DATA_TO, cp.EXPR_EXTENSION, cp.MSG_EXTENSION"
                                       : "") +
                                 " from CLASS_PROPS cp join PROPERTIES p on p.PROPERTY_ID = cp.PROPERTY_ID where "
                                 "cp.PROPERTY_ID = " + SqlInt(propertyID) + " and " +
                                 ClassOrParent(subject, "cp.CSOL_ID", "cp.CLASS_ID"));
        def.ExecQuery();
        if (def.Eof()) {
            def.Close();
            entry.setAttr("not-exists", "1");
            return false;
        }
        static const char* const kDefinition[] = {"VALUE_KIND",   "VALUE_SPECIAL_KIND", "DEF_FIXED_VALUES",
                                                  "FLAG_EMPTY",   "FLAG_ARRAY",         "EXPR_DATA",
                                                  "MSG_DATA",     "EXPR_DATA_TO",       "MSG_DATA_TO",
                                                  "EXPR_EXTENSION", "MSG_EXTENSION"};
        const int columns = v402 ? 11 : 3;
        for (int i = 0; i < columns; ++i) AddChild(entry, kDefinition[i], FieldText(def, i));
        def.Close();
        if (!MarkRight(entry, Right(subject, "USER_SECURITY_PROPERTIES", "PROPERTY_ID", propertyID))) return false;
        const bool v404 = p_.IsDBVersionAtLeast(4, 0, 0, 4);
        TPlatformSQL values(p_, std::string("select OPROP_ID, DATA, DATA_TO, EXTENSION") +
                                    (v404 ? ", REG_LIST_ID" : "") + " from OBJECT_PROPS where OBJECT_ID = " +
                                    SqlInt(subject.objectID) + " and PROPERTY_ID = " + SqlInt(propertyID) +
                                    " and STATE_FLAG = 0 order by OPROP_ID");
        const bool isArray = TryStrToInt32(entry.attr("is_array")).value_or(0) != 0;
        int row = 0;
        bool written = false;
        for (values.ExecQuery(); !values.Eof(); values.Next()) {
            ++row;
            if (isArray) {
                WriteValue(entry.appendChild("R"), values);
                written = true;
            } else if (row == (index < 1 ? 1 : index)) {
                WriteValue(entry, values);
                written = true;
                break;
            }
        }
        values.Close();
        if (!written) entry.setAttr("def-null", "1");
        return true;
    }

    // A document control finds the value's data by the two elements after
    // DATA_BINARY (which holds the document's extension): the key's database
    // part (the solution) and its id (the value row).
    void FillDocumentKey(XmlNode entry) const {
        const XmlNode value = entry.child("OPROP_ID");
        if (!value) return;
        AddChild(entry, "DATA_BINARY", entry.child("VALUE_EXTENSION").text());
        AddChild(entry, "SOL_ID", solID_);
        AddChild(entry, "VALUE_ID", value.text());
    }

    static void WriteValue(XmlNode element, TIBSQL& q) {
        AddChild(element, "OPROP_ID", FieldText(q, 0));
        AddChild(element, "VALUE_DATA", FieldText(q, 1));
        AddChild(element, "VALUE_DATA_TO", FieldText(q, 2));
        AddChild(element, "VALUE_EXTENSION", FieldText(q, 3));
        if (q.FieldCount() > 4) AddChild(element, "REG_LIST_ID", FieldText(q, 4));
    }

    void FillRelation(XmlNode entry, int64_t relationID, int index) {
        TPlatformSQL def(p_, "select first 1 1 from CLASS_RELS cr where cr.RELATION_ID = " + SqlInt(relationID) +
                                 " and " + ClassOrParent(object_, "cr.CSOL_ID", "cr.CLASS_ID"));
        def.ExecQuery();
        const bool exists = !def.Eof();
        def.Close();
        if (!exists) {
            entry.setAttr("not-exists", "1");
            return;
        }
        if (!MarkRight(entry, Right(object_, "USER_SECURITY_RELATIONS", "RELATION_ID", relationID))) return;
        TPlatformSQL q(p_, "select r.OREL_ID, t.OBJECT_ID, t.NAME, t.ICON_ID from OBJECT_RELS r join OBJECTS t on "
                           "t.OBJECT_ID = r.OBJECT_ID_TO where r.OBJECT_ID_FROM = " + SqlInt(objectID_) +
                               " and r.RELATION_ID = " + SqlInt(relationID) + " and r.STATE_FLAG = 0 order by r.OREL_ID");
        int row = 0;
        bool written = false;
        for (q.ExecQuery(); !q.Eof() && !written; q.Next()) {
            if (++row != (index < 1 ? 1 : index)) continue;
            AddChild(entry, "OREL_ID", FieldText(q, 0));
            AddChild(entry, "TARGET_ID", FieldText(q, 1));
            AddChild(entry, "TARGET_NAME", FieldText(q, 2));
            AddChild(entry, "TARGET_ICON_ID", FieldText(q, 3));
            written = true;
        }
        q.Close();
        if (!written) entry.setAttr("def-null", "1");
    }

    TPlatform& p_;
    const TUserFormTemplate& form_;
    int64_t objectID_;
    std::string solID_;
    TFormSubject object_, parent_;
    bool hasParent_ = false;
};

// The names of the request's pairs (pv_..., rl_... among them).
std::vector<std::string> PairNames(const StringList& params) {
    std::vector<std::string> names;
    for (const std::string& item : params) names.push_back(item.substr(0, item.find('=')));
    return names;
}

}  // namespace

bool TPlatform::GetObjectForm(std::ostream& out, const std::string& params, std::string& errorText) {
    if (!Is4x()) {
        errorText = "Unsupported database version";
        return false;
    }
    // Whoever names the form's location, the object is one the user may read.
    if (!MayReadFormObject(*this, params)) {
        errorText = kObjectNotFound;
        return false;
    }
    const StringList list = ParseParamsText(params);
    std::ostringstream stored;
    std::string lastUpdate;
    if (!GetTemplate(params, stored, errorText, lastUpdate)) return false;
    TUserFormTemplate form;
    form.LoadFromStream(stored.str());
    if (!form.HasRoot() || form.Root().name() != "FORM") {
        errorText = "Invalid form template.";
        return false;
    }
    const std::string plugin = form.Root().attr("data_cmd");
    if (!plugin.empty()) {
        // The plug-in that declared the command gives the form's data as an XML document.
        if (!Plugins || !Plugins->HasCommand(plugin)) {
            errorText = "Form data from the server plug-in command \"" + plugin + "\" is not available.";
            return false;
        }
        std::string document;
        if (!Plugins->RunCommand(plugin, params, document, errorText)) return false;
        try {
            XmlDocument::LoadMemory(document, plugin);
        } catch (const std::exception& e) {
            errorText = "The server plug-in command \"" + plugin + "\" gave no XML document: " + e.what();
            return false;
        }
        out << document;
        return true;
    }
    // What the client's form cache keys the form by.
    XmlNode root = form.Root();
    root.setAttr("last_update", lastUpdate);
    root.setAttr("location", ParamValue(list, "location"));
    root.setAttr("user", ParamValue(list, "user"));
    root.setAttr("sol", ParamValue(list, "SOL_ID"));
    if (!root.hasAttr("langid")) root.setAttr("langid", ParamValue(list, "langid"));
    const int packetVersion = TryStrToInt32(ParamValue(list, "packet_ver")).value_or(0);
    form.SetPacketVersion(packetVersion);
    if (packetVersion > 1) form.SplitCachedValueNames(PairNames(list));
    const std::string clientUpdate = ParamValue(list, "last_update");
    if (!clientUpdate.empty() && clientUpdate == lastUpdate)
        form.ReduceForCache(TryStrToInt32(ParamValue(list, "cached_ifm")).value_or(0));
    const auto objectID = TryStrToInt32(ParamValue(list, "OBJECT_ID"));
    if (!objectID) {
        errorText = "Invalid parameter list";
        return false;
    }
    const bool ok = RunInOwnTransaction(*this, errorText, true, [&] {
        TFormFiller filler(*this, form, *objectID, ParamValue(list, "SOL_ID"));
        if (!filler.ReadObject()) {
            errorText = kObjectNotFound;
            return false;
        }
        RunFormSelects(*this, form.Root(), *objectID);
        const XmlNode mapping = form.Root().child("MAPPING");
        if (mapping)
            for (XmlNode entry : mapping.children()) {
                if (!entry.isElement()) continue;
                if (entry.attr("kind") == "sql") FillFormSqlEntry(form.Root(), entry);
                else filler.Fill(entry);
            }
        return true;
    });
    if (ok) out << form.SaveToStream();
    return ok;
}

}  // namespace kx
