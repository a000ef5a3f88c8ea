/*
 * Writes the relation editor's state as a document with one outer row. RelationDocument hands
 * WriteRelationDocument to SaveDocumentText; the relation's columns come first, then the property
 * links and, below generation 4, the themes, each split into sections by change mark. The small
 * key helpers choose the column names for the database generation, so that all rows name a
 * relation or property in the same way.
 */
#include "client/core/schema/relation_document.h"
#include "client/core/records/record_readers.h"
#include "client/core/schema/save_document_text.h"

namespace kx {

namespace relation_doc {

using Writer = TDataSetWriter;

void Int(Writer& w, std::string_view name, int64_t value) { w.WriteIntegerField(name, value); }
void Str(Writer& w, std::string_view name, std::string_view text) { w.WriteStringField(name, text); }

// On 4.x the ID alone names the relation inside nested rows; 3.x needs both halves of the key.
void RelationKey(Writer& w, const TRelationEditState& s) {
    if (s.DbGeneration >= 4) {
        Int(w, "RELATION_ID", s.Key.ID);
    } else {
        Int(w, "RELATIONS_DB", s.Key.DbID);
        Int(w, "RELATIONS_ID", s.Key.ID);
    }
}

void PropertyKey(Writer& w, const TRelationEditState& s, const TPropertyData& p) {
    if (s.DbGeneration >= 4) {
        Int(w, "PROPERTY_ID", p.Key.ID);
    } else {
        Int(w, "PROPERTIES_DB", p.Key.DbID);
        Int(w, "PROPERTIES_ID", p.Key.ID);
    }
}

// The key columns of a stored link.
void LinkKey(Writer& w, const TRelationEditState& s, const TPropertyData& p) {
    // Only 4.x links have an ID of their own. On 3.x the property and relation keys together name
    // the link.
    if (s.DbGeneration >= 4) Int(w, "RPROP_ID", p.LinkId);
    PropertyKey(w, s, p);
    RelationKey(w, s);
}

void Defaults(Writer& w, const TPropertyData& p) {
    Str(w, "DATA", p.Data);
    Str(w, "DATA_TO", p.DataTo);
    Str(w, "EXTENSION", p.Extension);
}

// Writes one row for each link that pick accepts, with the columns that fields writes. The element
// opens at the first accepted link, so a section without any leaves no trace in the document.
template <class Pick, class Fields>
void Section(Writer& w, std::string_view name, const TRelationEditState& s, Pick pick, Fields fields) {
    bool open = false;
    for (const auto& row : s.Props.rows()) {
        if (!pick(row)) continue;
        if (!open) w.BeginElement(name);
        open = true;
        w.BeginRow();
        fields(row.Data);
        w.EndRow();
    }
    if (open) w.EndElement(name);
}

void PropSections(Writer& w, const TRelationEditState& s) {
    using Row = TMarkedRow<TPropertyData>;
    // A link added and then hidden fails this test, so it is not sent as an insertion.
    Section(w, "PROPS_INSERTED", s, [](const Row& r) { return r.Mark == cmAdded && !r.Hidden; },
            [&](const TPropertyData& p) {
                PropertyKey(w, s, p);
                Defaults(w, p);
                // For a new relation the link's row stops here and names no relation; it stands
                // inside the row of the relation being inserted.
                if (s.Mode != 1) return;
                if (s.DbGeneration >= 4) Int(w, "RPROP_ID", p.LinkId);
                RelationKey(w, s);
            });
    Section(w, "PROPS_DELETED", s, [](const Row& r) { return r.Hidden; },
            [&](const TPropertyData& p) { LinkKey(w, s, p); });
    // Updated links send their key and all three default texts, not just the text that changed.
    Section(w, "PROPS_UPDATED", s, [](const Row& r) { return r.Mark == cmChanged; },
            [&](const TPropertyData& p) {
                LinkKey(w, s, p);
                Defaults(w, p);
            });
}

// The mark selects the rows, and the caller pairs it with the section name. The pairs have to
// match, as nothing here checks them.
void ThemeSection(Writer& w, const TRelationEditState& s, std::string_view name, uint8_t mark) {
    bool open = false;
    for (const auto& theme : s.Themes) {
        if (theme.Mark != mark) continue;
        if (!open) w.BeginElement(name);
        open = true;
        w.BeginRow();
        Int(w, "THEMES_DB", theme.Key.DbID);
        Int(w, "THEMES_ID", theme.Key.ID);
        // Left out only for themes added to a new relation; rows marked cmChanged always name the
        // relation.
        if (s.Mode == 1 || mark == cmChanged) RelationKey(w, s);
        w.EndRow();
    }
    if (open) w.EndElement(name);
}

}  // namespace relation_doc

void WriteRelationDocument(TDataSetWriter& w, const TRelationEditState& s) {
    using namespace relation_doc;
    const bool v4 = s.DbGeneration >= 4;
    w.BeginDocument();
    w.BeginRow();
    // As with properties, the key is written only for an existing relation, under names that
    // depend on the generation.
    if (s.Mode == 1) {
        Int(w, v4 ? "SOL_ID" : "RPL_GUID_DB", s.Key.DbID);
        Int(w, v4 ? "RELATION_ID" : "RPL_GUID_ID", s.Key.ID);
    }
    Str(w, "NAME", s.Name);
    WriteNoteField(w, "NOTE", s.Note);
    Int(w, "BIDIRECTIONAL", s.Bidirectional ? 1 : 0);
    Int(w, "STATE_FLAG", s.StateFlag ? 1 : 0);
    if (v4) {  // the 3.x table has no array or required flag
        Int(w, "FLAG_EMPTY", s.FlagEmpty ? 1 : 0);
        Int(w, "FLAG_ARRAY", ValidArrayKind(s.FlagArray));
    }
    // Compares nothing itself: the marks kept in Props decide whether link sections are looked at.
    if (RelationPropsChanged(s)) PropSections(w, s);
    if (!v4 && ThemesChanged(s.Themes)) {
        ThemeSection(w, s, "THEMES_INSERTED", cmAdded);
        // For themes, cmChanged stands for a link to be removed, unlike for properties, where it
        // means an update. There is no section for updated themes.
        ThemeSection(w, s, "THEMES_DELETED", cmChanged);
    }
    w.EndRow();
    w.EndDocument();
}

std::string RelationDocument(const TRelationEditState& s, TDataSetWriterOptions options) {
    return SaveDocumentText(s, std::move(options), &WriteRelationDocument);
}

}  // namespace kx
