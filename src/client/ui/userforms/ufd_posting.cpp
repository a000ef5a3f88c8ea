// Saving a user form: the changed controls' values collected into the
// filled form, validated, sent as the post document, the server's answer
// written back, and the save loop over the document frames.
#include <QAbstractButton>
#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include <fstream>

#include "client/core/records/record_readers.h"
#include "client/core/records/record_vocabularies.h"
#include "client/core/records/reg_lists.h"
#include "client/core/records/typed_values.h"
#include "client/core/session/open_databases.h"
#include "client/ui/documents/doc_view_settings.h"
#include "client/ui/documents/values/barcode_component.h"
#include "client/ui/userforms/ufd_binding_rules.h"
#include "client/ui/userforms/ufd_controls.h"
#include "client/ui/userforms/ufd_form.h"
#include "client/ui/userforms/ufd_post_fields.h"
#include "common/language/language_manager.h"
#include "common/records/dataset_fields.h"
#include "common/records/object_records.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/text/time_utils.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/components/component_factory_widgets.h"
#include "common/ui/controls/date_time_picker_ex.h"
#include "common/ui/controls/typed_date_entry.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/richtext/rtf_writer.h"
#include "common/ui/virtual_tree/virtual_tree.h"
#include "common/xml/xml_cdata.h"

namespace kx {

// CollectRows takes 0 as an unchanged item, which is not posted, and writes any other number out
// as change_kind.
int ListItemState(const QTreeWidgetItem* item);
// CollectRows posts this mark as change_kind, and a mark of 3 also sets state_flag.
int GridRowMark(const QTableWidget& grid, int row);
bool GridRowModified(const QTableWidget& grid, int row);

namespace {

using T = TDataSetFieldType;

// A control counts as changed by its tag being 1, by an edit's own modified state, or by the
// kxModified property of an object selector. CollectEntry passes over the rest, so their elements
// stay as they were loaded.
bool ControlChanged(const QObject* control) {
    return ControlTag(control) == 1 ||
           (IsControlClass(control, {"TEDIT", "TMEMO", "TRICHEDIT30"}) && EditModified(control)) ||
           (ControlClass(control) == "TSELECTOBJECTEDIT" && control->property("kxModified").toBool());
}

// The text of the current choice: the first column for trees and grids, and the typed text for an
// editable combo box even if it is not in the list. No choice gives an empty string, which
// WriteFieldFromText turns into a null field.
std::string SelectedItemText(const QObject* control) {
    if (const auto* c = qobject_cast<const QComboBox*>(control))
        return c->isEditable() ? c->currentText().toStdString()
                               : (c->currentIndex() < 0 ? std::string() : c->currentText().toStdString());
    if (const auto* l = qobject_cast<const QListWidget*>(control))
        return l->currentItem() ? l->currentItem()->text().toStdString() : std::string();
    if (const auto* g = qobject_cast<const TVclRadioGroup*>(control))
        return g->ItemIndex() >= 0 && g->ItemIndex() < g->Items().size() ? g->Items()[g->ItemIndex()].toStdString()
                                                                          : std::string();
    if (const auto* v = qobject_cast<const QTreeWidget*>(control))
        return v->currentItem() ? v->currentItem()->text(0).toStdString() : std::string();
    if (const auto* grid = qobject_cast<const QTableWidget*>(control)) {
        const QTableWidgetItem* item = grid->currentRow() >= 0 ? grid->item(grid->currentRow(), 0) : nullptr;
        return item ? item->text().toStdString() : std::string();
    }
    return {};
}

void AppendCell(XmlNode row, const std::string& name, const std::string& text) {
    XmlNode cell = row.appendChild(name);
    // An empty cell is still written, marked as null, so the row keeps an element for that column.
    if (text.empty()) cell.setAttr("isNull", "1");
    else cell.setText(text);
}

void AppendRowMarks(XmlNode row, int state, bool cut) {
    row.setAttr("change_kind", std::to_string(state));
    if (cut) row.setAttr("state_flag", "1");
}

// A deep copy of an element (attributes, child elements, text or CDATA).
void CopyElement(const XmlNode& source, XmlNode parent) {
    XmlNode copy = parent.appendChild(source.name());
    for (const auto& [name, value] : source.attributes()) copy.setAttr(name, value);
    const std::vector<XmlNode> children = source.children();
    // Text is copied just for elements without child elements. CDATA is tried first so that it
    // stays CDATA in the copy instead of turning into plain text.
    if (!children.empty()) {
        for (const XmlNode& child : children) CopyElement(child, copy);
        return;
    }
    std::string cdata;
    if (GetCDataText(source, cdata)) SetCDataText(copy, cdata);
    else if (const std::string text = source.text(); !text.empty()) copy.setText(text);
}

XmlNode ChildOrCreate(XmlNode parent, const std::string& name) {
    XmlNode child = parent.child(name);
    return child ? child : parent.appendChild(name);
}

// A rich edit posts its document as RTF, text without a font of its own in
// the user's RTF document font. The element says it is binary when the form
// gave it no type: the server stores the bytes, not their base64.
void PostRichText(XmlNode target, const QTextEdit& edit) {
    // The type has to be on the element before the stream is written; a type the form declared is
    // left alone.
    if (target.attr("type").empty()) target.setAttr("type", DataSetTypeName(T::Binary));
    const TDocViewSettings& view = DocViewSettings();
    const TRtfDefaults defaults{view.DocRtfFont, view.DocRtfFontSize, view.DocRtfFontCharset};
    SetFieldAsStream(target, WriteRtf(*edit.document(), defaults), T::Binary);
}

}  // namespace

// ------------------------------------------------------------------ the save entry points

void TfrmUFDForm::PostChanges() {
    // A keep-open save that stopped at collecting or checking leaves this flag set, so an ordinary
    // save clears it first; otherwise SavingLoop would keep the window open.
    KeepOpenAfterPost = false;
    bool canPost = true;
    if (Editable) {
        // Collecting comes first because CheckFormValues validates the mappings that
        // CollectFormChanges reloads from the filled form.
        if (!CollectFormChanges() || !CheckFormValues()) return;
        if (OnFormPostChanges) OnFormPostChanges(nullptr, canPost);
        if (canPost) PostFormChanges();
    } else {
        // A form that can't be edited has nothing to collect or send: the handler is still asked,
        // and the window closes unless it refuses.
        if (OnFormPostChanges) OnFormPostChanges(nullptr, canPost);
        if (canPost) Close();
    }
}

void TfrmUFDForm::PostChangesDontClose() {
    if (!Editable) return;
    // Set before posting, because SavingLoop reads it to choose between resetting the modified
    // marks and closing the window.
    KeepOpenAfterPost = true;
    if (!CollectFormChanges() || !CheckFormValues()) return;
    bool canPost = true;
    if (OnFormPostChanges) OnFormPostChanges(nullptr, canPost);
    if (!canPost) return;
    PostFormChanges();
    JustPosted = true;
}

// Here the handler runs between the check and the collecting, so controls it changes are still
// collected; in the other two entry points it runs after both.
void TfrmUFDForm::PostChangesAndResetFields() {
    if (!Editable || !CheckFormValues()) return;
    bool canPost = true;
    if (OnFormPostChanges) OnFormPostChanges(nullptr, canPost);
    if (!canPost || !CollectFormChanges()) return;
    KeepOpenAfterPost = true;
    PostFormChanges();
    // The fields are reset after PostFormChanges, which builds the post document from the filled
    // form and the controls.
    ResetFields();
    JustPosted = true;
}

// ------------------------------------------------------------------ collecting

// A date being typed when the form is saved by a key (Ctrl+S) is the
// control's value, and marks it changed, before anything is read.
void TfrmUFDForm::TakeTypedDates() {
    for (auto* edit : findChildren<QDateTimeEdit*>()) TTypedDateEntry::Taken(edit);
}

// Walks the mapping entries and lets CollectEntry write each changed control's value into the
// entry's element. Returns false when a collector throws, and the save entry points then stop
// before posting.
bool TfrmUFDForm::CollectFormChanges() {
    TakeTypedDates();
    try {
        TUserFormMapping m;
        for (Template->FirstMapping(m); !Template->MappingEOF(); Template->NextMapping(m)) {
            QObject* control = m.Tag.empty() ? nullptr : FindControl(m.Tag);
            if (!control || !m.Element) continue;
            // An entry without a field element has nowhere to put a value, with two exceptions:
            // for Kind 1 CollectSingleValue creates the field, and for a relation target
            // CollectEntry writes the TARGET children itself.
            if (!m.Element.child() && m.Kind != 1 && m.Source != "RELATION.TARGET") continue;
            CollectEntry(m, control);
        }
        Template->SetPacketVersion(3);
        // The mappings are reloaded from the template document so that CheckValues sees the values
        // just collected and not those from loading.
        Mappings->LoadFromXML(&Template->Document(), true);
    } catch (const std::exception& e) {
        // Nothing is sent from a half-collected form; the user's changes stay.
        HostError(e.what());
        return false;
    }
    return true;
}

// Chooses the collector. The order matters: object selectors and code lists have their own element
// layout and must be caught before the general cases. A SourceField with a comma, such as
// "NAME,CODE", names several columns and is posted as rows.
void TfrmUFDForm::CollectEntry(const TUserFormMapping& m, QObject* control) {
    if (!ControlChanged(control)) return;
    if (ControlClass(control) == "TSELECTOBJECTEDIT") {
        // m is const, but an XmlNode is a handle, so the copy made here still changes the element
        // in the template.
        XmlNode(m.Element).setAttr("modified", "1");
        SetChildString(m.Element, "TARGET_ID", "TARGET_ID", control->property("InitKey_ID").toString().toStdString());
        SetChildString(m.Element, "TARGET_NAME", "TARGET_NAME", control->property("InitText").toString().toStdString());
        return;
    }
    if (m.Source == "PROPERTY.REG_LIST" && m.RegTypeId != 0) return CollectRegList(m, control);
    if (IsControlClass(control, {"TLISTVIEW", "TTREEVIEW", "TVIRTUALSTRINGTREE", "TADVSTRINGGRID"}) &&
        m.SourceField.find(',') != std::string::npos)
        return CollectRows(m, control);
    CollectSingleValue(m, control);
}

// Replaces the entry's content with one R per chosen code. With nothing chosen the entry stays
// marked as modified and has no rows. The exceptions thrown here are caught in CollectFormChanges,
// which stops the save.
void TfrmUFDForm::CollectRegList(const TUserFormMapping& m, QObject* control) {
    XmlNode entry = m.Element;
    entry.setAttr("modified", "1");
    RemoveAllChildNodes(entry);
    std::vector<int64_t> chosen;
    if (IsControlClass(control, {"TLISTBOX", "TCHECKLISTBOX"})) {
        chosen = ChosenCodeIds(control);
    } else if (auto* tree = qobject_cast<TVirtualStringTree*>(control)) {
        for (PVirtualNode node = tree->GetFirst(); node; node = tree->GetNext(node))
            if (tree->CheckState(node) == csCheckedNormal && node->Data)
                chosen.push_back(ColumnNumber(reinterpret_cast<TRegListValue*>(node->Data)->LIST_ID));
    } else {
        throw EKxError("unsupported component for PROPERTY.REG_LIST " + StoredClassName(control));
    }
    TKartexOpenDatabase* session = Session();
    TRegList* list = session ? session->RegLists.getRegTypeID(m.RegTypeId) : nullptr;
    if (!list) throw EKxError("Assertion failed: code list " + std::to_string(m.RegTypeId) + " is not cached");
    // Each id is looked up in the session's cached list because the list value writes its own row.
    // An id missing from that list stops the collecting instead of being dropped silently.
    for (int64_t id : chosen) {
        TRegListValue* value = list->FindByKey(std::to_string(id));
        if (!value) throw EKxError("Selected value was not found " + std::to_string(id));
        XmlNode row = entry.appendChild("R");
        value->SaveToXMLRow(row, TXmlRowFormat::fmtProperty);
    }
}

void TfrmUFDForm::CollectRows(const TUserFormMapping& m, QObject* control) {
    XmlNode entry = m.Element;
    entry.setAttr("modified", "1");
    RemoveAllChildNodes(entry);
    // Column names are matched to control columns by position: with "NAME,CODE", column 0 goes to
    // NAME and column 1 to CODE. Surplus names or columns on either side are ignored.
    const StringList columns = SplitCommaQuoted(AsciiUpperCase(m.SourceField));
    if (auto* view = qobject_cast<QTreeWidget*>(control); view && ControlClass(control) == "TLISTVIEW") {
        for (int i = 0; i < view->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = view->topLevelItem(i);
            const int state = ListItemState(item);
            // Only changed items are posted, so the rows describe the changes and not the whole
            // list.
            if (state == 0) continue;
            XmlNode row = entry.appendChild("R");
            AppendRowMarks(row, state, ListItemCut(*item));
            // The lower limit of 1 lets the first column be posted even when the item reports no
            // columns.
            for (size_t c = 0; c < columns.size() && static_cast<int>(c) < std::max(1, item->columnCount()); ++c)
                AppendCell(row, columns[c], item->text(static_cast<int>(c)).toStdString());
        }
    } else if (auto* grid = qobject_cast<QTableWidget*>(control)) {
        for (int r = 0; r < grid->rowCount(); ++r) {
            if (!GridRowModified(*grid, r)) continue;
            const int state = GridRowMark(*grid, r);
            XmlNode row = entry.appendChild("R");
            AppendRowMarks(row, state, state == 3);
            for (size_t c = 0; c < columns.size() && static_cast<int>(c) < grid->columnCount(); ++c) {
                // A grid position that never got an item has a null cell and is posted as an empty
                // one.
                const QTableWidgetItem* cell = grid->item(r, static_cast<int>(c));
                AppendCell(row, columns[c], cell ? cell->text().toStdString() : std::string());
            }
        }
    }
}

// Works in two stages. First it finds the element to write and its type, from a Kind 1 entry, a
// plain field or a property value; then it reads the control by its class and writes through the
// field writers. A property value stored in several parts fills valueParts and leaves target
// empty, so later branches fall back to valueParts[3], which is VALUE_DATA.
void TfrmUFDForm::CollectSingleValue(const TUserFormMapping& m, QObject* control) {
    XmlNode e = m.Element;
    T type = T::Unknown;
    if (!e.child() && m.Kind == 1) {
        type = static_cast<T>(GuessControlValueType(control));
        // The guessed type is stored on the new field, and the Kind 1 case below reads it back
        // from there.
        e.appendChild(m.SourceField).setAttr("type", DataSetTypeName(type));
    }
    e.setAttr("modified", "1");
    XmlNode target;
    bool propertyValue = false;
    TObjPropData record;
    std::vector<XmlNode> valueParts;  // VALUE_DATA_BINARY, VALUE_EXTENSION, VALUE_DATA_TO, VALUE_DATA
    if (m.Kind == 1) {
        target = e.child();
        type = FieldType(target);
    } else if (m.SourceField != "VALUE") {
        // The element the binder showed: the field's child, else the first.
        target = SelectValueElement(e, m.SourceField);
        if (target) type = FieldType(target);
    } else {
        propertyValue = true;
        TKartexOpenDatabase* session = Session();
        // The property record supplies what the rest depends on: the kind, the array flag, the
        // special kind and the list of fixed values.
        ReadObjPropData(SchemaVersion(), session ? &session->PropertyValues : nullptr, &record, e,
                        session ? &session->RegLists : nullptr);
        const int part = StrToValuePart(AsciiLowerCase(e.attr("data_part")));
        // An array memo has one value per line, so WriteArrayMemo rebuilds all rows and the
        // single-value path ends here.
        if (ControlClass(control) == "TMEMO" && m.IsArray) {
            WriteArrayMemo(e, control, m.SourceField, static_cast<T>(PropertyKindTypeCode(record.Kind)));
            return;
        }
        XmlNode row = e;
        // With flag 1 or 3 the value sits in an R row, which is created if there is none. For flag
        // 3 the first row is kept and its later siblings are removed: R1, R2, R3 becomes R1 alone,
        // so one value remains.
        if (record.FlagArray == 1 || record.FlagArray == 3) {
            row = e.child("R");
            if (row && record.FlagArray == 3)
                while (XmlNode next = row.nextSibling()) next.remove();
            if (!row) row = e.appendChild("R");
        }
        if (record.Kind == pkDocument || record.Kind == pkLongString || (record.SpecialKind == 3 && part == dpData)) {
            // The order of these names is relied on below by index: 0 binary, 1 extension, 2
            // data-to, 3 data.
            for (const char* name : {"VALUE_DATA_BINARY", "VALUE_EXTENSION", "VALUE_DATA_TO", "VALUE_DATA"})
                valueParts.push_back(ChildOrCreate(row, name));
        } else if (part != dpDisplay) {
            target = ChildOrCreate(row, part == dpDataTo ? "VALUE_DATA_TO" : part == dpExtension ? "VALUE_EXTENSION"
                                                                                                 : "VALUE_DATA");
        }
        // The extension is text whatever the property's kind is; the other parts take the type of
        // the kind.
        type = part == dpExtension ? T::String : static_cast<T>(PropertyKindTypeCode(record.Kind));
    }
    if (!target && valueParts.empty()) return;
    const std::string cls = ControlClass(control);
    if (cls == "TEDIT") {
        const std::string text = ControlText(control);
        if (!valueParts.empty()) {
            // A long value goes in full into the binary part, while VALUE_DATA holds the text
            // shortened to 255. A document typed into an edit also gets the extension "txt".
            SetFieldAsStream(valueParts[0], text, T::Binary);
            WriteFieldFromText(valueParts[3], ShortenText(text, 255), T::String);
            if (record.Kind == pkDocument) WriteFieldFromText(valueParts[1], "txt", T::String);
        } else {
            WriteFieldFromText(target, ShortenText(text, 255), type);
        }
    } else if (cls == "TMEMO") {
        WriteFieldFromText(target ? target : valueParts[3], ControlText(control), type);
    } else if (cls == "TRICHEDIT30") {
        // A property value takes the plain text of the rich edit; any other field takes the whole
        // document as RTF.
        if (propertyValue) WriteFieldFromText(target ? target : valueParts[3], ControlText(control), type);
        else PostRichText(target, *qobject_cast<QTextEdit*>(control));
    } else if (IsControlClass(control, {"TCOMBOBOX", "TLISTBOX", "TRADIOGROUP", "TLISTVIEW", "TADVSTRINGGRID"})) {
        // Applies to an integer field that is the entry's only child and no property value. With
        // the items "No" and "Yes", choosing the second posts 1.
        if (type == T::Integer && !propertyValue && e.children().size() <= 1) {
            // A yes/no list or a flag field posts the chosen index.
            int index = -1;
            if (auto* c = qobject_cast<QComboBox*>(control)) index = c->currentIndex();
            else if (auto* l = qobject_cast<QListWidget*>(control)) index = l->currentRow();
            else if (auto* g = qobject_cast<TVclRadioGroup*>(control)) index = g->ItemIndex();
            // Without a selection the index is -1 and the field keeps its earlier content.
            if (index >= 0) WriteFieldFromText(target, std::to_string(index), type);
            return;
        }
        const std::string text = SelectedItemText(control);
        if (!valueParts.empty()) {
            WriteFieldFromText(valueParts[3], text, T::String);
            // If the chosen text is one of the property's fixed values, the remaining parts are
            // taken from that value, so they stay consistent with the text. A negative result
            // means no match, and just VALUE_DATA is written. For a grid only VALUE_DATA_TO is
            // added.
            const int fixed = FindFixedValue(text, record.Values, false);
            if (fixed >= 0) {
                const TPropValueData& value = record.Values[static_cast<size_t>(fixed)];
                WriteFieldFromText(valueParts[2], value.DataTo, T::String);
                if (cls != "TADVSTRINGGRID") {
                    SetFieldAsStream(valueParts[0], value.DataBinary, T::Binary);
                    WriteFieldFromText(valueParts[1], value.Extension, T::String);
                }
            }
        } else {
            WriteFieldFromText(target, text, type);
        }
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        if (type != T::String || propertyValue) WriteFieldFromBoolean(target, button->isChecked(), type);
    } else if (auto* picker = qobject_cast<TDateTimePickerEx*>(control)) {
        const XmlNode where = target ? target : valueParts[3];
        // A picker can be empty, and its DateTime is then no value to store, so the field is set
        // to null.
        if (picker->HoldsValue())
            WriteFieldFromDateTime(where, type, picker->DateTime());
        else
            SetFieldNull(where);
    } else if (auto* calendar = qobject_cast<QCalendarWidget*>(control)) {
        // The calendar has no time of day; an invalid QTime with a valid date makes QDateTime use
        // midnight.
        WriteFieldFromDateTime(target, type, QDateTimeToDateTime(QDateTime(calendar->selectedDate(), QTime())));
    } else if (auto* barcode = qobject_cast<TBarcode*>(control)) {
        // A barcode the form's calculation or script changed is stored as its text (code and add-on).
        WriteFieldFromText(target ? target : valueParts[3], barcode->Text(), type);
    }
}

// ------------------------------------------------------------------ validating

bool TfrmUFDForm::CheckFormValues() {
    // Repeated here because PostChangesAndResetFields validates before it collects, so typed dates
    // may not have been taken yet.
    TakeTypedDates();
    TCheckMsgs msgs(Mappings.get());
    bool valid = Mappings->CheckValues(msgs);
    // The handler receives the result of the built-in check and can change it as well as the
    // messages, so it runs before the warning is shown.
    if (OnCheckValues) OnCheckValues(valid, msgs);
    if (!valid) ShowMessage(mtWarning, LangConst("MT_INVALIDVALUES", "Některé údaje jsou chybně zadány."), msgs.GetText());
    return valid;
}

// ------------------------------------------------------------------ the post document

bool TfrmUFDForm::BuildPostDocument(TUserFormTemplate& post) {
    // Builds a separate document from the filled form: header, record versions, SQL updates,
    // MAPPING and EXTRADATA. The copies are deep, so the template stays untouched. The result
    // tells whether there is an UPDATE_SQL or a posted mapping entry; record versions and
    // EXTRADATA alone don't count.
    XmlDocument& doc = post.Document();
    doc.setRoot("FORM");
    post.SetHeader(Template->GetHeader());
    post.SetFormKind(Template->GetFormKind());
    const int packet = Template->GetPacketVersion();
    if (packet > 0) doc.root().setAttr("packet_ver", std::to_string(packet));
    const XmlNode source = Template->Document().root();
    bool something = static_cast<bool>(source.child("UPDATE_SQL"));
    for (const XmlNode& version : source.children("REC_VERSION")) CopyElement(version, doc.root());
    for (const XmlNode& update : source.children("UPDATE_SQL")) CopyElement(update, doc.root());
    XmlNode mapping = doc.root().appendChild("MAPPING");
    if (const XmlNode own = source.child("MAPPING"))
        for (const XmlNode& entry : own.children()) {
            TUserFormMapping m;
            ReadUserFormMapping(entry, m);
            // DATA_BINARY entries are left out and don't count as something to send.
            if (m.SourceField == "DATA_BINARY") continue;
            CopyElement(entry, mapping);
            something = true;
        }
    XmlNode extra = doc.root().appendChild("EXTRADATA");
    for (QObject* control : findChildren<QObject*>()) {
        // Only the components the form's text declares: the inner parts of
        // widgets (the edit of a date picker) are no fields of the form.
        if (StoredClassName(control).empty()) continue;
        if (!IsControlClass(control, {"TEDIT", "TMEMO", "TRICHEDIT30", "TCOMBOBOX", "TLISTBOX", "TCHECKLISTBOX",
                                      "TCHECKBOX", "TRADIOBUTTON", "TRADIOGROUP", "TDATETIMEPICKEREX",
                                      "TMONTHCALENDAR", "TLISTVIEW", "TTREEVIEW", "TVIRTUALSTRINGTREE",
                                      "TADVSTRINGGRID", "TSELECTOBJECTEDIT"}))
            continue;
        const std::string name = AsciiUpperCase(control->objectName().toStdString());
        if (name.empty()) continue;
        // EXTRADATA takes the controls whose values MAPPING doesn't carry. An entry named like the
        // control that has a child element already holds the value, so posting it again would
        // duplicate it.
        const XmlNode entry = mapping.child(name);
        if (entry && entry.child()) continue;
        WriteControlToElement(control, extra.appendChild(name), {});
    }
    for (const std::string& line : ExtraParameters) {
        // A line without "=" is taken whole as the name, since substr up to npos returns all of
        // it. A parameter named like a control is skipped, because the control speaks for it.
        const std::string name = line.substr(0, line.find('='));
        if (name.empty() || FindControl(name)) continue;
        try {
            WriteControlToElement(nullptr, extra.appendChild(name), {});
        } catch (const std::exception&) {
            // a parameter name that is no element name carries nothing to post
        }
    }
    return something;
}

// Writes one EXTRADATA element. Without a control it is a string field holding the given text;
// with one, the text argument isn't used and both type and value come from the control. Unchanged
// controls are written too, just without the modified mark.
void TfrmUFDForm::WriteControlToElement(QObject* control, XmlNode element, const std::string& text) {
    if (!control) {
        element.setAttr("type", "string");
        WriteFieldFromText(element, text, T::String);
        return;
    }
    const T type = static_cast<T>(GuessControlValueType(control));
    element.setAttr("type", DataSetTypeName(type));
    if (ControlTag(control) == 1) element.setAttr("modified", "1");
    if (auto* button = qobject_cast<QAbstractButton*>(control)) return WriteFieldFromBoolean(element, button->isChecked(), type);
    if (auto* picker = qobject_cast<TDateTimePickerEx*>(control)) {
        if (!picker->HoldsValue()) return SetFieldNull(element);
        return WriteFieldFromDateTime(element, type, picker->DateTime());
    }
    if (auto* calendar = qobject_cast<QCalendarWidget*>(control))
        return WriteFieldFromDateTime(element, type, QDateTimeToDateTime(QDateTime(calendar->selectedDate(), QTime())));
    if (IsControlClass(control, {"TRICHEDIT30"})) return PostRichText(element, *qobject_cast<QTextEdit*>(control));
    if (IsControlClass(control, {"TEDIT", "TMEMO"})) return WriteFieldFromText(element, ControlText(control), type);
    WriteFieldFromText(element, SelectedItemText(control), type);
}

// Sends the form, or writes it to PostToFileName when one is set. The document frames with unsaved
// changes are noted first, because SavingLoop saves them after the form.
void TfrmUFDForm::PostFormChanges() {
    // Frames left from an earlier save that didn't finish must not be saved again from an old
    // list.
    DocumentFramesToSave.clear();
    TUserFormTemplate post;
    const bool something = BuildPostDocument(post);
    for (QObject* frame : findChildren<QObject*>())
        if (FrameWithChanges(frame)) DocumentFramesToSave.emplace_back(frame);
    if (!something) {
        // With nothing to send, no answer will come to continue the save, so the loop is started
        // directly. A save to a file doesn't start it.
        if (PostToFileName.empty()) SavingLoopStep(nullptr);
        return;
    }
    // SavingLoop sets this once it triggers a frame's save; a new post starts without that mark.
    DocumentsSaved = false;
    if (!PostToFileName.empty()) {
        post.Document().saveFile(PostToFileName);
        return;
    }
    SendPostDocument(post);
}

void TfrmUFDForm::SendPostDocument(TUserFormTemplate& post) {
    // The notification and the handler come before the text is made, but the post document is
    // already built, so controls changed in the handler don't reach this post.
    Notifier().NotifyFrom(static_cast<void*>(this), ClassName(), "BeforePostForm");
    if (BeforePostChanges) BeforePostChanges(this);
    OwnPost = true;
    const std::string stream = post.Document().saveMemory();
    TKartexOpenDatabase* session = Session();
    if (!session) return;
    // The server gets the keys as one text, for example "SOL_ID=5,OBJECT_ID=17". Databases with a
    // UFDLevel of 2 or more use the second form of the command.
    const std::string params = "SOL_ID=" + std::to_string(GetSolId()) + ",OBJECT_ID=" + std::to_string(ObjectKey.ID);
    SendStream(stream, session->DbInfo.UFDLevel >= 2 ? "postObjectForm2" : "postObjectForm", params);
}

// ------------------------------------------------------------------ the answer

void TfrmUFDForm::ApplyPostResult(std::string_view stream) {
    // Brings the template up to date with what the server stored, so a further save from the same
    // window works with the new ids and record version. An answer that can't be parsed is reported
    // and changes nothing.
    XmlDocument answer;
    try {
        answer = XmlDocument::LoadMemory(stream);
    } catch (const std::exception& e) {
        return HostError(e.what());
    }
    const XmlNode root = answer.root();
    if (!root) return;
    // The version is taken before the MAPPING check, so it is kept even for a form without
    // mappings.
    if (const XmlNode version = root.child("REC_VERSION"))
        setRecVersion(ColumnNumber(version.attr("oid")), DotStrToFloat(version.attr("lump")));
    const XmlNode mapping = Template->Document().root().child("MAPPING");
    if (!mapping) return;
    for (const XmlNode& record : root.children()) {
        if (record.name() == "REC_VERSION") continue;
        ApplyChangeRecord(mapping, record);
    }
}

// objectId works both ways: 0 takes over the id stored in the form, any other value must equal it.
// If the form holds 17, asking for 18 returns false with lump 0.
bool TfrmUFDForm::getRecVersion(int64_t& objectId, double& lump) const {
    lump = 0;
    const XmlNode version = Template->HasRoot() ? Template->Document().root().child("REC_VERSION") : XmlNode();
    if (!version) return false;
    const int64_t oid = ColumnNumber(version.attr("oid"));
    if (objectId == 0) objectId = oid;
    if (oid != objectId) return false;
    lump = DotStrToFloat(version.attr("lump"));
    return true;
}

void TfrmUFDForm::setRecVersion(int64_t objectId, double lump) {
    if (!Template->HasRoot()) return;
    // The element is reused if present, so the form keeps a single version to compare with.
    // FloatToDotStr matches the DotStrToFloat used for reading.
    XmlNode version = ChildOrCreate(Template->Document().root(), "REC_VERSION");
    version.setAttr("oid", std::to_string(objectId));
    version.setAttr("lump", FloatToDotStr(lump));
}

// True means a request is on its way and the caller must wait. False means there is no record
// version with a usable id, so SavingLoop goes on to finish at once.
bool TfrmUFDForm::RequestRecVersion() {
    const XmlNode version = Template->HasRoot() ? Template->Document().root().child("REC_VERSION") : XmlNode();
    const int64_t oid = version ? ColumnNumber(version.attr("oid")) : 0;
    if (oid == 0) return false;
    // The pending mark and the timer are set before the command goes out, so the wait is already
    // in place when an answer arrives.
    RecVerPending = true;
    // An answer that never comes ends the wait after the time-out.
    TimerRecVer.start();
    SendCommand("getRecVer", "oid=" + std::to_string(oid));
    return true;
}

// One pass of the work that follows the form's own post: a document frame first, then the record
// version if any frame was saved, then the finish. Passes that start a save or a request return
// early and need a later call to go on.
void TfrmUFDForm::SavingLoop() {
    if (!DocumentFramesToSave.empty()) {
        // Whether the frame still has changes is asked again on each pass. A frame that has just
        // been saved no longer offers an action, so it is removed and the next one gets its turn.
        if (QAction* post = FrameWithChanges(DocumentFramesToSave.back().data())) {
            // The frame saves and then calls the save loop's step with itself.
            DocumentsSaved = true;
            post->trigger();
        } else {
            DocumentFramesToSave.pop_back();
            SavingLoopStep(nullptr);
        }
        return;
    }
    if (DocumentsSaved && RequestRecVersion()) {
        // Cleared once the request is sent; otherwise the next pass would ask for the version
        // again and never reach the finish.
        DocumentsSaved = false;
        return;
    }
    IsNew = false;
    DocumentsSaved = false;
    // The marks are reset before the handlers run, so anything a handler changes afterwards still
    // counts as a new change.
    if (KeepOpenAfterPost) ResetAllModified();
    Notifier().NotifyFrom(static_cast<void*>(this), ClassName(), "AfterPostForm");
    if (OwnPost && OnHostPosted) OnHostPosted(*this, ObjectKey);
    if (AfterPostChanges) AfterPostChanges(this);
    if (KeepOpenAfterPost) {
        // Cleared only after the handlers, which therefore still see that the window stays open.
        // The next save has to ask for it anew.
        KeepOpenAfterPost = false;
        return;
    }
    // Both flags are set before Close so that the closing code finds them in place.
    JustPosted = true;
    DoNotAskToSave = true;
    Close();
}

// ------------------------------------------------------------------ the failure message

std::string TfrmUFDForm::ValidationColumnText(const std::string& failure) {
    static const std::string kPhrase = "validation error for column";
    const size_t at = failure.find(kPhrase);
    if (at == std::string::npos) return {};
    // Skips the phrase and the one character after it, then takes the text up to the next blank or
    // the end.
    size_t start = at + kPhrase.size() + 1;
    size_t end = failure.find(' ', start);
    if (end == std::string::npos) end = failure.size();
    std::string column = failure.substr(start, end - start);
    // Firebird 3 names the table too: "T"."C", with the separator before the blank.
    if (!column.empty() && column.back() == ',') column.pop_back();
    // The search runs from the right, so the last name is kept. "T"."C", first loses its comma,
    // then is cut to "C", then loses its quotes, and the result is (C).
    if (const size_t dot = column.rfind("\".\""); dot != std::string::npos) column = column.substr(dot + 2);
    if (column.size() >= 2 && column.front() == '"' && column.back() == '"') column = column.substr(1, column.size() - 2);
    return "(" + column + ")";
}

// Chooses among three messages by the failure text in HintText. Anything other than a validation
// error or code 27 is shown as a plain error; those two get the validation message, with the
// column name when the text gives one.
void TfrmUFDForm::ShowPostFailure() {
    const bool validation = HintText.find("validation error for column") != std::string::npos;
    if (!validation && HintText.find("Error Code: 27") == std::string::npos) {
        AskUser(LangConst("MT_FORMPOSTERROR", "Uložení formuláře selhalo."), LangConst("MT_ERROR", "Chyba"),
                MB_OK | MB_ICONERROR, HintText);
        return;
    }
    std::string column = validation ? ValidationColumnText(HintText) : std::string();
    // A missing object name is the one column with a sentence of its own. The comparison includes
    // the brackets, because ValidationColumnText adds them.
    if (column == "(NAME)") column = LangConst("MT_VALID_OBJECT_NAME", "Název objektu musí být vyplněn.");
    const std::string text = LangConst("MT_FORMPOSTERROR", "Uložení formuláře selhalo.") + "\\n" +
                             LangFormat("MT_FORMPOSTERROR_VALIDATION", {column}, "%s");
    ShowMessage(mtInformation, text, HintText);
}

}  // namespace kx
