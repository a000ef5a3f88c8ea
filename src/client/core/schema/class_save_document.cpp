/*
 * Keeps the class editor's change flags in step with its lists and writes the edited class as one
 * dataset document. The row starts with the class's own fields, in a 3.x or 4.x layout, and then
 * holds nested sections for list rows that were added, removed or changed. The Modified and
 * Touched flags decide which sections are written, not the lists themselves, so RecomputeListFlags
 * has to run after list edits and before ClassHasChanges or the save.
 */
#include "client/core/schema/class_save_document.h"
#include "client/core/records/record_readers.h"
#include "client/core/schema/save_document_text.h"

#include <string_view>

namespace kx {

namespace class_save_doc {

using Writer = TDataSetWriter;

void Int(Writer& w, std::string_view name, int64_t value) { w.WriteIntegerField(name, value); }

// Writes the field with its null mark set, which is different from leaving it out: a missing field
// tells the server nothing about the value, while this one states that it is empty.
void NullInt(Writer& w, std::string_view name) {
    w.WriteField(TDataSetField{name, TDataSetFieldType::Integer, {}, true});
}

// A key half that is written as null when the key says so.
void IntOrNull(Writer& w, std::string_view name, int64_t value, bool isNull) {
    if (isNull)
        NullInt(w, name);
    else
        Int(w, name, value);
}

void Str(Writer& w, std::string_view name, const std::string& text) { w.WriteStringField(name, text); }

void Note(Writer& w, const std::string& note) {
    WriteNoteField(w, "NOTE", note);
}

// Ties a section row to the edited class, under the column names of the generation in use. A new
// class writes nothing here, as it has no key yet.
void ClassRef(Writer& w, const TClassEditState& s) {
    if (s.Mode == 0) return;  // the server attaches the items to the class it inserts
    if (s.DbGeneration >= 4) {
        Int(w, "CSOL_ID", s.ClassKey.DbID);
        Int(w, "CLASS_ID", s.ClassKey.ID);
    } else {
        Int(w, "CLASSES_DB", s.ClassKey.DbID);
        Int(w, "CLASSES_ID", s.ClassKey.ID);
    }
}

// The 3.x layout sends just what was edited, apart from the key. An existing class is identified
// by its key and its parent isn't sent; a new class sends the parent in place of a key.
void ClassFields3(Writer& w, const TClassEditState& s) {
    if (s.Mode == 1) {
        Int(w, "RPL_GUID_DB", s.ClassKey.DbID);
        Int(w, "RPL_GUID_ID", s.ClassKey.ID);
    } else {
        // An empty parent key means a root class, and then both halves are written as null, not as
        // zeros.
        const bool root = s.ParentKey.IsEmpty();
        IntOrNull(w, "PARENT_CLASSES_DB", s.ParentKey.DbID, root);
        IntOrNull(w, "PARENT_CLASSES_ID", s.ParentKey.ID, root);
    }
    if (s.NameModified) Str(w, "NAME", s.Name);
    if (s.IconTouched) {
        // An icon id of 0 stands for no icon and turns both halves into null, whatever DbID holds.
        // An untouched icon isn't mentioned at all.
        const bool none = s.IconKey.ID == 0;
        IntOrNull(w, "ICONS_DB", s.IconKey.DbID, none);
        IntOrNull(w, "ICONS_ID", s.IconKey.ID, none);
    }
    if (s.NoteModified) Note(w, s.Note);
    if (s.NamingTouched) Int(w, "FIXED_NAME", FixedNameValue(s));
    if (s.StateTouched) Int(w, "STATE_FLAG", s.StateFlag ? 1 : 0);
}

// Unlike the 3.x layout, this one writes name, note and flags whether or not they were modified.
// The state must therefore hold the current values of an existing class before saving, or blanks
// and defaults would be sent in their place. The icon is the one field still written only when
// touched.
void ClassFields4(Writer& w, const TClassEditState& s) {
    if (s.Mode == 1) {
        Int(w, "SOL_ID", s.ClassKey.DbID);
        Int(w, "CLASS_ID", s.ClassKey.ID);
    } else {
        // A new class names just the window's solution; there is no CLASS_ID to send yet.
        Int(w, "SOL_ID", s.SolId);
    }
    const bool root = s.ParentKey.IsEmpty();
    IntOrNull(w, "PARENT_SOL_ID", s.ParentKey.DbID, root);
    IntOrNull(w, "PARENT_ID", s.ParentKey.ID, root);
    Str(w, "NAME", s.Name);
    Str(w, "DEF_OBJ_NAME", s.DefObjName);
    if (s.IconTouched) IntOrNull(w, "ICON_ID", s.IconKey.ID, s.IconKey.ID == 0);
    Note(w, s.Note);
    Int(w, "FIXED_NAME", FixedNameValue(s));
    Int(w, "FLAG_TREE", s.TreeSingle ? 2 : 0);
    Int(w, "STATE_FLAG", s.StateFlag ? 1 : 0);
    Int(w, "FLAG_SECURED", s.FlagSecured ? 1 : 0);
}

// Says which section a list row belongs to. Rows taken off the list stay in it as hidden, so that
// they can still be reported as deleted.
enum class TPick { Inserted, Deleted, Updated };

template <class T>
bool Picked(const TMarkedRow<T>& row, TPick pick) {
    switch (pick) {
        case TPick::Inserted: return row.Mark == cmAdded && !row.Hidden;
        case TPick::Deleted: return row.Hidden;
        case TPick::Updated: return row.Mark == cmChanged;
    }
    return false;
}

// One section with an R per picked row; nothing when no row is picked.
template <class T, class Fields>
void Section(Writer& w, std::string_view name, const TChangeMarkList<T>& list, TPick pick, Fields fields) {
    // The element is opened on the first picked row and the same variable decides whether to close
    // it, so begin and end stay paired when no row qualifies.
    bool open = false;
    for (const auto& row : list.rows()) {
        if (!Picked(row, pick)) continue;
        if (!open) w.BeginElement(name);
        open = true;
        w.BeginRow();
        fields(row.Data);
        w.EndRow();
    }
    if (open) w.EndElement(name);
}

void PropValues(Writer& w, const TPropertyData& p) {
    Str(w, "DATA", p.Data);
    Str(w, "DATA_TO", p.DataTo);
    Str(w, "EXTENSION", p.Extension);
}

void PropChecks(Writer& w, const TPropertyData& p) {
    Str(w, "EXPR_DATA", p.ExprData);
    Str(w, "EXPR_DATA_TO", p.ExprDataTo);
    Str(w, "EXPR_EXTENSION", p.ExprExtension);
    Str(w, "MSG_DATA", p.MsgData);
    Str(w, "MSG_DATA_TO", p.MsgDataTo);
    Str(w, "MSG_EXTENSION", p.MsgExtension);
}

void ArrayFlags(Writer& w, uint8_t flagArray, bool flagEmpty) {
    Int(w, "FLAG_ARRAY", ValidArrayKind(flagArray));
    Int(w, "FLAG_EMPTY", flagEmpty ? 1 : 0);
}

// Writes inserted, deleted and updated properties in that order. In 4.x an existing assignment is
// addressed by its own link id (CPROP_ID); 3.x has no such id here and uses the property key
// together with the class key.
void PropSections(Writer& w, const TClassEditState& s) {
    const bool v4 = s.DbGeneration >= 4;
    Section(w, "PROPS_INSERTED", s.Props, TPick::Inserted, [&](const TPropertyData& p) {
        if (v4) {
            Int(w, "PROPERTY_ID", p.Key.ID);
        } else {
            Int(w, "PROPERTIES_DB", p.Key.DbID);
            Int(w, "PROPERTIES_ID", p.Key.ID);
        }
        PropValues(w, p);
        Int(w, "SC_FLAG", p.ScFlag);
        if (v4) {
            PropChecks(w, p);
            ArrayFlags(w, p.FlagArray, p.FlagEmpty);
        }
        ClassRef(w, s);
    });
    Section(w, "PROPS_DELETED", s.Props, TPick::Deleted, [&](const TPropertyData& p) {
        if (v4) {
            // The link id alone identifies the assignment, so the property key and class reference
            // are skipped.
            Int(w, "CPROP_ID", p.LinkId);
            return;
        }
        Int(w, "PROPERTIES_DB", p.Key.DbID);
        Int(w, "PROPERTIES_ID", p.Key.ID);
        ClassRef(w, s);
    });
    Section(w, "PROPS_UPDATED", s.Props, TPick::Updated, [&](const TPropertyData& p) {
        if (v4) {
            Int(w, "CPROP_ID", p.LinkId);
            Int(w, "PROPERTY_ID", p.Key.ID);
        } else {
            Int(w, "PROPERTIES_DB", p.Key.DbID);
            Int(w, "PROPERTIES_ID", p.Key.ID);
        }
        PropValues(w, p);
        ClassRef(w, s);
        Int(w, "SC_FLAG", p.ScFlag);
        if (v4) {
            PropChecks(w, p);
            ArrayFlags(w, p.FlagArray, p.FlagEmpty);
        }
    });
}

void RelKey(Writer& w, const TClassEditState& s, const TRelationData& r) {
    if (s.DbGeneration >= 4) {
        Int(w, "CREL_ID", r.LinkId);
        Int(w, "RELATION_ID", r.Key.ID);
    } else {
        Int(w, "RELATIONS_DB", r.Key.DbID);
        Int(w, "RELATIONS_ID", r.Key.ID);
    }
}

void RelSections(Writer& w, const TClassEditState& s) {
    const bool v4 = s.DbGeneration >= 4;
    Section(w, "RELS_INSERTED", s.Rels, TPick::Inserted, [&](const TRelationData& r) {
        RelKey(w, s, r);
        ClassRef(w, s);
        if (v4) ArrayFlags(w, r.FlagArray, r.FlagEmpty);
    });
    // Updated relations carry nothing but the array flags, which are written only for 4.x, so this
    // section belongs to 4.x alone.
    if (v4)
        Section(w, "RELS_UPDATED", s.Rels, TPick::Updated, [&](const TRelationData& r) {
            Int(w, "CREL_ID", r.LinkId);
            ArrayFlags(w, r.FlagArray, r.FlagEmpty);
        });
    Section(w, "RELS_DELETED", s.Rels, TPick::Deleted, [&](const TRelationData& r) {
        RelKey(w, s, r);
        ClassRef(w, s);
    });
}

void ChildSections(Writer& w, const TClassEditState& s) {
    // Both child sections use the same row layout. SOL_ID comes from the child's key, and the
    // parent's CLASS_ID is added only for an existing class.
    auto child = [&](const TClassData& c) {
        Int(w, "SOL_ID", c.Key.DbID);
        Int(w, "CHILD_ID", c.Key.ID);
        if (s.Mode == 1) Int(w, "CLASS_ID", s.ClassKey.ID);
    };
    Section(w, "CHILD_INSERTED", s.Children, TPick::Inserted, child);
    Section(w, "CHILD_DELETED", s.Children, TPick::Deleted, child);
}

// Does the work of Section for themes, which are a plain vector of checkbox rows with a mark and
// not a TChangeMarkList.
void ThemeSection(Writer& w, const TClassEditState& s, std::string_view name, uint8_t mark) {
    bool open = false;
    for (const auto& theme : s.Themes) {
        if (theme.Mark != mark) continue;
        if (!open) w.BeginElement(name);
        open = true;
        w.BeginRow();
        Int(w, "THEMES_DB", theme.Key.DbID);
        Int(w, "THEMES_ID", theme.Key.ID);
        ClassRef(w, s);
        w.EndRow();
    }
    if (open) w.EndElement(name);
}

}  // namespace class_save_doc

// "No name" wins over "fixed name". With both checked FixedNameEnabled is false, so the result is
// 2 and not 1; with only the fixed name checked it is 1, and with neither 0.
int FixedNameValue(const TClassEditState& s) {
    if (FixedNameEnabled(s) && s.FixedNameChecked) return 1;
    return s.NoNameChecked ? 2 : 0;
}

// Reads flags only and doesn't look into the lists, so a list edit without a following
// RecomputeListFlags goes unnoticed here.
bool ClassHasChanges(const TClassEditState& s) {
    return s.NameModified || s.DefObjNameModified || s.NoteModified || s.SecuredTouched ||
           s.IconTouched || s.StateTouched || s.NamingTouched || s.TreeTouched || s.ThemesTouched ||
           s.PropsModified || s.ChildrenModified || s.RelsModified;
}

bool ClassCanSave(const TClassEditState& s) {
    // The restriction applies to existing classes only; in a new class ClassKey isn't consulted.
    if (s.Mode == 1 && s.ClassKey.DbID == 9) return false;
    return ClassHasChanges(s);
}

void ChooseTreeSingle(TClassEditState& s) {
    s.TreeSingle = true;
    s.TreeTouched = true;
    // The children have to be removed before the flags are recomputed, otherwise ChildrenModified
    // would describe the list as it was before.
    s.Children.RemoveAll();
    RecomputeListFlags(s);
}

void CheckTheme(TClassEditState& s, size_t index, bool checked) {
    // The result replaces the old flag instead of being or-ed into it, so undoing the last theme
    // change can clear it again.
    s.ThemesTouched = CheckThemeRow(s.Themes, index, checked);
}

// Assigns all three flags from the lists' present contents, so a flag can go back to false once
// its edits have been undone.
void RecomputeListFlags(TClassEditState& s) {
    // A changed relation counts too: its detail edit must not be lost when a
    // later list operation recomputes the flag.
    s.PropsModified = s.Props.HasChanges();
    s.RelsModified = s.Rels.HasChanges();
    s.ChildrenModified = s.Children.HasChanges();
}

void WriteClassSaveDocument(TDataSetWriter& w, const TClassEditState& s) {
    using namespace class_save_doc;
    const bool v4 = s.DbGeneration >= 4;
    w.BeginDocument();
    w.BeginRow();
    if (v4)
        ClassFields4(w, s);
    else
        ClassFields3(w, s);
    if (s.PropsModified) PropSections(w, s);
    if (s.RelsModified) RelSections(w, s);
    // Valid children are saved only in 4.x and themes only in 3.x, so each flag has an effect in
    // just one generation.
    if (v4 && s.ChildrenModified) ChildSections(w, s);
    if (!v4 && s.ThemesTouched) {
        ThemeSection(w, s, "THEMES_INSERTED", cmAdded);
        // For themes cmChanged marks a row to be removed, so it goes to the deleted section. This
        // differs from the other lists, where the same mark means updated.
        ThemeSection(w, s, "THEMES_DELETED", cmChanged);
    }
    w.EndRow();
    w.EndDocument();
}

std::string ClassSaveDocument(const TClassEditState& s, TDataSetWriterOptions options) {
    return SaveDocumentText(s, std::move(options), &WriteClassSaveDocument);
}

}  // namespace kx
