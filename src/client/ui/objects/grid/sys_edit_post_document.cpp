/*
 * Writes the collected grid rows as one nested update document. Small predicates sort each value
 * and link by its state and its hidden flag into at most one of the updated, deleted or inserted
 * parts, and Part writes a part only when something falls into it. SysEditHasChanges asks the same
 * predicates, so a change to them affects both the decision to post and what is posted. The input
 * is only read, and its Object, Value and Link pointers must be set and stay alive during the
 * call.
 */
#include "client/ui/objects/grid/sys_edit_post_document.h"

#include <functional>
#include <string_view>

#include "client/core/records/record_readers.h"
#include "client/core/schema/save_document_text.h"

namespace kx {

namespace sys_edit_post {

using Writer = TDataSetWriter;
using Value = TSysEditPostValue;
using Link = TSysEditPostLink;

// These must keep the numbers of TSysEditRowState, since the rows hand over their state as a plain
// uint8_t.
constexpr uint8_t kUnchanged = 0, kModified = 1, kInserted = 2;

void Int(Writer& w, std::string_view name, int64_t value) { w.WriteIntegerField(name, value); }
void IntOrNull(Writer& w, std::string_view name, int64_t value, bool isNull) {
    // A null is written as a field of its own with the null flag, not left out, so the row has the
    // column in both cases.
    if (isNull)
        w.WriteField({name, TDataSetFieldType::Integer, {}, true});
    else
        Int(w, name, value);
}
void Str(Writer& w, std::string_view name, std::string_view text) { w.WriteStringField(name, text); }

// Hidden outranks the state. A modified row that is hidden counts only as deleted, and a row that
// was inserted and then hidden counts as nothing, since there is no stored value to delete. A
// visible unchanged row falls into no part either.
bool IsUpdated(const Value& v) { return !v.Hidden && v.State == kModified; }
bool IsDeleted(const Value& v) { return v.Hidden && v.State != kInserted; }
bool IsInserted(const Value& v) { return !v.Hidden && v.State == kInserted; }

bool LinkIsUpdated(const Link& l) {
    if (l.Hidden || l.State == kInserted) return false;
    if (l.State == kModified) return true;
    // A link that is itself unchanged still needs a row when one of its values changed, because
    // the value parts are nested in the link's row.
    for (const Value& v : l.Values)
        if (IsUpdated(v) || IsDeleted(v) || IsInserted(v)) return true;
    return false;
}
bool LinkIsDeleted(const Link& l) { return l.Hidden && l.State != kInserted; }
bool LinkIsInserted(const Link& l) { return !l.Hidden && l.State == kInserted; }

// A part element with one row per item that passes; written only when one does.
template <class T, class Pick, class Row>
void Part(Writer& w, std::string_view name, const std::vector<T>& items, Pick pick, Row row) {
    // The element is opened at the first item that passes. Of three items where only the second
    // does, the first writes nothing, the second opens the element and writes its row, and the
    // element is closed after the loop; if none passes, nothing is written at all.
    bool open = false;
    for (const T& item : items) {
        if (!pick(item)) continue;
        if (!open) w.BeginElement(name);
        open = true;
        w.BeginRow();
        row(item);
        w.EndRow();
    }
    if (open) w.EndElement(name);
}

void DataColumns(Writer& w, const TObjPropData& p) {
    Str(w, "DATA", p.Data);
    Str(w, "DATA_TO", p.DataTo);
    Str(w, "EXTENSION", p.Extension);
}

// The list value's binary data goes as it is, unencoded.
void ListColumns(Writer& w, const TObjPropData& p) {
    IntOrNull(w, "REG_LIST_ID", p.RegListId, p.RegListId == 0);
    // The binary column appears only for special kind 3, and is null when there are no bytes.
    if (p.SpecialKind == 3)
        w.WriteField({"DATA_BINARY", TDataSetFieldType::Binary, p.DataBinary, p.DataBinary.empty()}, true, false);
}

void ObjectValueParts(Writer& w, const TSysEditPostInput& in) {
    Part(w, "PROPS_UPDATED", in.Values, IsUpdated, [&](const Value& v) {
        Int(w, "SOL_ID", in.SolId);
        Int(w, "OPROP_ID", v.Value->Key.ID);
        DataColumns(w, *v.Value);
        ListColumns(w, *v.Value);
    });
    Part(w, "PROPS_DELETED", in.Values, IsDeleted, [&](const Value& v) {
        Int(w, "SOL_ID", v.Value->Key.DbID);
        Int(w, "OPROP_ID", v.Value->Key.ID);
    });
    // A new value has no OPROP_ID yet, so it is placed by its object and its property.
    Part(w, "PROPS_INSERTED", in.Values, IsInserted, [&](const Value& v) {
        Int(w, "SOL_ID", in.SolId);
        Int(w, "OBJECT_ID", in.Object->Key.ID);
        Int(w, "dummy", 0);
        Int(w, "PROPERTY_ID", v.Value->PropertyKey.ID);
        DataColumns(w, *v.Value);
        ListColumns(w, *v.Value);
    });
}

// For links that already exist: a new value names its link by OREL_ID. Unlike the object's values,
// these carry no list columns.
void LinkValueParts(Writer& w, const TSysEditPostInput& in, const Link& l) {
    Part(w, "PROPS_UPDATED", l.Values, IsUpdated, [&](const Value& v) {
        Int(w, "SOL_ID", v.Value->Key.DbID);
        Int(w, "ORPROP_ID", v.Value->Key.ID);
        DataColumns(w, *v.Value);
    });
    Part(w, "PROPS_DELETED", l.Values, IsDeleted, [&](const Value& v) {
        Int(w, "SOL_ID", in.SolId);
        Int(w, "ORPROP_ID", v.Value->Key.ID);
    });
    Part(w, "PROPS_INSERTED", l.Values, IsInserted, [&](const Value& v) {
        Int(w, "SOL_ID", in.SolId);
        Int(w, "OREL_ID", l.Link->Key.ID);
        Int(w, "dummy", v.Value->PropertyKey.DbID);
        Int(w, "PROPERTY_ID", v.Value->PropertyKey.ID);
        DataColumns(w, *v.Value);
    });
}

void RelationParts(Writer& w, const TSysEditPostInput& in) {
    Part(w, "RELS_UPDATED", in.Links, LinkIsUpdated, [&](const Link& l) {
        const TObjRelData& r = *l.Link;
        Int(w, "SOL_ID", in.SolId);
        Int(w, "OREL_ID", r.Key.ID);
        // The link's own columns are sent only when the link itself was modified. An unchanged
        // link with one modified value gets SOL_ID and OREL_ID, followed by PROPS_UPDATED.
        if (l.State == kModified) {
            const bool noTarget = r.ToKey.IsEmpty();
            Int(w, "BIDIRECTIONAL", r.Bidirectional);
            Int(w, "dummy", 0);
            Int(w, "OBJECT_ID_FROM", r.FromKey.ID);
            // Both halves of the target go null together when the link has no other end.
            IntOrNull(w, "dummy2", 0, noTarget);
            IntOrNull(w, "OBJECT_ID_TO", r.ToKey.ID, noTarget);
        }
        LinkValueParts(w, in, l);
    });
    Part(w, "RELS_DELETED", in.Links, LinkIsDeleted, [&](const Link& l) {
        Int(w, "SOL_ID", in.SolId);
        Int(w, "OREL_ID", l.Link->Key.ID);
    });
    Part(w, "RELS_INSERTED", in.Links, LinkIsInserted, [&](const Link& l) {
        const TObjRelData& r = *l.Link;
        const bool noTarget = r.ToKey.IsEmpty();
        Int(w, "SOL_ID", in.SolId);
        Int(w, "OBJECT_ID_FROM", r.FromKey.ID);
        IntOrNull(w, "dummy", r.ToKey.DbID, noTarget);
        IntOrNull(w, "OBJECT_ID_TO", r.ToKey.ID, noTarget);
        Int(w, "dummy2", r.RelationKey.DbID);
        Int(w, "RELATION_ID", r.RelationKey.ID);
        Int(w, "BIDIRECTIONAL", r.Bidirectional);
        // The new link has no OREL_ID to refer to, so its values are tied to it just by standing
        // inside its row. Only inserted values are taken here.
        Part(w, "PROPS_INSERTED", l.Values, IsInserted, [&](const Value& v) {
            Int(w, "SOL_ID", in.SolId);
            Int(w, "PROPERTY_ID", v.Value->PropertyKey.ID);
            DataColumns(w, *v.Value);
        });
    });
}

void ObjectColumns(Writer& w, const TSysEditPostInput& in) {
    const TObjectData& o = *in.Object;
    // Only modified columns are written, in the order of the codes; a column that is absent was
    // not changed. The key follows in any case, as it tells which object the row is about.
    for (uint8_t code : in.ModifiedCodes) {
        if (code == 2) {
            Str(w, "NAME", in.V4 ? o.OName : o.Name);
        } else if (code == 1) {
            IntOrNull(w, "ICON_ID", o.IconKey.ID, o.IconKey.ID == 0);
        } else if (code == 3) {
            WriteNoteField(w, "NOTE", o.Note);
        }
    }
    Int(w, "SOL_ID", o.Key.DbID);
    Int(w, "OBJECT_ID", o.Key.ID);
}

}  // namespace sys_edit_post

// A grid whose only edit is a row inserted and then removed gives false here, so no empty update
// is sent.
bool SysEditHasChanges(const TSysEditPostInput& in) {
    using namespace sys_edit_post;
    if (!in.ModifiedCodes.empty()) return true;
    for (const Value& v : in.Values)
        if (IsUpdated(v) || IsDeleted(v) || IsInserted(v)) return true;
    for (const Link& l : in.Links)
        if (LinkIsUpdated(l) || LinkIsDeleted(l) || LinkIsInserted(l)) return true;
    return false;
}

void WriteSysEditPostDocument(TDataSetWriter& w, const TSysEditPostInput& in) {
    using namespace sys_edit_post;
    w.BeginDocument();
    w.BeginRow();
    // The parts are written before EndRow because they are nested in the object's row.
    ObjectColumns(w, in);
    ObjectValueParts(w, in);
    RelationParts(w, in);
    w.EndRow();
    w.EndDocument();
}

std::string SysEditPostDocument(const TSysEditPostInput& input, TDataSetWriterOptions options) {
    return SaveDocumentText(input, std::move(options), &WriteSysEditPostDocument);
}

}  // namespace kx
