/*
 * Writes values into DATASET field elements and takes the ids assigned by the server back into the
 * form. The three WriteField functions work alike: they pass over a missing element, settle the
 * type through Resolved, and store text and binary as CDATA, other types as plain element text.
 * WriteArrayMemo builds its rows on WriteFieldFromText. ApplyChangeRecord works on MAPPING entries
 * after a post, where def-null="1" marks an entry still waiting for the id of its stored value or
 * relation. No state is kept between calls.
 */
#include "client/ui/userforms/ufd_post_fields.h"

#include <QPlainTextEdit>

#include <map>

#include "client/core/forms/data_mapping.h"
#include "client/ui/userforms/ufd_binding_rules.h"
#include "client/ui/userforms/ufd_controls.h"
#include "common/records/dataset_fields.h"
#include "common/text/base64.h"
#include "common/text/text_case.h"
#include "common/text/time_utils.h"
#include "common/xml/xml_cdata.h"

namespace kx {

namespace {

using T = TDataSetFieldType;

// A type given by the caller wins; Unknown falls back to the type the element itself declares.
T Resolved(const XmlNode& element, T type) { return type == T::Unknown ? FieldType(element) : type; }


std::string IsoText(TDateTime value) { return DateTimeToIsoStr("yyyy-mm-dd hh:nn:ss", value); }

// name=value pairs of a change record: its attributes (names lower-cased) and child elements.
std::map<std::string, std::string> RecordPairs(const XmlNode& record) {
    // Children are read after attributes, so a child element replaces an attribute of the same
    // name. Lower-casing both lets the lookups use one spelling.
    std::map<std::string, std::string> pairs;
    for (const auto& [name, value] : record.attributes()) pairs[AsciiLowerCase(name)] = value;
    for (const XmlNode& child : record.children()) pairs[AsciiLowerCase(child.name())] = child.text();
    return pairs;
}

void SetChildText(XmlNode parent, const std::string& name, const std::string& text) {
    XmlNode child = parent.child(name);
    if (!child) child = parent.appendChild(name);
    child.setText(text);
}

// An entry without a kind attribute counts as "specific". The source is matched as a prefix, so
// "PROPERTY." covers each source that starts that way.
bool EntryOf(const XmlNode& entry, const char* sourcePrefix, const std::string& keyId) {
    return entry.attr("kind", "specific") == "specific" && entry.attr("source").rfind(sourcePrefix, 0) == 0 &&
           entry.attr("key_id") == keyId;
}

}  // namespace

int GuessControlValueType(const QObject* control) {
    if (IsControlClass(control, {"TRICHEDIT30", "TIMAGE", "TMEDIAPLAYER2"})) return 7;
    if (IsControlClass(control, {"TCHECKBOX", "TRADIOBUTTON", "TRADIOGROUP"})) return 2;
    if (ControlClass(control) == "TDATETIMEPICKEREX") return 6;
    if (ControlClass(control) == "TMONTHCALENDAR") return 4;
    if (ControlClass(control) == "TEDIT") {
        // Parsing with two different defaults tells a number from a failure: "12" gives 12 both
        // times and returns 2, while "abc" gives 0 and -1 and falls through to 0. The fraction
        // test needs a comma or point in the text, so whole numbers stay integers.
        const std::string text = ControlText(control);
        if ((text.find(',') != std::string::npos || text.find('.') != std::string::npos) &&
            StrToFloatDefEx(text, 0) == StrToFloatDefEx(text, -1))
            return 3;
        if (StrToIntDefEx(text, 0) == StrToIntDefEx(text, -1)) return 2;
    }
    return 0;
}

int PropertyKindTypeCode(int kind) {
    switch (kind) {
    case pkInteger:
    case pkLogic: return 2;
    case pkReal: return 3;
    case pkDate: return 4;
    case pkTime: return 5;
    case pkDateTime: return 6;
    case pkImage:
    case pkAudio:
    case pkMultimedia:
    case pkDocument:
    case pkLongString: return 7;
    case pkElContact:
    case pk3DDoc: return 8;
    default: return 0;
    }
}

void WriteFieldFromText(const XmlNode& element, const std::string& text, T type) {
    if (!element) return;
    const T t = Resolved(element, type);
    // Empty text becomes a null field whatever the type, so an empty string is never stored as a
    // value.
    if (text.empty()) return SetFieldNull(element);
    XmlNode e = element;
    // A field that was null before would otherwise keep its null mark beside the new value.
    e.removeAttr("isNull");
    switch (t) {
    case T::Text: return SetCDataText(e, text);
    case T::Integer: return e.setText(text);
    case T::Float:
        try {
            // A number is rewritten with a decimal point; text that doesn't parse is kept as typed
            // rather than lost.
            return e.setText(FloatToDotStr(StrToFloatEx(text)));
        } catch (const std::exception&) {
            return e.setText(text);
        }
    case T::Date:
    case T::Time:
    case T::DateTime: {
        const TDateTime value = StrToDateTimeDef(text, -1);
        if (value == -1) return e.setText(text);
        // The whole part of a date-time is the day and the fraction is the time: 45000.75 gives
        // 45000 for a Date field, 0.75 (18:00) for a Time field, and stays whole for DateTime.
        const TDateTime part = t == T::Date ? static_cast<double>(DatePart(value))
                               : t == T::Time ? value - static_cast<double>(DatePart(value))
                                              : value;
        return e.setText(IsoText(part));
    }
    case T::Binary: return SetCDataText(e, EncodeBase64(text));
    default: return e.setText(text);
    }
}

void WriteFieldFromDateTime(const XmlNode& element, T type, TDateTime value) {
    if (!element) return;
    XmlNode e = element;
    e.removeAttr("isNull");
    switch (Resolved(element, type)) {
    case T::Text: return SetCDataText(e, IsoText(value));
    // An integer field takes the day number alone; the time of day is dropped.
    case T::Integer: return e.setText(std::to_string(DatePart(value)));
    case T::Float: return e.setText(FloatToDotStr(value));
    case T::Date: return e.setText(IsoText(static_cast<double>(DatePart(value))));
    case T::Time: return e.setText(IsoText(value - static_cast<double>(DatePart(value))));
    case T::Binary: return SetCDataText(e, EncodeBase64(IsoText(value)));
    default: return e.setText(IsoText(value));
    }
}

void WriteFieldFromBoolean(const XmlNode& element, bool value, T type) {
    if (!element) return;
    XmlNode e = element;
    e.removeAttr("isNull");
    const std::string text = value ? "1" : "0";
    const T t = Resolved(element, type);
    if (t == T::Text) return SetCDataText(e, text);
    if (t == T::Binary) return SetCDataText(e, EncodeBase64(text));
    e.setText(text);
}

void WriteArrayMemo(const XmlNode& entry, const QObject* memo, const std::string& field, T type) {
    for (XmlNode row = entry.child("R"); row;) {
        // The next row is fetched before the removal, because a removed row can no longer lead to
        // its sibling.
        XmlNode next = row.nextSibling("R");
        row.remove();
        row = next;
    }
    const auto* edit = qobject_cast<const QPlainTextEdit*>(memo);
    if (!edit) return;
    const std::vector<int64_t> ids = MemoLineIds(memo);
    const QStringList lines = edit->toPlainText().split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        // "a\nb\n" splits into "a", "b" and "" and gives two rows. The i > 0 test keeps the single
        // empty line of an empty memo, which becomes one row with a null value.
        if (i == lines.size() - 1 && lines[i].isEmpty() && i > 0) break;  // the newline after the last line
        XmlNode row = XmlNode(entry).appendChild("R");
        XmlNode value = row.appendChild(field);
        // The type is set before the value is written, since WriteFieldFromText reads it back from
        // the element when the caller passes Unknown.
        value.setAttr("type", DataSetTypeName(type == T::Unknown ? T::String : type));
        WriteFieldFromText(value, lines[i].toStdString(), type);
        // Ids are matched to lines by position; a line beyond the list, or with id 0, gets no
        // OPROP_ID.
        if (static_cast<size_t>(i) < ids.size() && ids[static_cast<size_t>(i)] != 0)
            row.appendChild("OPROP_ID", std::to_string(ids[static_cast<size_t>(i)]));
    }
}

void ApplyChangeRecord(const XmlNode& mapping, const XmlNode& record) {
    const auto pairs = RecordPairs(record);
    const auto has = [&](const char* name) { return pairs.count(name) > 0; };
    const auto value = [&](const char* name) { return has(name) ? pairs.at(name) : std::string(); };
    // Eight characters reduce "PROPERTY.REG_LIST" to "PROPERTY", so property records match
    // whatever follows the name.
    const std::string source = value("source").substr(0, 8);
    const bool deleted = value("state") == "deleted";
    if (source == "PROPERTY" && !deleted && has("object_id") && has("property_id") && has("oprop_id")) {
        // Without a code list id the record concerns a plain value: entries of that property still
        // marked def-null take the new id and lose the mark.
        if (!has("reg_list_id")) {
            for (XmlNode entry : mapping.children())
                if (EntryOf(entry, "PROPERTY.", value("property_id")) && entry.attr("def-null") == "1") {
                    entry.removeAttr("def-null");
                    SetChildText(entry, "OPROP_ID", value("oprop_id"));
                }
            return;
        }
        // With a code list id the record belongs to one R row, found by property, object and
        // REG_LIST_ID; the search ends at the first match.
        for (const XmlNode& entry : mapping.children()) {
            if (!EntryOf(entry, "PROPERTY.", value("property_id")) || entry.attr("object_id") != value("object_id"))
                continue;
            for (const XmlNode& row : entry.children("R"))
                if (row.child("REG_LIST_ID") && row.child("REG_LIST_ID").text() == value("reg_list_id")) {
                    SetChildText(row, "OPROP_ID", value("oprop_id"));
                    return;
                }
        }
        return;
    }
    if (value("source") == "RELATION" && !deleted && has("object_id_from") && has("object_id_to") && has("orel_id") &&
        has("relation_id")) {
        for (XmlNode entry : mapping.children())
            if (EntryOf(entry, "RELATION.", value("relation_id")) && entry.attr("def-null") == "1") {
                entry.removeAttr("def-null");
                SetChildText(entry, "OREL_ID", value("orel_id"));
            }
        return;
    }
    if (value("source") == "RELATION" && deleted && has("orel_id")) {
        for (XmlNode entry : mapping.children()) {
            const XmlNode orel = entry.child("OREL_ID");
            if (!EntryOf(entry, "RELATION.", value("relation_id")) || !orel || orel.text() != value("orel_id")) continue;
            // Puts the entry back to the state the branch for new relations looks for, so a
            // relation stored later can fill it again.
            entry.setAttr("def-null", "1");
            for (const char* name : {"TARGET_NAME", "TARGET_ID", "TARGET_ICON_ID", "SOL_ID", "OREL_ID"})
                if (XmlNode child = entry.child(name)) child.remove();
        }
    }
}

}  // namespace kx
