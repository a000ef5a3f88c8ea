/*
 * Writes the property editor's state as a document with a single outer row. PropertyDocument hands
 * WritePropertyDocument to SaveDocumentText; the writer puts the property's own columns first and
 * then, inside the same row, the sections for inserted, updated and deleted values and code-list
 * entries. A section appears only if it has a row, and each group only if its changed flag is set.
 * DbGeneration decides the column names and which columns exist, so every row must be written for
 * the same generation as the outer one.
 */
#include "client/core/schema/property_document.h"
#include "client/core/schema/save_document_text.h"

#include <exception>

#include "client/core/records/record_readers.h"
#include "client/core/records/reg_lists.h"

namespace kx {

namespace property_doc {

using Writer = TDataSetWriter;

void Int(Writer& w, std::string_view name, int64_t value) { w.WriteIntegerField(name, value); }
void Str(Writer& w, std::string_view name, std::string_view text) { w.WriteStringField(name, text); }
// Empty bytes are written as a null column, not as a value of zero length.
void Bin(Writer& w, std::string_view name, std::string_view bytes) {
    w.WriteField(TDataSetField{name, TDataSetFieldType::Binary, bytes, bytes.empty()});
}

void PropertyFields(Writer& w, const TPropertyEditState& s) {
    // Only an existing property carries its key; the row of a new one starts with NAME.
    if (s.Mode == 1) {
        const bool v4 = s.DbGeneration >= 4;
        Int(w, v4 ? "SOL_ID" : "RPL_GUID_DB", s.Key.DbID);
        Int(w, v4 ? "PROPERTY_ID" : "RPL_GUID_ID", s.Key.ID);
    }
    Str(w, "NAME", s.Name);
    Str(w, "EXTENSION", s.Extension);
    WriteNoteField(w, "NOTE", s.Note);
    Int(w, "KIND", s.Kind);
    Int(w, "SPECIAL_KIND", s.SpecialKind);
    if (s.DbGeneration < 4) {
        // The 3.x table has none of the newer columns: a row naming one is refused.
        Int(w, "FIXED_VALUES", s.FixedValues ? 1 : 0);
        Int(w, "STATE_FLAG", s.StateFlag ? 1 : 0);
        return;
    }
    Str(w, "MSG_DATA", s.MsgData);
    // All three expressions lose their line breaks on the way out, while the message texts are
    // written unchanged.
    Str(w, "EXPR_DATA", ExpressionOnOneLine(s.ExprData));
    Str(w, "MSG_DATA_TO", s.MsgDataTo);
    Str(w, "EXPR_DATA_TO", ExpressionOnOneLine(s.ExprDataTo));
    Str(w, "MSG_EXTENSION", s.MsgExtension);
    Str(w, "EXPR_EXTENSION", ExpressionOnOneLine(s.ExprExtension));
    Int(w, "FLAG_ARRAY", ValidArrayKind(s.FlagArray));
    Int(w, "FLAG_EMPTY", s.FlagEmpty ? 1 : 0);
    Int(w, "FULLTEXT", s.FullText ? 1 : 0);
    // The column is present in every 4.x row, and having no chosen type is stated by a null.
    if (s.RegTypeId)
        Int(w, "REG_TYPE_ID", *s.RegTypeId);
    else
        w.WriteField(TDataSetField{"REG_TYPE_ID", TDataSetFieldType::Integer, {}, true});
    Int(w, "FIXED_VALUES", s.FixedValues ? 1 : 0);
    Int(w, "STATE_FLAG", s.StateFlag ? 1 : 0);
}

void ValueTexts(Writer& w, const TEditedPropValue& v, bool v4) {
    Str(w, "DATA", v.Data);
    Str(w, "DATA_TO", v.DataTo);
    Str(w, "EXTENSION", v.Extension);
    if (!v4) return;  // 3.x values have no document or special part
    Bin(w, "DATA_BINARY", v.DataBinary);
    Str(w, "SPECIAL", v.Special);
}

// Opens the section before its first row; closes it when it was opened.
class TSection {
public:
    TSection(Writer& w, std::string_view name) : w_(w), name_(name) {}
    // A value that cannot be written leaves the document unfinished: the
    // section stays open then, as closing it would raise again.
    ~TSection() {
        // During unwinding, a second exception leaving this destructor would terminate the
        // program, hence the check.
        if (open_ && std::uncaught_exceptions() == 0) w_.EndElement(name_);
    }
    // Call it before each BeginRow: the first call opens the element, later ones do nothing.
    void Row() {
        if (!open_) w_.BeginElement(name_);
        open_ = true;
    }

private:
    Writer& w_;
    // A view, not a copy: the name must outlive the section, as the string literals passed in this
    // file do.
    std::string_view name_;
    bool open_ = false;
};

void ValueSections(Writer& w, const TPropertyEditState& s) {
    const bool v4 = s.DbGeneration >= 4;
    const bool isNew = s.Mode == 0;
    {
        // The section is closed by its destructor, so the braces around this block matter: without
        // them VALUES_UPDATED would open inside VALUES_INSERTED. The last section closes at the
        // end of the method.
        TSection section(w, "VALUES_INSERTED");
        for (const auto& row : s.Values.rows()) {
            // A new property sends every visible value.
            if (row.Hidden || (row.Mark != cmAdded && !isNew)) continue;
            section.Row();
            w.BeginRow();
            ValueTexts(w, row.Data, v4);
            if (v4) {
                Int(w, "PROPERTY_ID", s.Key.ID);
                Int(w, "ORDER_ID", row.Data.OrderId);
            } else if (!isNew) {
                Int(w, "PROPERTIES_DB", row.Data.PropertyKey.DbID);
                Int(w, "PROPERTIES_ID", row.Data.PropertyKey.ID);
            }
            w.EndRow();
        }
    }
    {
        TSection section(w, "VALUES_UPDATED");
        for (const auto& row : s.Values.rows()) {
            if (row.Mark != cmChanged) continue;
            section.Row();
            w.BeginRow();
            // A stored value is found by property ID and value ID on 4.x, and by the two halves of
            // its own key on 3.x. The deleted rows below use the same keys, without the texts.
            if (v4) {
                Int(w, "PROPERTY_ID", s.Key.ID);
                Int(w, "PVALUE_ID", row.Data.Key.ID);
                Int(w, "ORDER_ID", row.Data.OrderId);
            } else {
                Int(w, "RPL_GUID_DB", row.Data.Key.DbID);
                Int(w, "RPL_GUID_ID", row.Data.Key.ID);
            }
            ValueTexts(w, row.Data, v4);
            w.EndRow();
        }
    }
    TSection section(w, "VALUES_DELETED");
    for (const auto& row : s.Values.rows()) {
        if (!row.Hidden) continue;
        section.Row();
        w.BeginRow();
        if (v4) {
            Int(w, "PROPERTY_ID", s.Key.ID);
            Int(w, "PVALUE_ID", row.Data.Key.ID);
        } else {
            Int(w, "RPL_GUID_DB", row.Data.Key.DbID);
            Int(w, "RPL_GUID_ID", row.Data.Key.ID);
        }
        w.EndRow();
    }
}

void RegListValue(Writer& w, int32_t type, const TRegListValue& v) {
    w.BeginRow();
    Int(w, "TYPE_ID", type);
    Str(w, "LIST_ID", v.LIST_ID);
    Str(w, "LIST_PARENT_ID", v.LIST_PARENT_ID);
    Int(w, "LIST_LEVEL", v.LIST_LEVEL);
    Str(w, "NAME_SHORT", v.NAME_SHORT);
    Str(w, "NAME", v.NAME);
    Str(w, "NAME_LONG", v.NAME_LONG);
    WriteNoteField(w, "NOTE", v.NOTE);
    Int(w, "SUBTYPE_ID", v.SUBTYPE_ID);
    w.EndRow();
}

// Needs a non-null RegList, which WritePropertyDocument checks. The three conditions exclude each
// other, so a value lands in one section at most: deleted outranks insert, and insert outranks
// Modified. A new value edited again is therefore only inserted.
void RegListSections(Writer& w, const TPropertyEditState& s) {
    const TRegList& list = *s.RegList;
    // The type chosen for the property wins over the list's own: with RegTypeId 12 and a list of
    // type 9, each row says 12. RegListToReload uses the same rule and has to stay in step.
    const int32_t type = s.RegTypeId.value_or(list.REG_TYPE_ID);
    {
        TSection section(w, "REG_LIST_INSERTED");
        for (int i = 0; i < list.Count(); ++i) {
            const TRegListValue& v = *list.Values(i);
            if (!v.insert || v.deleted) continue;
            section.Row();
            RegListValue(w, type, v);
        }
    }
    {
        TSection section(w, "REG_LIST_UPDATED");
        for (int i = 0; i < list.Count(); ++i) {
            const TRegListValue& v = *list.Values(i);
            if (!v.Modified || v.insert || v.deleted) continue;
            section.Row();
            RegListValue(w, type, v);
        }
    }
    TSection section(w, "REG_LIST_DELETED");
    for (int i = 0; i < list.Count(); ++i) {
        const TRegListValue& v = *list.Values(i);
        if (!v.deleted) continue;
        section.Row();
        w.BeginRow();
        // Type and LIST_ID are enough to name a deleted entry.
        Int(w, "TYPE_ID", type);
        Str(w, "LIST_ID", v.LIST_ID);
        w.EndRow();
    }
}

}  // namespace property_doc

// Nothing takes the place of a break: "x\r\n+ y" becomes "x+ y".
std::string ExpressionOnOneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

std::optional<int32_t> RegListToReload(const TPropertyEditState& s) {
    if (!s.RegListChanged || !s.RegList) return std::nullopt;
    for (int i = 0; i < s.RegList->Count(); ++i) {
        const TRegListValue& v = *s.RegList->Values(i);
        // One surviving insertion is enough. Lists with only updated or deleted values give no
        // type to reload.
        if (v.insert && !v.deleted) return s.RegTypeId.value_or(s.RegList->REG_TYPE_ID);
    }
    return std::nullopt;
}

void WritePropertyDocument(TDataSetWriter& w, const TPropertyEditState& s) {
    w.BeginDocument();
    w.BeginRow();
    property_doc::PropertyFields(w, s);
    // The sections belong between the property's columns and EndRow, as they are nested in its
    // row.
    if (s.ValuesChanged) property_doc::ValueSections(w, s);
    if (s.RegListChanged && s.RegList) property_doc::RegListSections(w, s);
    w.EndRow();
    w.EndDocument();
}

std::string PropertyDocument(const TPropertyEditState& s, TDataSetWriterOptions options) {
    return SaveDocumentText(s, std::move(options), &WritePropertyDocument);
}

}  // namespace kx
