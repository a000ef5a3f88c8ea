/*
 * Writes a posted object form back to the database. The constructor picks the changed entries of
 * MAPPING, CheckRights tests them, and Apply carries them out in document order and then runs the
 * form's own UPDATE_SQL statements. Changes to properties and relations are also noted in
 * changes_. Failures are raised as exceptions, possibly after some entries were written, and
 * nothing here commits or rolls back, so the whole post belongs in one transaction of the caller.
 * CheckRecordVersion and RecordVersion compare and report the object's LAST_UPDATE stamp.
 */
#include "server/platform/forms/form_post.h"

#include <algorithm>
#include <optional>

#include "common/text/base64.h"
#include "common/text/code_pages.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/text/time_utils.h"
#include "server/db/db_errors.h"
#include "server/platform/sql/bound_sql.h"
#include "server/platform/objects/object_rights.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/forms/object_form_rights.h"
#include "server/platform/objects/record_rights.h"

namespace kx {

namespace {

// The value of a form element: none for isNull="1"; binary values travel
// in Base64.
std::optional<std::string> ElementValue(const XmlNode& element) {
    // The null mark is tested first, so any text inside such an element is ignored. An absent
    // value and an empty one stay different: the first becomes NULL, the second an empty string.
    if (element.attr("isNull") == "1") return std::nullopt;
    const std::string text = element.text();
    if (element.attr("type") != "binary") return text;
    std::string bytes;
    if (!TryDecodeBase64(TrimWhiteSpace(text), bytes)) throw EDBError("Invalid binary value of " + element.name());
    return bytes;
}

bool IsBinaryElement(const XmlNode& element) { return element && element.attr("type") == "binary"; }

// A value into a parameter: a binary value of a text column is a text in
// the document's windows-1250; the attachment speaks UTF-8.
void SetPostedValue(TIBXSQLVAR& param, const std::string& value, bool binary) {
    // Binary values for a binary column pass through unchanged, and so do plain texts; only the
    // pair of a binary value and a text column is converted.
    param.SetAsString(binary && param.IsTextDeclared() ? Cp1250ToUtf8(value) : value);
}

// The trimmed text of a child element; empty without one.
std::string TrimmedChildText(const XmlNode& element, const char* name) {
    const XmlNode child = element.child(name);
    return child ? TrimWhiteSpace(child.text()) : std::string();
}

// A row's mark, as an attribute or a child element.
std::string RowMark(const XmlNode& row, const char* name) {
    // The attribute wins as soon as it exists, even when it is empty; the child element is read
    // only without it.
    if (auto value = row.findAttr(name)) return TrimWhiteSpace(*value);
    return TrimmedChildText(row, name);
}

// An id the form carries; "'x' is not a valid integer value" otherwise.
int64_t IdText(const std::string& text) { return StrictInt(TrimWhiteSpace(text)); }

// The columns of a value row and the form elements that may carry them.
struct TValueColumn {
    const char* column;
    // Tried in this order; the first one present in the row is used.
    std::vector<const char*> elements;
};
// These column names are joined into SQL text and double as parameter names, so they must stay
// fixed constants. In a row with both VALUE_DATA and DATA, the DATA column takes its value from
// VALUE_DATA.
const TValueColumn kValueColumns[] = {
    {"DATA", {"VALUE_DATA", "DATA", "VALUE"}},
    {"DATA_TO", {"VALUE_DATA_TO", "DATA_TO"}},
    {"EXTENSION", {"VALUE_EXTENSION", "EXTENSION"}},
    {"DATA_BINARY", {"VALUE_DATA_BINARY"}},
    {"REG_LIST_ID", {"REG_LIST_ID"}},
};

struct TColumnValue {
    const char* column;
    // No value here means that the column is set to NULL. A column the form did not send has no
    // entry in the list at all.
    std::optional<std::string> value;
    bool binary = false;
};

// Collects just the columns that the row carries, so an update leaves the others as they are. The
// result is used twice, for the SQL text and for the binding, which keeps the two in step.
std::vector<TColumnValue> PostedColumns(const XmlNode& row) {
    std::vector<TColumnValue> columns;
    for (const TValueColumn& c : kValueColumns)
        for (const char* name : c.elements)
            if (const XmlNode element = row.child(name)) {
                columns.push_back({c.column, ElementValue(element), IsBinaryElement(element)});
                break;
            }
    return columns;
}

// The statement must hold a parameter for each of the columns, named like the column. REG_LIST_ID
// is a number: an empty text becomes NULL there, while other text has to be a valid integer or the
// post fails.
void BindColumns(TIBSQL& q, const std::vector<TColumnValue>& columns) {
    for (const TColumnValue& c : columns) {
        TIBXSQLVAR& p = q.ParamByName(c.column);
        if (!c.value || (c.value->empty() && std::string_view(c.column) == "REG_LIST_ID")) p.SetNull();
        else if (std::string_view(c.column) == "REG_LIST_ID") p.SetAsInt64(IdText(*c.value));
        else SetPostedValue(p, *c.value, c.binary);
    }
}

// Zero counts as a failure. Firebird generators work outside transactions, so a number drawn for a
// post that is later rolled back is not given back and ids can have gaps.
int64_t NextId(TPlatform& p, const char* generator) {
    int64_t id = 0;
    if (!SelectIntBound(p, std::string("select gen_id(") + generator + ", 1) from RDB$DATABASE", {}, id) || id == 0)
        throw EDBError(std::string("No new id from ") + generator);
    return id;
}

}  // namespace

TFormPost::TFormPost(TPlatform& p, int64_t solID, int64_t objectID, XmlNode root)
    : p_(p), solID_(solID), objectID_(objectID), root_(root) {
    // A form without MAPPING has no entries, yet Apply still runs its UPDATE_SQL statements.
    const XmlNode mapping = root_.child("MAPPING");
    if (!mapping) return;
    for (const XmlNode& entry : mapping.children()) {
        // Entries that were not changed, are computed by SQL or carry a not-exists mark are never
        // written. Sources not named below are passed over without an error. A key_id that is no
        // integer raises, so constructing the object can already fail.
        if (entry.attr("modified") != "1" || entry.attr("kind") == "sql" || !entry.attr("not-exists").empty()) continue;
        const std::string source = entry.attr("source");
        if (source == "OBJECT.NAME")
            entries_.push_back({entry, TEntryKind::Name, 0});
        else if (source == "PROPERTY.VALUE" || source == "PROPERTY.DATA" || source == "PROPERTY.DATA_TO" ||
                 source == "PROPERTY.EXTENSION")
            entries_.push_back({entry, TEntryKind::Property, IdText(entry.attr("key_id"))});
        else if (source == "PROPERTY.REG_LIST")
            entries_.push_back({entry, TEntryKind::CodeList, IdText(entry.attr("key_id"))});
        else if (source == "RELATION.TARGET")
            entries_.push_back({entry, TEntryKind::Relation, IdText(entry.attr("key_id"))});
    }
}

// Has to run before Apply, which does not repeat the checks made here on the object and on its
// properties and relations. All entries are tested before the first write, so one forbidden entry
// refuses the whole post.
void TFormPost::CheckRights() {
    if (!ExistsBound(p_, "select 1 from OBJECTS where OBJECT_ID=:ID and STATE_FLAG=0", {{"ID", objectID_}}))
        throw EDBError("Object not found");
    CheckObjectWriteRight(p_, TRPL_KEY{solID_, objectID_});
    // What the filled form showed read only stays so, whatever came back
    // (also entries the post never writes, such as the parent's).
    if (const XmlNode mapping = root_.child("MAPPING"))
        for (const XmlNode& entry : mapping.children()) {
            if (!entry.isElement() || entry.attr("modified") != "1") continue;
            const std::string marked = entry.attr("right");
            // An entry with modified="1" and right="n-upd" is refused here whatever its source is.
            RequireAccess(marked != "n-upd" && marked != "n-sel");
        }
    // The marks above came back with the form, so the rights are asked from the database as well.
    // A name entry needs no test of its own, being covered by the object's write right.
    for (const TEntry& e : entries_) {
        if (e.Kind == TEntryKind::Property || e.Kind == TEntryKind::CodeList)
            RequireAccess(FormValueRight(p_, solID_, objectID_, "USER_SECURITY_PROPERTIES", "PROPERTY_ID", e.Key) ==
                          fvrReadWrite);
        else if (e.Kind == TEntryKind::Relation)
            RequireAccess(FormValueRight(p_, solID_, objectID_, "USER_SECURITY_RELATIONS", "RELATION_ID", e.Key) ==
                          fvrReadWrite);
    }
}

// Entries run in the order of the form. The UPDATE_SQL statements come last, so they see the
// values and links already written.
void TFormPost::Apply() {
    for (const TEntry& e : entries_) {
        if (e.Kind == TEntryKind::Name) {
            ApplyName(e);
        } else if (e.Kind == TEntryKind::Relation) {
            ApplyLink(e);
        } else if (e.Kind == TEntryKind::CodeList) {
            ApplyCodeList(e);
        } else {
            const std::vector<XmlNode> rows = e.Node.children("R");
            // An entry without R rows is its own single value row: its children are then read just
            // as those of an R would be.
            if (rows.empty()) ApplyValueRow(e, e.Node);
            for (const XmlNode& row : rows) ApplyValueRow(e, row);
        }
    }
    for (const XmlNode& statement : root_.children("UPDATE_SQL")) RunUpdateSql(statement);
}

void TFormPost::ApplyName(const TEntry& entry) {
    // NAME is preferred to VALUE_DATA. With neither the name stays as it was, while an element
    // marked as null sets it to NULL.
    XmlNode element = entry.Node.child("NAME");
    if (!element) element = entry.Node.child("VALUE_DATA");
    if (!element) return;
    const std::optional<std::string> name = ElementValue(element);
    TBoundSQL update(p_, "update OBJECTS set NAME=:NAME where OBJECT_ID=:OBJ", {{"OBJ", objectID_}});
    if (name) SetPostedValue(update.Statement().ParamByName("NAME"), *name, IsBinaryElement(element));
    else update.Statement().ParamByName("NAME").SetNull();
    update.Run();
    update.Statement().Close();
}

// Three cases are told apart by OPROP_ID and the deletion marks. Without an id the row is new and
// is inserted, unless it is also marked deleted, when nothing happens. With an id it is updated,
// or marked deleted by change_kind 3 or state_flag 1.
void TFormPost::ApplyValueRow(const TEntry& entry, XmlNode row) {
    const std::string oprop = TrimmedChildText(row, "OPROP_ID");
    const bool deleted = RowMark(row, "change_kind") == "3" || RowMark(row, "state_flag") == "1";
    if (oprop.empty()) {
        if (!deleted) InsertValue(entry, row);
        return;
    }
    const int64_t id = IdText(oprop);
    CheckValueUpdateRight(p_, false, id);
    // A deleted row's posted values are dropped, so the value in the recycle bin keeps its last
    // content. A row that is not deleted and carries no known column changes nothing.
    const std::vector<TColumnValue> columns = deleted ? std::vector<TColumnValue>{} : PostedColumns(row);
    if (!deleted && columns.empty()) return;
    std::string set = deleted ? "STATE_FLAG=1" : "";
    // For a row with VALUE_DATA and EXTENSION this gives "DATA=:DATA, EXTENSION=:EXTENSION". A
    // deletion leaves just "STATE_FLAG=1", with nothing more to bind.
    for (const TColumnValue& c : columns) set += std::string(set.empty() ? "" : ", ") + c.column + "=:" + c.column;
    TBoundSQL update(p_,
                     "update OBJECT_PROPS set " + set +
                         " where OPROP_ID=:ID and OBJECT_ID=:OBJ and PROPERTY_ID=:PROP and STATE_FLAG=0",
                     {{"ID", id}, {"OBJ", objectID_}, {"PROP", entry.Key}});
    BindColumns(update.Statement(), columns);
    const int64_t rows = update.Run().RowsAffected;
    update.Statement().Close();
    // The condition ties the id to this object, this property and a live row. An id of another
    // object, or one already deleted, therefore updates nothing and fails the post here instead of
    // being ignored.
    if (rows == 0) throw EDBError("Property value " + oprop + " of the object not found");
    TFormChange change{"PROPERTY", deleted ? "deleted" : "updated",
                       {{"object_id", std::to_string(objectID_)}, {"property_id", std::to_string(entry.Key)},
                        {"oprop_id", std::to_string(id)}}};
    changes_.push_back(std::move(change));
}

void TFormPost::InsertValue(const TEntry& entry, XmlNode row) {
    const std::vector<TColumnValue> columns = PostedColumns(row);
    // Tested before an id is drawn, so an empty row uses up no number.
    if (columns.empty()) return;
    const int64_t id = NextId(p_, "RPL_OBJECT_PROPS_ID");
    std::string names = "OPROP_ID, OBJECT_ID, PROPERTY_ID", values = ":ID, :OBJ, :PROP";
    // Both lists are built in one pass to keep their order equal. A row with VALUE_DATA alone
    // gives the columns OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA and the values :ID, :OBJ, :PROP,
    // :DATA.
    for (const TColumnValue& c : columns) {
        names += std::string(", ") + c.column;
        values += std::string(", :") + c.column;
    }
    TBoundSQL insert(p_, "insert into OBJECT_PROPS (" + names + ") values (" + values + ")",
                     {{"ID", id}, {"OBJ", objectID_}, {"PROP", entry.Key}});
    BindColumns(insert.Statement(), columns);
    insert.Run();
    insert.Statement().Close();
    TFormChange change{"PROPERTY", "inserted",
                       {{"object_id", std::to_string(objectID_)}, {"property_id", std::to_string(entry.Key)},
                        {"oprop_id", std::to_string(id)}}};
    for (const TColumnValue& c : columns)
        if (std::string_view(c.column) == "REG_LIST_ID" && c.value) change.Values.emplace_back("reg_list_id", *c.value);
    changes_.push_back(std::move(change));
}

// The code value a row of a code-list entry names: REG_LIST_ID, or the
// code value's own LIST_ID.
static int64_t CodeValueOf(const XmlNode& row) {
    std::string text = TrimmedChildText(row, "REG_LIST_ID");
    if (text.empty()) text = TrimmedChildText(row, "LIST_ID");
    // A row naming no code raises instead of being skipped: a skipped one would make its code look
    // deselected, and the held value would be deleted.
    if (text.empty()) throw EDBError("Code value of a row not given");
    return IdText(text);
}

// The R rows are the code values chosen now: the object's values of the
// property that name other codes go to the recycle bin, codes not held yet
// get a value row each, those held stay as they are.
void TFormPost::ApplyCodeList(const TEntry& entry) {
    // All codes are read before the first change, so a bad row fails while this entry has changed
    // nothing yet. Example: the object holds codes 5 and 7 and the form sends 7, 9 and 9. The
    // value row of 5 is marked deleted, that of 7 stays, and 9 is inserted once.
    std::vector<std::pair<int64_t, XmlNode>> chosen;
    for (const XmlNode& row : entry.Node.children("R")) chosen.emplace_back(CodeValueOf(row), row);
    std::vector<std::pair<int64_t, int64_t>> held;  // value row, code value
    {
        TBoundSQL q(p_, "select OPROP_ID, REG_LIST_ID from OBJECT_PROPS where OBJECT_ID=:OBJ and PROPERTY_ID=:PROP "
                        "and STATE_FLAG=0 order by OPROP_ID",
                    {{"OBJ", objectID_}, {"PROP", entry.Key}});
        // A value row without a code is held as code 0, so it is deleted unless the form names
        // code 0. The rows are copied out first because the updates below change the table being
        // read.
        for (TIBSQL& row = q.Run(); !row.Eof(); row.Next())
            held.emplace_back(row.Fields(0).GetAsInt64(), row.Fields(1).GetIsNull() ? 0 : row.Fields(1).GetAsInt64());
        q.Statement().Close();
    }
    const auto isChosen = [&](int64_t code) {
        for (const auto& c : chosen)
            if (c.first == code) return true;
        return false;
    };
    const auto isHeld = [&](int64_t code) {
        for (const auto& h : held)
            if (h.second == code) return true;
        return false;
    };
    for (const auto& [id, code] : held) {
        // The right to a value is asked just for rows that are about to go; those that stay are
        // not touched.
        if (isChosen(code)) continue;
        CheckValueUpdateRight(p_, false, id);
        ExecBound(p_, "update OBJECT_PROPS set STATE_FLAG=1 where OPROP_ID=:ID", {{"ID", id}});
        changes_.push_back({"PROPERTY", "deleted",
                            {{"object_id", std::to_string(objectID_)}, {"property_id", std::to_string(entry.Key)},
                             {"oprop_id", std::to_string(id)}, {"reg_list_id", std::to_string(code)}}});
    }
    // Codes inserted in this run are remembered because held is not extended; without the list a
    // code sent twice would get two rows.
    std::vector<int64_t> added;
    for (const auto& [code, row] : chosen) {
        if (isHeld(code) || std::find(added.begin(), added.end(), code) != added.end()) continue;
        added.push_back(code);
        const int64_t id = NextId(p_, "RPL_OBJECT_PROPS_ID");
        // DATA is filled from VALUE_DATA alone, without the other element names that an ordinary
        // value row accepts. It is NULL when the element is absent or marked as null.
        const std::optional<std::string> data =
            row.child("VALUE_DATA") ? ElementValue(row.child("VALUE_DATA")) : std::nullopt;
        TBoundSQL insert(p_, "insert into OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, REG_LIST_ID, DATA) values "
                             "(:ID, :OBJ, :PROP, :CODE, :DATA)",
                         {{"ID", id}, {"OBJ", objectID_}, {"PROP", entry.Key}, {"CODE", code}});
        if (data) SetPostedValue(insert.Statement().ParamByName("DATA"), *data, IsBinaryElement(row.child("VALUE_DATA")));
        else insert.Statement().ParamByName("DATA").SetNull();
        insert.Run();
        insert.Statement().Close();
        changes_.push_back({"PROPERTY", "inserted",
                            {{"object_id", std::to_string(objectID_)}, {"property_id", std::to_string(entry.Key)},
                             {"oprop_id", std::to_string(id)}, {"reg_list_id", std::to_string(code)}}});
    }
}

// OREL_ID and TARGET_ID together choose the action. With a target but no link id a link is
// inserted; with both, the link is pointed at the new target; with a link id but no target it is
// marked deleted. With neither nothing happens. A TARGET_ID of 0 counts as no target.
void TFormPost::ApplyLink(const TEntry& entry) {
    const std::string orel = TrimmedChildText(entry.Node, "OREL_ID");
    const std::string targetText = TrimmedChildText(entry.Node, "TARGET_ID");
    const int64_t target = targetText.empty() ? 0 : IdText(targetText);
    // The target must be a live object. This is tested before any write, for new links and changed
    // ones alike.
    if (target != 0 &&
        !ExistsBound(p_, "select 1 from OBJECTS where OBJECT_ID=:ID and STATE_FLAG=0", {{"ID", target}}))
        throw EDBError("Target object " + targetText + " not found");
    TFormChange change{"RELATION", "", {{"object_id_from", std::to_string(objectID_)}, {"relation_id", std::to_string(entry.Key)}}};
    int64_t id = 0;
    if (orel.empty()) {
        if (target == 0) return;
        id = NextId(p_, "RPL_OBJECT_RELS_ID");
        ExecBound(p_,
                  "insert into OBJECT_RELS (OREL_ID, OBJECT_ID_FROM, OBJECT_ID_TO, RELATION_ID) values (:ID, :OBJ, "
                  ":TARGET, :REL)",
                  {{"ID", id}, {"OBJ", objectID_}, {"TARGET", target}, {"REL", entry.Key}});
        change.State = "inserted";
    } else {
        id = IdText(orel);
        // As with property values, the link has to start at this object, belong to this relation
        // and still be live; otherwise no row matches and the post fails below.
        const std::string where = " where OREL_ID=:ID and OBJECT_ID_FROM=:OBJ and RELATION_ID=:REL and STATE_FLAG=0";
        const int64_t rows =
            target == 0 ? ExecBound(p_, "update OBJECT_RELS set STATE_FLAG=1" + where,
                                    {{"ID", id}, {"OBJ", objectID_}, {"REL", entry.Key}})
                        : ExecBound(p_, "update OBJECT_RELS set OBJECT_ID_TO=:TARGET" + where,
                                    {{"ID", id}, {"OBJ", objectID_}, {"REL", entry.Key}, {"TARGET", target}});
        if (rows == 0) throw EDBError("Relation link " + orel + " of the object not found");
        change.State = target == 0 ? "deleted" : "updated";
    }
    change.Values.emplace_back("orel_id", std::to_string(id));
    // A deleted link is reported without a target.
    if (target != 0) change.Values.emplace_back("object_id_to", std::to_string(target));
    changes_.push_back(std::move(change));
}

// MAPPING is searched before EXTRADATA, so a name present in both is taken from MAPPING. The empty
// node returned otherwise tests as false.
XmlNode TFormPost::FormElement(const std::string& name) const {
    for (const char* part : {"MAPPING", "EXTRADATA"})
        if (const XmlNode section = root_.child(part))
            if (const XmlNode element = section.child(name)) return element;
    return {};
}

bool TFormPost::ControlModified(const std::string& name) const {
    const XmlNode element = FormElement(name);
    return element && element.attr("modified") == "1";
}

// on: the name of a control; the statement runs only when that control was
// changed. Without on it always runs.
void TFormPost::RunUpdateSql(XmlNode statement) {
    const std::string on = TrimWhiteSpace(statement.attr("on"));
    // The name is put in upper case before the search, so on="price" asks for an element PRICE. A
    // control that the form does not contain counts as unchanged, and the statement is skipped.
    if (!on.empty() && !ControlModified(AsciiUpperCase(on))) return;
    const std::string sql = TrimWhiteSpace(statement.text());
    if (sql.empty()) return;
    TPlatformSQL q(p_, sql);
    // Parameters are filled by name. OBJECT_ID and SOL_ID are taken from this post, even if the
    // form has an element so named; the rest come from the form.
    for (int i = 0; i < q.Params().GetCount(); ++i) {
        TIBXSQLVAR& param = q.Params()[i];
        const std::string name = AsciiUpperCase(param.GetName());
        if (name == "OBJECT_ID") {
            param.SetAsInt64(objectID_);
            continue;
        }
        if (name == "SOL_ID") {
            param.SetAsInt64(solID_);
            continue;
        }
        XmlNode element = FormElement(name);
        // An sql entry holds its value in its first child.
        if (element && element.child()) element = element.child();
        // A parameter with no matching element is set to NULL rather than raising.
        const std::optional<std::string> value = element ? ElementValue(element) : std::nullopt;
        if (value) SetPostedValue(param, *value, IsBinaryElement(element));
        else param.SetNull();
    }
    q.ExecQuery();
    q.Close();
}

// Refuses the post when the object was changed after the form was filled. A missing REC_VERSION,
// or one that belongs to another object, skips the check. The lock lasts until the transaction
// ends, so the check has to run in the same transaction as the writes.
void TFormPost::CheckRecordVersion() {
    const XmlNode version = root_.child("REC_VERSION");
    if (!version || TrimWhiteSpace(version.attr("oid")) != std::to_string(objectID_)) return;
    const std::string posted = TrimWhiteSpace(version.attr("lump"));
    const double postedStamp = DotStrToFloat(posted);
    if (postedStamp == 0) return;  // the form never learnt the version
    // The lock keeps a second post from passing the same check before this one commits.
    TBoundSQL q(p_, "select LAST_UPDATE from OBJECTS where OBJECT_ID=:ID with lock", {{"ID", objectID_}});
    TIBSQL& row = q.Run();
    // A missing row or an empty LAST_UPDATE counts as 0. As the posted stamp is not 0 at this
    // point, both end as a stale record.
    const double stored = row.Eof() || row.Fields(0).GetIsNull() ? 0 : row.Fields(0).GetAsDateTime();
    row.Close();
    // The stamps are compared as texts made by the same function, because the posted one has
    // already been through text and may differ from the stored number in its last bits.
    if (FloatToDotStr(stored) != FloatToDotStr(postedStamp)) throw EDBError(kStaleRecord);
}

// Returns the object's id with its current stamp, or with 0 when the row or the stamp is missing;
// CheckRecordVersion takes a posted 0 as a version never learnt. Read before the writes, it would
// give the old stamp.
std::pair<int64_t, double> TFormPost::RecordVersion() {
    TBoundSQL q(p_, "select LAST_UPDATE from OBJECTS where OBJECT_ID=:ID", {{"ID", objectID_}});
    TIBSQL& row = q.Run();
    const double stamp = row.Eof() || row.Fields(0).GetIsNull() ? 0 : row.Fields(0).GetAsDateTime();
    row.Close();
    return {objectID_, stamp};
}

}  // namespace kx
