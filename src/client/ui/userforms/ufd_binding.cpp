// Binding a filled form's mapping entries to the window's controls: the
// value element of an entry, its display text, and what each control class
// takes from a statement entry or from the object's own data.
#include <QAbstractButton>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "client/core/caches/user_record_lists.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/records/client_records.h"
#include "client/core/records/record_keys.h"
#include "client/core/records/record_readers.h"
#include "client/core/records/record_vocabularies.h"
#include "client/core/records/reg_lists.h"
#include "client/core/records/typed_values.h"
#include "client/core/session/open_databases.h"
#include "client/ui/admin/security/security_rights_frame.h"
#include "client/ui/documents/doc_frame.h"
#include "client/ui/documents/values/barcode_component.h"
#include "client/ui/framework/preview_pane.h"
#include "client/ui/userforms/reg_list_tree_item.h"
#include "client/ui/userforms/ufd_binding_rules.h"
#include "client/ui/userforms/ufd_controls.h"
#include "client/ui/userforms/ufd_files.h"
#include "client/ui/userforms/ufd_form.h"
#include "common/language/language_manager.h"
#include "common/records/dataset_fields.h"
#include "common/records/object_records.h"
#include "common/text/colour_utils.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/text/time_utils.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/components/component_factory_state.h"
#include "common/ui/components/component_factory_widgets.h"
#include "common/ui/controls/date_time_picker_ex.h"
#include "common/ui/model/component_model.h"
#include "common/ui/richtext/rich_text_edit.h"

namespace kx {

namespace {

QString QB(const std::string& text) { return QString::fromStdString(text); }

// A picker whose component text gives no format shows a date property as a
// date and a time property as a time; its own format (a date with a time)
// is for date-times.
void FormatPickerByKind(TDateTimePickerEx& picker, int kind) {
    const TComponentState* state = TComponentState::Of(&picker);
    if (state && state->StoredProperty("Format")) return;
    if (kind == vkDate && !picker.TimeKind) picker.SetFormatString("d.M.yyyy");
    else if (kind == vkTime) picker.SetFormatString("HH:mm:ss");
}

// No check box is drawn: an empty value shows empty, unchecked, with or
// without one (not today's date, which would look stored).
void ShowBoundDate(TDateTimePickerEx& picker, TDateTime value) {
    // Checked is set after the date, so the flag follows the value even if setting the date
    // touches it.
    picker.SetDateTime(value);
    picker.Checked = value != 0;
}

// Replaces the items of a combo box, list box or radio group; another control is left alone.
void SetItemsOf(QObject* control, const std::vector<std::string>& items) {
    QStringList list;
    for (const std::string& item : items) list << QB(item);
    if (auto* c = qobject_cast<QComboBox*>(control)) {
        c->clear();
        c->addItems(list);
    } else if (auto* l = qobject_cast<QListWidget*>(control)) {
        l->clear();
        l->addItems(list);
    } else if (auto* g = qobject_cast<TVclRadioGroup*>(control)) {
        g->SetItems(list);
    }
}

int ItemCount(const QObject* control) {
    if (auto* c = qobject_cast<const QComboBox*>(control)) return c->count();
    if (auto* l = qobject_cast<const QListWidget*>(control)) return l->count();
    if (auto* g = qobject_cast<const TVclRadioGroup*>(control)) return static_cast<int>(g->Items().size());
    return 0;
}

// Returns -1 when the text is not among the items and also for a control that has no items, so
// callers need no check of the class.
int IndexOfItem(const QObject* control, const std::string& text) {
    if (auto* c = qobject_cast<const QComboBox*>(control)) return c->findText(QB(text), Qt::MatchExactly);
    if (auto* l = qobject_cast<const QListWidget*>(control)) {
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->text() == QB(text)) return i;
        return -1;
    }
    if (auto* g = qobject_cast<const TVclRadioGroup*>(control)) return static_cast<int>(g->Items().indexOf(QB(text)));
    return -1;
}

void SetItemIndex(QObject* control, int index) {
    // For a combo or list, -1 and an index past the end both clear the choice, so the result of
    // IndexOfItem can be passed in unchecked. The radio group gets the index as it is.
    if (auto* c = qobject_cast<QComboBox*>(control)) c->setCurrentIndex(index < c->count() ? index : -1);
    if (auto* l = qobject_cast<QListWidget*>(control)) l->setCurrentRow(index < l->count() ? index : -1);
    if (auto* g = qobject_cast<TVclRadioGroup*>(control)) g->SetItemIndex(index);
}

// The style is read from the properties stored with the form, since a QComboBox has no such style
// to ask for.
bool IsSimpleCombo(const QObject* control) {
    const TComponentState* state = TComponentState::Of(control);
    const TComponentProperty* style = state ? state->StoredProperty("Style") : nullptr;
    return qobject_cast<const QComboBox*>(control) && style && SameTextAscii(style->Value.text, "csSimple");
}

// The yes/no items, unless exactly two items are there already.
void EnsureYesNoItems(QObject* control) {
    if (ItemCount(control) == 2) return;
    // The order matters: "no" is item 0 and "yes" is item 1, so a stored flag of 0 or 1 serves
    // directly as the item index.
    SetItemsOf(control, {LangConst("STR_NO", "Ne"), LangConst("STR_YES", "Ano")});
}

void SelectOrSetText(QObject* control, const std::string& text) {
    auto* c = qobject_cast<QComboBox*>(control);
    if (!c) return;
    if (!c->isEditable()) {
        const int index = c->findText(QB(text), Qt::MatchExactly);
        if (index >= 0) return c->setCurrentIndex(index);
        c->setEditable(true);
        c->setEditText(QB(text));
        c->setEditable(false);
        return;
    }
    // An editable combo takes the text as it is, whether or not it is one of the items.
    c->setEditText(QB(text));
}

// The page becomes active; with RaggedRight the other tabs are hidden.
void ActivatePage(QTabWidget& tabs, int index) {
    // Callers pass -1 for a page they did not find; the active page then stays, and no tab is
    // hidden.
    if (index < 0 || index >= tabs.count()) return;
    tabs.setCurrentIndex(index);
    const TComponentState* state = TComponentState::Of(&tabs);
    const TComponentValue* ragged = state ? state->KeptValue("RaggedRight") : nullptr;
    const TComponentProperty* stored = state ? state->StoredProperty("RaggedRight") : nullptr;
    // A kept value wins over the stored property, which is used when there is no kept one.
    if (!ragged && stored) ragged = &stored->Value;
    if (!ragged || !SameTextAscii(ragged->text, "True")) return;
    for (int i = 0; i < tabs.count(); ++i) tabs.setTabVisible(i, i == index);
}

// Writes the value's bytes to the file, replacing its content; false when the file could not be
// opened or written.
bool WriteValueFile(const XmlNode& value, const std::filesystem::path& file) {
    std::string bytes;
    GetFieldAsStream(value, bytes);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

void LoadControlFile(QObject* control, const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return;
    // Controls other than an image get just this property with the path. For a missing file
    // neither the property nor the picture changes.
    control->setProperty("kxFileName", QB(file.string()));
    if (auto* image = qobject_cast<TVclImage*>(control)) image->SetPicture(QPixmap(QB(file.string())));
}

// A text in a barcode of the form: without a format of its own the barcode
// keeps the type and rotation the form gave it.
void ShowBarcodeText(TBarcode& barcode, const std::string& text, const std::string& format) {
    // SetText leaves the format of the barcode alone; SetFormattedText brings one in.
    if (format.empty()) barcode.SetText(text);
    else barcode.SetFormattedText(text, format);
}

// An entry names either the barcode's type (barcode_type) or the format its text is shown in.
void BindBarcode(TBarcode& barcode, const XmlNode& entry, const std::string& text) {
    const std::string typeFlag = AsciiLowerCase(entry.attr("barcode_type"));
    if (typeFlag == "1" || typeFlag == "true") barcode.SetTypeByName(text);
    else ShowBarcodeText(barcode, text, entry.attr("formatted"));
}

// The key columns that hold a GUID depend on the entry's source object; a source not named here
// uses the last set.
TRPL_KEY_NAMES GuidKeyNames(const std::string& sourceObject, int gen) {
    if (sourceObject == "PROPERTY" || sourceObject == "PARENT_PROPERTY") return KeyNames(16, gen);
    if (sourceObject == "RELATION") return KeyNames(17, gen);
    return KeyNames(7, gen);
}

}  // namespace

// ------------------------------------------------------------------ display texts

std::string TfrmUFDForm::UserFormValueText(const XmlNode& value, const TUserFormMapping& m, bool fromRecord,
                                           const TObjPropData* record, int valuePart) {
    if (fromRecord && record) {
        switch (valuePart) {
        case dpData: return FormatValueText(record->Data, record->Kind, record->SpecialKind, false);
        case dpDataTo: return FormatValueText(record->DataTo, record->Kind, record->SpecialKind, false);
        case dpExtension: return record->Extension;
        default: return FormatObjPropValue(*record);
        }
    }
    const std::string& field = m.SourceField;
    const int gen = SchemaVersion();
    // These two come before the test for an empty value, because their key is read from the
    // entry's element. A database part 2 and an ID 15 give "2,15".
    if (field == "ICON" || field == "GUID") {
        TRPL_KEY key;
        ReadRplKey(m.Element, key, field == "ICON" ? KeyNames(8, gen) : GuidKeyNames(m.SourceObject, gen));
        return std::to_string(key.DbID) + "," + std::to_string(key.ID);
    }
    if (!value) return {};
    // The readable name stands in another column of the same row, so it is looked up from the
    // parent.
    if (field == "TARGET") return GetColumnText(value.parent(), "TARGET_NAME");
    if (field == "KIND") return LangConst("STR_PROPKIND_" + std::to_string(GetFieldAsInteger(value)));
    if (field == "SPECIAL_KIND") return LangConst("STR_PROPSPECIAL_" + std::to_string(GetFieldAsInteger(value)));
    if (IsFlagField(field))
        return GetFieldAsInteger(value) != 0 ? LangConst("STR_YES", "Ano") : LangConst("STR_NO", "Ne");
    return GetFieldAsString(value);
}

// ------------------------------------------------------------------ the binder

void TfrmUFDForm::AssignDataToDFMComponent(QObject* control, const TUserFormMapping& m, bool reset) {
    // Entry point of the binder. It finds the value of a mapping entry and passes control and
    // value to BindSqlEntry for a statement (Kind 1) or BindSpecificEntry for the object's own
    // data; an entry without a value goes to BindWithoutValue.
    if (!control || !m.Element) return;
    const std::string cls = ControlClass(control);
    XmlNode value;
    if (m.Kind == 1) {
        // Controls that can show many rows first look for the rows of the whole statement. The
        // others, and these when no rows are found, start from the entry's own first child.
        if (IsControlClass(control, {"TLISTVIEW", "TVIRTUALSTRINGTREE", "TTREEVIEW", "TADVSTRINGGRID", "TLISTBOX",
                                     "TCOMBOBOX", "TRADIOGROUP"}))
            value = FindSelectStatementRows(Template->Document(), m.SourceObject);
        if (!value) value = m.Element.child();
        if (value) BindSqlEntry(control, m, value, reset);
        else BindWithoutValue(control, m, reset);
    } else {
        value = SelectValueElement(m.Element, m.SourceField);
        if (value) BindSpecificEntry(control, m, value, reset);
        else BindWithoutValue(control, m, reset);
    }
    if (reset) {
        // Done after the binding, because filling a control can mark it as changed. Tag 0 means
        // unchanged; RegListNodeChecked sets it to 1 when the user changes a tree.
        SetControlTag(control, 0);
        SetEditModified(control, false);
    }
}

// Fills a control from a statement's result. value is the first cell or the first row, depending
// on what the caller found, and list controls walk on from it through its siblings.
void TfrmUFDForm::BindSqlEntry(QObject* control, const TUserFormMapping& m, const XmlNode& value, bool reset) {
    const std::string cls = ControlClass(control);
    const std::string text = GetFieldAsString(value);
    if (IsControlClass(control, {"TPANEL", "TGROUPBOX", "TTABSHEET", "TLABEL", "TBUTTON", "TJVXPBUTTON"})) {
        SetControlCaption(control, text);
    } else if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
        int index = -1;
        // An integer column is the index of the page; another type is taken as the component name
        // of a page. A name that is not found leaves -1, and the active page stays.
        if (FieldType(value) == TDataSetFieldType::Integer) index = static_cast<int>(GetFieldAsInteger(value));
        else if (QWidget* page = qobject_cast<QWidget*>(FindComponent(tabs, text)))
            index = tabs->indexOf(page);
        ActivatePage(*tabs, index);
    } else if (cls == "TEDIT" || cls == "TMEMO") {
        SetControlText(control, text);
        if (reset) SetEditModified(control, false);
    } else if (cls == "TRICHEDIT30") {
        std::string bytes;
        // Rich text is read as bytes, not through the text form of the field, and LoadRichTextInto
        // works out what they hold.
        GetFieldAsStream(value, bytes);
        if (auto* r = qobject_cast<QTextEdit*>(control)) LoadRichTextInto(*r, bytes);
        if (reset) SetEditModified(control, false);
    } else if (cls == "TCOMBOBOX" || cls == "TLISTBOX" || cls == "TRADIOGROUP") {
        // A simple combo acts as an input field: it gets the one value as text, and its list is
        // not filled.
        if (cls == "TCOMBOBOX" && IsSimpleCombo(control)) {
            SetControlText(control, text);
            return;
        }
        std::vector<std::string> items;
        // Elements named "R" are rows, and the item is their column SourceField. Otherwise the
        // siblings are the values themselves and their own text is the item.
        const bool rows = value.name() == "R";
        for (XmlNode at = value; at; at = at.nextSibling())
            items.push_back(rows ? GetColumnText(at, m.SourceField) : at.text());
        SetItemsOf(control, items);
        // The entry's own first child is the current value, also when the items came from the
        // statement's rows. Without it an empty text is searched, which normally leaves nothing
        // chosen.
        SetItemIndex(control, IndexOfItem(control, m.Element.child() ? m.Element.child().text() : std::string()));
    } else if (auto* view = qobject_cast<QTreeWidget*>(control); view && cls == "TLISTVIEW") {
        // For lists and grids SourceField holds several column names separated by commas; they are
        // upper-cased for the lookup in the rows.
        const StringList columns = SplitCommaQuoted(AsciiUpperCase(m.SourceField));
        // Fetched once for all rows. The rows get a pointer into this optional, so it has to live
        // until the loop ends.
        const std::optional<TUfdRowIcons> icons = RowIcons();
        view->clear();
        AssignListImages(view, columns, SchemaVersion());
        for (XmlNode row = value; row; row = row.nextSibling("R"))
            FillListItemFromRow(*view, row, columns, icons ? &*icons : nullptr);
        // The first row becomes current, so the view starts with a selection when it has rows.
        if (view->topLevelItemCount() > 0) view->setCurrentItem(view->topLevelItem(0));
    } else if (auto* grid = qobject_cast<QTableWidget*>(control)) {
        const StringList columns = SplitCommaQuoted(AsciiUpperCase(m.SourceField));
        const std::optional<TUfdRowIcons> icons = RowIcons();
        AssignListImages(grid, columns, SchemaVersion());
        FillGridFromRows(*grid, value, columns, icons ? &*icons : nullptr);
    } else if (cls == "TCHECKBOX" || cls == "TRADIOBUTTON") {
        // The column type decides what is bound: a string becomes the caption, another type sets
        // the check, with false as the default.
        if (FieldType(value) != TDataSetFieldType::String)
            static_cast<QAbstractButton*>(control)->setChecked(GetFieldAsBoolean(value, false));
        else
            SetControlCaption(control, text);
    } else if (auto* picker = qobject_cast<TDateTimePickerEx*>(control)) {
        ShowBoundDate(*picker, GetFieldAsDateTime(value));
        AttachDateTimePopup(picker);
    } else if (auto* calendar = qobject_cast<QCalendarWidget*>(control)) {
        calendar->setSelectedDate(DateTimeToQDateTime(GetFieldAsDateTime(value)).date());
    } else if (auto* barcode = qobject_cast<TBarcode*>(control)) {
        BindBarcode(*barcode, m.Element, text);
    } else if (cls == "TWEBBROWSER") {
        // The browser does not get the text now; it is queued until the form has loaded.
        QueueAfterLoad(control, text);
    } else if (cls == "TIMAGE" || cls == "TMEDIAPLAYER2") {
        BindFileControl(control, m, value, {});
    } else if (cls == "TSELECTOBJECTEDIT") {
        // A select-object edit can hold just the target of a relation, so another source stops the
        // binding with an exception.
        if (m.Source != "RELATION.TARGET") throw EKxError("Assertion failed: " + m.Source);
        BindRelationTarget(control, value);
    } else if (auto* frame = qobject_cast<TfrmDocFrame*>(control); frame && m.SourceField == "DATA_BINARY") {
        // The document's key comes from the two columns after the binary one, so the statement has
        // to select data, database and ID in this order. If either is missing, the frame is not
        // initialised.
        const XmlNode db = value.nextSibling(), id = db ? db.nextSibling() : XmlNode();
        if (!db || !id) return;
        TfrmDocFrame::TBinding binding;
        binding.Key = {ColumnNumber(db.text()), ColumnNumber(id.text())};
        // 1 and 3 are history, 2 and 3 are relation. A destination of 3 sets both flags, and 0 or
        // an absent attribute sets neither.
        const int destination = static_cast<int>(ColumnNumber(value.attr("destination")));
        // The frame can be more restricted than the form but not less: either one being read-only
        // is enough.
        binding.ReadOnly = !Editable || frame->ReadOnly();
        binding.IsHistory = destination == 1 || destination == 3;
        binding.IsRelation = destination == 2 || destination == 3;
        InitializeDocumentFrame(*frame, binding);
    } else if (cls == "TFRMSECURITYRIGHTS4" || cls == "TFRMPREVIEWFRAME") {
        // These frames are bound through a GUID field, not a statement, so here they stay as they
        // are and are reported only when the debug setting is on.
        if (KartexConf().ufdDebugSrv)
            ReportError("AssignDataToDFMComponent", "Invalid SQL Mapping for " + control->objectName().toStdString() +
                                                        " (" + StoredClassName(control) + ") != " + m.SourceObject +
                                                        "." + m.SourceField);
    }
}

// Sets up a control whose entry has no value, so that it still gets its locks, lists, icons and
// popup. Controls without a rule here keep what the form gave them.
void TfrmUFDForm::BindWithoutValue(QObject* control, const TUserFormMapping& m, bool) {
    const std::string cls = ControlClass(control);
    if (m.Kind == 0) {
        // A system field stays closed to input even when it is empty.
        if (cls == "TEDIT" && (IsSystemField(m.SourceField) || IsSystemField(m.Source))) SetReadOnly(control, true);
        if (cls == "TBUTTON" || cls == "TJVXPBUTTON") qobject_cast<QWidget*>(control)->setEnabled(Editable);
        // The possible targets are still listed, so that one can be chosen; the empty display text
        // stands for no current name.
        if (m.Source == "RELATION.TARGET" && IsControlClass(control, {"TCOMBOBOX", "TLISTBOX", "TLISTVIEW"}))
            BindRelationTargetList(control, m, {});
    }
    if (auto* picker = qobject_cast<TDateTimePickerEx*>(control)) {
        ShowBoundDate(*picker, 0);
        AttachDateTimePopup(picker);
    }
    // An sql entry's list view or grid takes the image lists of its column list.
    if (m.Kind == 1 && (cls == "TLISTVIEW" || qobject_cast<QTableWidget*>(control)))
        AssignListImages(control, SplitCommaQuoted(AsciiUpperCase(m.SourceField)), SchemaVersion());
}

// Fills a control from a field of the object, property or relation. Typed fields are first read
// into record, the display text is made once, and then the control's class decides how the two are
// used. Several branches return early, so code added at the end would not run for all controls.
void TfrmUFDForm::BindSpecificEntry(QObject* control, const TUserFormMapping& m, XmlNode value, bool reset) {
    const std::string cls = ControlClass(control);
    const std::string& field = m.SourceField;
    TKartexOpenDatabase* session = Session();
    TObjPropData record;
    bool fromRecord = false;
    int part = dpDisplay;
    // All four fields are read into the typed record, but fromRecord is set for just two of them.
    // The binary fields fill record as well, while their control is bound from the raw value.
    if (field == "VALUE" || field == "DATA_BINARY" || field == "DATA_BINARY_NC" || field == "REG_LIST") {
        ReadObjPropData(SchemaVersion(), session ? &session->PropertyValues : nullptr, &record, m.Element,
                        session ? &session->RegLists : nullptr);
        part = StrToValuePart(AsciiLowerCase(m.Element.attr("data_part")));
        fromRecord = field == "VALUE" || field == "REG_LIST";
    } else if (field == "LIST_VALUES") {
        // The allowed values have their own element; without it record stays as constructed, and
        // the lists filled from it get nothing from there.
        if (const XmlNode values = m.Element.child("VALUES")) {
            record.Clear();
            ReadObjPropData(SchemaVersion(), session ? &session->PropertyValues : nullptr, &record, values,
                            session ? &session->RegLists : nullptr);
        }
    }
    const bool relationTarget = m.Source == "RELATION.TARGET";
    const std::string display = UserFormValueText(value, m, fromRecord, &record, part);
    // Either name is enough: a system field read from an ordinary source is locked, and so is an
    // ordinary field of a system source.
    const bool system = IsSystemField(field) || IsSystemField(m.Source);

    // Code lists and allowed values fill the control with choices, not with one value. This block
    // ends in a return, so a control of another class is left untouched for these two sources.
    if (m.Source == "PROPERTY.REG_LIST" || m.Source == "PROPERTY.LIST_VALUES") {
        if (auto* tree = qobject_cast<TVirtualStringTree*>(control)) {
            // The tree needs a real code list; allowed values without one do not fill it.
            if (field == "REG_LIST" && record.RegList) FillRegListTree(tree, *record.RegList, ChainRegListIds(record));
            return;
        }
        if (IsControlClass(control, {"TMEMO", "TLISTBOX", "TCHECKLISTBOX", "TCOMBOBOX"})) {
            std::vector<std::string> lines;
            std::vector<int64_t> ids;
            // ids runs parallel to lines, so MarkChosenCodes can find the item of a chosen code by
            // its position. The other way of filling leaves ids empty, and marking is skipped
            // there unless the record has a code list.
            if (field == "REG_LIST" && record.RegList) record.RegList->AssignToStrings(lines, &ids);
            else FillPropertyValueStrings(lines, record, dpDisplay, false);
            if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
                QStringList text;
                for (const std::string& line : lines) text << QB(line);
                memo->setPlainText(text.join('\n'));
                // Filling the memo is not an edit by the user, so its modified mark is cleared.
                memo->document()->setModified(false);
                return;
            }
            SetItemsOf(control, lines);
            if (m.Source == "PROPERTY.REG_LIST" && record.RegList)
                MarkChosenCodes(control, ids, ChainRegListIds(record));
        }
        return;
    }

    if (IsControlClass(control, {"TPANEL", "TGROUPBOX", "TTABSHEET", "TLABEL"})) {
        SetControlCaption(control, display);
    } else if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
        int index = -1;
        // The display text is tried as the name of a page first; if there is none, the field is
        // read as a page index.
        if (QWidget* page = qobject_cast<QWidget*>(FindComponent(tabs, display))) index = tabs->indexOf(page);
        if (index < 0) index = static_cast<int>(GetFieldAsInteger(value));
        ActivatePage(*tabs, index);
    } else if (cls == "TSELECTOBJECTEDIT") {
        if (!relationTarget) throw EKxError("Assertion failed: " + m.Source);
        BindRelationTarget(control, value);
    } else if (cls == "TBUTTON" || cls == "TJVXPBUTTON") {
        // A button bound to an icon or a relation target keeps the caption from the form. Others
        // show the value, and all of them follow the form's edit state.
        if (field != "ICON" && !relationTarget) SetControlCaption(control, display);
        qobject_cast<QWidget*>(control)->setEnabled(Editable);
    } else if (cls == "TEDIT" || cls == "TMEMO") {
        if (cls == "TMEMO" && field != "VALUE") {
            // The value is either the field itself or an element around a row. For the field
            // DESCRIPTION, a DESCRIPTION element is shown directly, while another element is
            // searched for R and DESCRIPTION inside it. If that is missing too, the memo stays
            // empty.
            SetControlText(control, value.name() == field ? GetFieldAsString(value) : std::string());
            if (value.name() != field)
                if (const XmlNode row = value.child("R"); row && row.child(field))
                    SetControlText(control, GetFieldAsString(row.child(field)));
        } else if (cls == "TMEMO" && m.IsArray) {
            FillMemoFromArrayValue(control, record);
        } else {
            SetControlText(control, display);
        }
        if (fromRecord) ApplyValueFlagColour(control, record);
        // The lock is set after the text, and a control that is read-only already is not touched
        // again.
        if (system && !IsReadOnlyEdit(control)) SetReadOnly(control, true);
        if (reset) SetEditModified(control, false);
        if (cls == "TEDIT" && relationTarget) control->setProperty("kxRelationTarget", true);
    } else if (cls == "TRICHEDIT30") {
        auto* rich = qobject_cast<QTextEdit*>(control);
        // A typed value is shown literally: rich text is switched off, so that markup typed or
        // pasted later does not become formatting.
        if (fromRecord) {
            rich->setAcceptRichText(false);
            rich->setPlainText(QB(display));
        } else {
            std::string bytes;
            GetFieldAsStream(value, bytes);
            LoadRichTextInto(*rich, bytes);  // RTF, or plain text when it is not
            if (system) rich->setReadOnly(true);
        }
        if (reset) SetEditModified(control, false);
    } else if (cls == "TCOMBOBOX" || cls == "TLISTBOX" || cls == "TRADIOGROUP") {
        // Returns here, because the list of targets replaces the items. A radio group does not
        // take this way and shows the target's text like another value.
        if (relationTarget && cls != "TRADIOGROUP") return BindRelationTargetList(control, m, display);
        auto* widget = qobject_cast<QWidget*>(control);
        if ((fromRecord && record.Kind == pkLogic) || IsFlagField(field)) {
            // Yes and no have to be items 1 and 0 before the index is set below: record data "1"
            // selects item 1.
            EnsureYesNoItems(control);
            if (auto* combo = qobject_cast<QComboBox*>(control)) combo->setEditable(false);
            SetItemIndex(control, fromRecord ? static_cast<int>(ColumnNumber(record.Data))
                                             : static_cast<int>(GetFieldAsInteger(value)));
            if (fromRecord) ApplyValueFlagColour(control, record);
            // Of the flags, STATE_FLAG and BIDIRECTIONAL can be changed by the user; the others
            // are shown locked. A logical property value is not locked here.
            if (widget->isEnabled() && !fromRecord && field != "STATE_FLAG" && field != "BIDIRECTIONAL")
                widget->setEnabled(false);
            return;
        }
        if (cls == "TLISTBOX" && m.IsArray && record.SpecialKind != 3) {
            std::vector<std::string> lines;
            // The values of an array property hang together through Next, starting with the record
            // itself; each of them becomes one line.
            for (const TObjPropData* at = &record; at; at = at->Next.get())
                lines.push_back(FormatValueText(at->Data, at->Kind, at->SpecialKind, false));
            SetItemsOf(control, lines);
            return;
        }
        if (fromRecord) {
            auto* combo = qobject_cast<QComboBox*>(control);
            // With fixed values or a code list the user may choose but not type, so the combo is
            // closed for input.
            const bool fixed = record.FixedValues || record.RegList;
            if (combo) combo->setEditable(!fixed);
            // An open combo keeps the items it has, and the record's values are added after them;
            // in the other cases the old items go first.
            if (fixed || !combo) SetItemsOf(control, {});
            std::vector<std::string> items;
            FillPropertyValueStrings(items, record, part, false);
            for (const std::string& item : items) {
                if (combo) combo->addItem(QB(item));
                else if (auto* list = qobject_cast<QListWidget*>(control)) list->addItem(QB(item));
            }
            // The radio group takes its items as one list, so they are set together instead of
            // being added one by one in the loop above.
            if (auto* group = qobject_cast<TVclRadioGroup*>(control)) {
                QStringList all;
                for (const std::string& item : items) all << QB(item);
                group->SetItems(all);
            }
            ApplyValueFlagColour(control, record);
        }
        if (auto* combo = qobject_cast<QComboBox*>(control)) {
            SelectOrSetText(combo, display);
        } else {
            int index = IndexOfItem(control, display);
            // A stored value that is no longer among the choices is added, so that the list box
            // can still show it. A radio group gets -1 instead and shows no choice.
            if (index < 0 && cls == "TLISTBOX") {
                qobject_cast<QListWidget*>(control)->addItem(QB(display));
                index = ItemCount(control) - 1;
            }
            SetItemIndex(control, index);
        }
        if (system && widget->isEnabled()) widget->setEnabled(false);
    } else if (auto* view = qobject_cast<QTreeWidget*>(control); view && cls == "TLISTVIEW") {
        if (relationTarget) return BindRelationTargetList(control, m, display);
        // Fixed values replace the rows of the form; otherwise the rows already there are kept
        // before the values are filled in.
        if (record.FixedValues) view->clear();
        FillListViewFromValues(*view, record, part);
        SelectListViewCaption(*view, display);
        if (system && view->isEnabled()) view->setEnabled(false);
    } else if (auto* grid = qobject_cast<QTableWidget*>(control)) {
        FillGridFromValues(*grid, record, part, display);
        if (system && grid->isEnabled()) grid->setEnabled(false);
    } else if (cls == "TCHECKBOX" || cls == "TRADIOBUTTON") {
        auto* button = static_cast<QAbstractButton*>(control);
        if (fromRecord) {
            // A logical value is the check itself, and just "1" sets it; a value of another kind
            // becomes the caption and leaves the check alone.
            if (record.Kind == pkLogic) button->setChecked(ColumnNumber(record.Data) == 1);
            else SetControlCaption(control, display);
            if (cls == "TCHECKBOX") ApplyValueFlagColour(control, record);
        } else if (field == "STATE_FLAG" || field == "BIDIRECTIONAL") {
            button->setChecked(GetFieldAsBoolean(value, false));
        } else if (field == "SYSTEM_FLAG") {
            // The system flag is for display: the check is shown, and the user cannot change it.
            button->setChecked(GetFieldAsBoolean(value, false));
            button->setEnabled(false);
        } else {
            SetControlCaption(control, display);
        }
    } else if (auto* picker = qobject_cast<TDateTimePickerEx*>(control)) {
        TDateTime when = 0;
        if (fromRecord) {
            // The format is chosen before the value is shown: a date property gets a date format
            // and a time property a time format, unless the form sets its own.
            FormatPickerByKind(*picker, record.Kind);
            // A value can have a second part, DataTo. The entry's data_part attribute chooses it;
            // for the other parts the picker shows Data.
            when = IsoStrToDateTime(part == dpDataTo ? record.DataTo : record.Data);
        } else {
            when = GetFieldAsDateTime(value);
            if (system && picker->isEnabled()) picker->setEnabled(false);
        }
        ShowBoundDate(*picker, when);
        AttachDateTimePopup(picker);
    } else if (auto* calendar = qobject_cast<QCalendarWidget*>(control)) {
        const TDateTime when = fromRecord ? IsoStrToDateTime(part == dpDataTo ? record.DataTo : record.Data)
                                          : GetFieldAsDateTime(value);
        calendar->setSelectedDate(DateTimeToQDateTime(when).date());
    } else if (auto* barcode = qobject_cast<TBarcode*>(control)) {
        // The extension of a typed value serves as the format of the barcode. An empty one keeps
        // the settings of the form.
        if (fromRecord) ShowBarcodeText(*barcode, part == dpDataTo ? record.DataTo : record.Data, record.Extension);
        else BindBarcode(*barcode, m.Element, GetFieldAsString(value));
    } else if (cls == "TWEBBROWSER") {
        QueueAfterLoad(control, display);
    } else if (cls == "TIMAGE" || cls == "TMEDIAPLAYER2") {
        if (cls == "TIMAGE" && field == "ICON") {
            TRPL_KEY key;
            ReadRplKey(m.Element, key, KeyNames(8, SchemaVersion()));
            // The image gets no picture here: the index of the icon is queued as text and used
            // after loading. Without a session there are no icons to index.
            if (session) QueueAfterLoad(control, std::to_string(session->IconImageIndex(key)));
        } else if (field.rfind("DATA_BINARY", 0) == 0) {
            TRPL_KEY key;
            ReadRplKeyByColumns("RPL_GUID_DB", "RPL_GUID_ID", m.Element, key);
            // The key goes into the file name, so that two documents with the same source do not
            // share a file: database 2 and ID 15 give "2_15".
            BindFileControl(control, m, value, std::to_string(key.DbID) + "_" + std::to_string(key.ID));
        } else {
            // For other fields the display text is taken as the path of an existing file.
            LoadControlFile(control, display);
        }
    } else if (auto* frame = qobject_cast<TfrmDocFrame*>(control); frame && (fromRecord || field == "DATA_BINARY")) {
        TfrmDocFrame::TBinding binding;
        int destination = 0;
        if (fromRecord) {
            binding.Key = record.Key;
            // Points to the local record, so the pointer is valid only until this method returns.
            binding.PropData = &record;
            const std::string& object = m.SourceObject;
            // The source object is turned into the same numbers the destination attribute uses
            // below. REL_PROP_HIST gives 3 and so sets both the history and the relation flag.
            destination = object == "PROP_HIST" ? 1 : object == "REL_PROP" ? 2 : object == "REL_PROP_HIST" ? 3 : 0;
        } else {
            // As with a statement, the key is read from the two elements that follow the data, so
            // their order matters.
            const XmlNode db = value.nextSibling(), id = db ? db.nextSibling() : XmlNode();
            if (!db || !id) return;
            binding.Key = {ColumnNumber(db.text()), ColumnNumber(id.text())};
            destination = static_cast<int>(ColumnNumber(value.attr("destination")));
        }
        binding.ReadOnly = !Editable || frame->ReadOnly();
        binding.IsHistory = destination == 1 || destination == 3;
        binding.IsRelation = destination == 2 || destination == 3;
        InitializeDocumentFrame(*frame, binding);
    } else if (auto* rights = qobject_cast<TfrmSecurityRights4*>(control); rights && field == "GUID") {
        // The rights of the record the entry names; the object's own key when the row gives no database part.
        TRPL_KEY key;
        ReadRplKey(m.Element, key, KeyNames(ktOBJECTS, SchemaVersion()));
        if (key.DbID == 0) key.DbID = ObjectKey.DbID;
        // Only the save the loop waits for goes on with it; a later answer of the frame does not.
        const auto posted = [this, frame = QPointer<QObject>(rights)] {
            if (frame && !DocumentFramesToSave.empty() && DocumentFramesToSave.back() == frame) SavingLoopStep(frame);
        };
        // The frame reports its save through posted, which takes the saving loop to its next step;
        // the flag before the table type makes it read-only when the form cannot be edited.
        rights->Init(Connection, key, posted, this, !Editable, TSecurityTableType::Object);
        QueueAfterLoad(rights, {});
    } else if (auto* preview = dynamic_cast<IUserFormPreview*>(control); preview && field == "GUID") {
        TRPL_KEY key;
        ReadRplKey(m.Element, key, KeyNames(ktOBJECTS, SchemaVersion()));
        if (key.DbID == 0) key.DbID = ObjectKey.DbID;
        // The preview is reached through its interface, so the form does not depend on the class
        // of the frame. It gets the key now, and its loading is queued.
        preview->SetupForUserForm(Connection, key);
        QueueAfterLoad(control, {});
    }
}

// Common last step for document frames from statements and from the object's data. The frame is
// given its binding at once, but its loading is queued until the form is ready.
void TfrmUFDForm::InitializeDocumentFrame(TfrmDocFrame& frame, const TfrmDocFrame::TBinding& binding) {
    TfrmDocFrame::TCallbacks callbacks;
    // Saving the form goes document by document: when a frame reports that it has posted, the loop
    // moves on to the next step.
    callbacks.OnPosted = [this](TfrmDocFrame& posted) { SavingLoopStep(&posted); };
    frame.Initialize(qobject_cast<QWidget*>(frame.parent()), Connection, binding, callbacks);
    QueueAfterLoad(&frame, {});
}

// Stores the target's key and name as properties of the edit. Columns are recognised by name, so
// their order after first does not matter; a column that is absent leaves its property unchanged.
void TfrmUFDForm::BindRelationTarget(QObject* edit, const XmlNode& first) {
    for (XmlNode at = first; at; at = at.nextSibling()) {
        const std::string name = at.name();
        if (name == "SOL_ID") edit->setProperty("InitKey_DB", QB(at.text()));
        else if (name == "TARGET_ID") edit->setProperty("InitKey_ID", QB(at.text()));
        else if (name == "TARGET_NAME") edit->setProperty("InitText", QB(at.text()));
    }
}

void TfrmUFDForm::BindFileControl(QObject* control, const TUserFormMapping& m, const XmlNode& value,
                                  const std::string& tail) {
    // Without a folder for the form's files there is nowhere to write, and the control stays as it
    // is.
    if (FormFilesFolder.empty()) return;
    // The name is built from the source, the tail and the value's external attribute. An empty
    // result means that no valid path came out, and it is reported instead of written.
    const auto file = FormFilePath(FormFilesFolder, m.Source, tail, value.attr("external"));
    if (!file) {
        ReportError("AssignDataToDFMComponent", "Invalid file name for " + control->objectName().toStdString());
        return;
    }
    // The control loads the file only after a successful write, so a failed one does not show a
    // partial file.
    if (WriteValueFile(value, *file)) LoadControlFile(control, *file);
}

// Lists the possible targets of a relation and marks the current one. The rows come from the
// statement named by the entry's selection; with another kind of selection the list is empty.
void TfrmUFDForm::BindRelationTargetList(QObject* control, const TUserFormMapping& m, const std::string& display) {
    TRPL_KEY current;
    ReadRplKeyByColumns("TARGET_DB", "TARGET_ID", m.Element, current);
    std::vector<TRelationTargetRow> rows;
    if (m.Selection.Kind == 1)
        for (XmlNode row = FindSelectStatementRows(Template->Document(), m.Selection.Name); row;
             row = row.nextSibling("R"))
            rows.push_back(ReadRelationTargetRow(row));
    int selected = -1;
    // The first row with the current key wins, and later rows with the same key are passed over.
    for (size_t i = 0; i < rows.size(); ++i)
        if (selected < 0 && SameKey(rows[i].Key, current)) selected = static_cast<int>(i);
    if (auto* view = qobject_cast<QTreeWidget*>(control)) {
        view->clear();
        // Creating an item with the view as its parent appends it, and the view owns it from then
        // on.
        for (const TRelationTargetRow& row : rows) new QTreeWidgetItem(view, QStringList{QB(row.Text)});
        if (selected >= 0) view->setCurrentItem(view->topLevelItem(selected));
        else SelectListViewCaption(*view, display);
        return;
    }
    std::vector<std::string> texts;
    for (const TRelationTargetRow& row : rows) texts.push_back(row.Text);
    SetItemsOf(control, texts);
    if (auto* combo = qobject_cast<QComboBox*>(control)) combo->setEditable(false);
    // The key goes before the text, because two targets can have the same name. The text helps
    // when the current key is not among the rows.
    SetItemIndex(control, selected >= 0 ? selected : IndexOfItem(control, display));
}

// Colours a control by the flag that fits its value; without a session, flags or a fitting flag
// the colour stays.
void TfrmUFDForm::ApplyValueFlagColour(QObject* control, const TObjPropData& record) {
    TKartexOpenDatabase* session = Session();
    if (!session || session->ValueFlags.empty()) return;
    const int flag = FindObjPropValueFlag(session->ValueFlags, record);
    if (flag < 0) return;
    // Mixing with white twice turns the flag's colour into a pale background, so that the text
    // remains readable.
    const TColor colour = BlendColors(BlendColors(session->ValueFlags[static_cast<size_t>(flag)].Color, 0xFFFFFF), 0xFFFFFF);
    SetControlColour(control, colour);
}

// ------------------------------------------------------------------ code-list trees

TRegListTreeItem* TfrmUFDForm::CodeListTreeOf(QObject* tree) {
    for (const auto& item : CodeListTrees)
        if (item->Tree == tree) return item.get();
    auto* virtualTree = qobject_cast<TVirtualStringTree*>(tree);
    if (!virtualTree) return nullptr;
    CodeListTrees.push_back(std::make_unique<TRegListTreeItem>(virtualTree));
    return CodeListTrees.back().get();
}

// Rebuilds the tree from the code list and checks the selected values. selected has to be sorted
// in ascending order, because it is searched with binary_search.
void TfrmUFDForm::FillRegListTree(QObject* control, const TRegList& list, const std::vector<int64_t>& selected) {
    auto* tree = qobject_cast<TVirtualStringTree*>(control);
    if (!tree) return;
    tree->BeginUpdate();
    tree->Clear();
    tree->CheckSupport = true;
    // The list is not copied. This property and the Data of the nodes point into it, so it has to
    // live as long as the tree shows it.
    tree->setProperty(kUfdRegListProperty, QVariant::fromValue(static_cast<void*>(const_cast<TRegList*>(&list))));
    TRegListTreeItem* item = CodeListTreeOf(tree);
    // The tree's old nodes went with Clear above, so the pairs that refer to them have to go as
    // well.
    item->Clear();
    // A std::function, because the lambda calls itself for the children; a lambda held in auto
    // could not name itself.
    const std::function<void(PVirtualNode, const TRegListValue&)> add = [&](PVirtualNode parent,
                                                                             const TRegListValue& value) {
        PVirtualNode node = tree->AddChild(parent, value.NAME);
        node->Data = reinterpret_cast<intptr_t>(&value);
        for (int i = 0; i < value.Count(); ++i) add(node, *value.Items(i));
    };
    for (int i = 0; i < list.RootCount(); ++i)
        add(nullptr, *list.RootValues(i));
    // The column outlives a refill, so it is added just the first time.
    if (tree->ColumnCount() == 0) tree->AddColumn(LangConst("STR_REGLIST_NAME", "Název"), 200);
    PVirtualNode firstLeaf = nullptr, first = nullptr;
    for (PVirtualNode node = tree->GetFirst(); node; node = tree->GetNext(node)) {
        auto* value = reinterpret_cast<TRegListValue*>(node->Data);
        if (!value || !std::binary_search(selected.begin(), selected.end(), ColumnNumber(value->LIST_ID))) continue;
        tree->SetCheckState(node, csCheckedNormal);
        // The pair is recorded together with the check. RegListNodeChecked compares the two and
        // would otherwise take this check for a change by the user.
        item->Add(value, node);
        if (!first) first = node;
        if (!firstLeaf && node->ChildCount() == 0) firstLeaf = node;
    }
    // The focus goes to the first checked value without children, else to the first checked one,
    // so that the choice is in view.
    PVirtualNode focus = firstLeaf ? firstLeaf : first;
    // With nothing checked, the loop follows the first child down from the top: in A > A1 > A1a it
    // ends at A1a. An empty tree leaves no focus.
    if (!focus)
        for (PVirtualNode node = tree->GetFirstChild(tree->RootNode()); node; node = tree->GetFirstChild(node))
            focus = node;
    tree->EndUpdate();
    if (focus) tree->SetFocusedNode(focus);
    SetControlTag(tree, 0);
    // The tree can be filled repeatedly, and a second connection would handle one click twice; the
    // property remembers the first. On the first fill the checks are set before the handler
    // exists.
    if (!tree->property("kxUfdCheckHandler").toBool()) {
        tree->setProperty("kxUfdCheckHandler", true);
        handlers_.push_back(connect(tree->model(), &QAbstractItemModel::dataChanged, this,
                                    [this, tree](const QModelIndex& topLeft) {
                                        RegListNodeChecked(tree, topLeft.internalPointer());
                                    }));
    }
}

// Handles a data change in a code-list tree. The signal also comes for changes other than the
// check, so the recorded pairs are the measure of what was chosen before.
void TfrmUFDForm::RegListNodeChecked(QObject* control, void* rawNode) {
    auto* tree = qobject_cast<TVirtualStringTree*>(control);
    auto* node = static_cast<PVirtualNode>(rawNode);
    TRegListTreeItem* item = tree && node ? CodeListTreeOf(tree) : nullptr;
    auto* value = node ? reinterpret_cast<TRegListValue*>(node->Data) : nullptr;
    if (!item || !value || destroying_) return;
    const bool checked = node->CheckState == csCheckedNormal;
    const bool listed = std::find(item->Nodes.begin(), item->Nodes.end(), node) != item->Nodes.end();
    // A node that is checked and listed, or neither, has not changed. This also ends calls caused
    // by setting a check back below.
    if (checked == listed) return;  // not a change of the check
    tree->BeginUpdate();
    // A click on a value with children is undone: the check returns to what the list of pairs
    // says, and the form is not marked as changed.
    if (node->ChildCount() > 0) {
        // Only values without children are chosen.
        tree->SetCheckState(node, listed ? csCheckedNormal : csUncheckedNormal);
        tree->EndUpdate();
        tree->viewport()->update();
        return;
    }
    JustPosted = false;
    // Tag 1 marks the tree as changed; binding with reset or a refill puts it back to 0.
    SetControlTag(tree, 1);
    if (!DoNotChangeModifiedColors) SetControlColour(tree, KartexConf().Color_ModifiedControl);
    if (checked) {
        // The parents are checked to show where the chosen value lies, but they are not added to
        // the pairs. The walk ends at a node without data.
        for (PVirtualNode up = node->Parent; up && up->Data; up = up->Parent) tree->SetCheckState(up, csCheckedNormal);
        item->Add(value, node);
    } else {
        for (PVirtualNode up = node->Parent; up && up->Data; up = up->Parent) {
            const bool another = std::any_of(up->Children.begin(), up->Children.end(),
                                             [](const auto& child) { return child->CheckState == csCheckedNormal; });
            // A parent stays checked while one of its children is. With A1 and A2 checked under A,
            // unchecking A1 stops here at once; unchecking A2 later clears A and goes on to the
            // parent of A.
            if (another) break;
            tree->SetCheckState(up, csUncheckedNormal);
        }
        const std::function<void(PVirtualNode)> uncheck = [&](PVirtualNode at) {
            for (const auto& child : at->Children) {
                tree->SetCheckState(child.get(), csUncheckedNormal);
                uncheck(child.get());
            }
        };
        uncheck(node);
        item->Remove(value, node);
    }
    tree->EndUpdate();
    tree->viewport()->update();
    // Done last, so that the calculated controls see the updated pairs and check marks.
    if (!CalculatedControls.empty()) RecalcComponents(tree);
}

// ------------------------------------------------------------------ plain texts into controls

void TfrmUFDForm::SetControlValueFromText(QObject* control, const std::string& text, bool reset) {
    const std::string cls = ControlClass(control);
    // Accepts the text as an index only when all of it is a number in range. With 3 items "2"
    // gives 2, while "3", "-1" and "2a" give -1.
    const auto asIndex = [&](int count) {
        try {
            size_t used = 0;
            const int value = std::stoi(text, &used);
            if (used == text.size() && value >= 0 && value < count) return value;
        } catch (const std::exception&) {
        }
        return -1;
    };
    if (IsControlClass(control, {"TPANEL", "TGROUPBOX", "TTABSHEET", "TLABEL", "TBUTTON", "TJVXPBUTTON"})) {
        SetControlCaption(control, text);
    } else if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
        ActivatePage(*tabs, asIndex(tabs->count()));
    } else if (cls == "TEDIT" || cls == "TMEMO" || cls == "TRICHEDIT30") {
        SetControlText(control, text);
        if (reset) SetEditModified(control, false);
    } else if (cls == "TCOMBOBOX" || cls == "TLISTBOX") {
        // A simple combo takes free text, so its items are not searched.
        if (cls == "TCOMBOBOX" && IsSimpleCombo(control)) return SetControlText(control, text);
        int index = IndexOfItem(control, text);
        // A matching item goes before a position: if an item is labelled "2", that text chooses it
        // and not the third item. Text that fits neither leaves the choice as it was.
        if (index < 0) index = asIndex(ItemCount(control));
        if (index >= 0) SetItemIndex(control, index);
    } else if (auto* view = qobject_cast<QTreeWidget*>(control)) {
        QTreeWidgetItem* found = nullptr;
        // The text is compared with the first column, and the first match ends the search.
        for (int i = 0; i < view->topLevelItemCount() && !found; ++i)
            if (view->topLevelItem(i)->text(0) == QB(text)) found = view->topLevelItem(i);
        if (!found) {
            // As with the lists, the position is tried after the text.
            const int index = asIndex(view->topLevelItemCount());
            if (index >= 0) found = view->topLevelItem(index);
        }
        if (found) {
            view->clearSelection();
            view->setCurrentItem(found);
        }
    } else if (auto* grid = qobject_cast<QTableWidget*>(control)) {
        // The grid is searched row by row, and the first cell with exactly this text becomes
        // current. Without a match the current cell stays.
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                if (grid->item(r, c) && grid->item(r, c)->text() == QB(text)) return grid->setCurrentCell(r, c);
    } else if (cls == "TCHECKBOX" || cls == "TRADIOBUTTON") {
        // "1", "True" and the word for yes in the current language set the check; another text,
        // also "true" in small letters, clears it.
        static_cast<QAbstractButton*>(control)->setChecked(text == "1" || text == LangConst("STR_YES", "Ano") ||
                                                           text == "True");
    } else if (auto* group = qobject_cast<TVclRadioGroup*>(control)) {
        // An unknown text gives -1 here and is passed on, unlike in the lists above, which then
        // keep their choice.
        group->SetItemIndex(static_cast<int>(group->Items().indexOf(QB(text))));
    } else if (auto* picker = qobject_cast<TDateTimePickerEx*>(control)) {
        TDateTime when = StrToDateTimeLoose(text, 0);
        // 0 is the result for text the loose reading does not understand, so the ISO form is tried
        // next.
        if (when == 0) when = IsoStrToDateTime(text);
        picker->SetDateTime(when);
    } else if (auto* calendar = qobject_cast<QCalendarWidget*>(control)) {
        TDateTime when = StrToDateTimeLoose(text, 0);
        if (when == 0) when = IsoStrToDateTime(text);
        calendar->setSelectedDate(DateTimeToQDateTime(when).date());
    } else if (auto* barcode = qobject_cast<TBarcode*>(control)) {
        barcode->SetText(text);
    } else if (cls == "TIMAGE") {
        LoadControlFile(control, text);
    } else if (cls == "TMEDIAPLAYER2") {
        // Only the path is stored for the player. Unlike the image it is not checked for
        // existence.
        control->setProperty("kxFileName", QB(text));
    }
}

}  // namespace kx
