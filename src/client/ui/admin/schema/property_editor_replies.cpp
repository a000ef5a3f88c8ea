// The property editor's loading, replies, save and closing.
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>

#include "client/core/connections/connection_rec.h"
#include "client/core/records/record_readers.h"
#include "client/core/records/reg_lists.h"
#include "client/core/session/base_data_cmm.h"
#include "client/core/session/open_databases.h"
#include "client/ui/admin/schema/property_editor.h"
#include "client/ui/admin/schema/schema_editor_rows.h"
#include "client/ui/framework/desktop_manager.h"
#include "client/ui/main/main_form.h"
#include "common/language/language_manager.h"
#include "common/text/date_format.h"
#include "common/text/format_settings.h"
#include "common/text/str_utils.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace property_editor_replies {

// Takes a property from its record or from the server into State and the widgets, and carries it
// back on save. RequestProperty asks for the record, ProcessStream hands the answer to
// LoadProperty, and that asks for the values, themes and code-list types, whose answers come
// through ProcessStream too. The touched and modified flags feed HoldsUnsavedChanges, which
// decides with UpdateActions whether Post may run. Post remembers which code list it sent, and
// SaveLanded settles that list before the window goes.
int64_t ColumnNumber(const XmlNode& row, std::string_view column) {
    try {
        const std::string text = GetColumnText(row, column);
        // An empty column gives 0, and so does text without a leading number or a number too
        // large, since stoll throws for both. A numeric start is enough: "12x" gives 12.
        return text.empty() ? 0 : std::stoll(text);
    } catch (const std::exception&) {
        return 0;
    }
}

// One allowed value of a propertyValues row.
TEditedPropValue ReadEditedValue(int gen, const XmlNode& row, const TRPL_KEY& propertyKey) {
    TEditedPropValue v;
    v.PropertyKey = propertyKey;
    // From generation 4 on a value has a plain number, kept in the ID half with DbID 0; earlier
    // generations have the two-part replication key.
    if (gen >= 4)
        v.Key = {0, ColumnNumber(row, "PVALUE_ID")};
    else
        ReadRplKeyByColumns("RPL_GUID_DB", "RPL_GUID_ID", row, v.Key);
    v.Data = GetColumnText(row, "DATA");
    v.DataTo = GetColumnText(row, "DATA_TO");
    v.Extension = GetColumnText(row, "EXTENSION");
    v.SystemFlag = static_cast<int16_t>(ColumnNumber(row, "SYSTEM_FLAG"));
    v.OrderId = static_cast<int32_t>(ColumnNumber(row, "ORDER_ID"));
    v.DataBinary = ColumnBinaryText(row.child("DATA_BINARY"));
    v.Special = GetColumnText(row, "SPECIAL");
    return v;
}

}  // namespace property_editor_replies

using namespace property_editor_replies;

// Fills State first, then the widgets from State, and clears the change flags last. Without data
// it prepares a new property.
void TfrmProperty::LoadProperty(const TPropertyData* data) {
    const QSignalBlocker b(edExtension), c(mDataExpr), d(mDataToExpr), e(mExtensionExpr);
    if (data) {
        State.Key = data->Key;
        State.Extension = data->Extension;
        State.FixedValues = data->FixedValues != 0;
        // Kinds outside 1 to 4 become 0, so a 7 is loaded as 0. The button lookup below relies on
        // this range, because QButtonGroup::button returns null for an id it does not know.
        State.SpecialKind = data->SpecialKind >= 1 && data->SpecialKind <= 4 ? data->SpecialKind : 0;
        // A stored 0 means no code list and becomes an empty optional, which CurrentRegList tests.
        State.RegTypeId = data->RegTypeId != 0 ? std::optional<int32_t>(data->RegTypeId) : std::nullopt;
        State.FlagArray = ValidArrayKind(data->FlagArray);
        State.FlagEmpty = data->FlagEmpty;
        State.FullText = data->FullText;
        State.MsgData = data->MsgData;
        State.ExprData = data->ExprData;
        State.MsgDataTo = data->MsgDataTo;
        State.ExprDataTo = data->ExprDataTo;
        State.MsgExtension = data->MsgExtension;
        State.ExprExtension = data->ExprExtension;
        const int barcode = cbDefExtBarcode->findText(QString::fromStdString(data->Extension));
        // findText gives -1 for an extension that is not in the list; the first entry is chosen
        // then.
        cbDefExtBarcode->setCurrentIndex(barcode >= 0 ? barcode : 0);
    } else {
        State.Key.ID = 0;
        State.SpecialKind = 0;
        State.FixedValues = false;
    }
    LoadRecordFields(State, data);
    edExtension->setText(QString::fromStdString(State.Extension));
    cbFixedValues->setChecked(State.FixedValues);
    specialGroup_->button(State.SpecialKind)->setChecked(true);
    arrayGroup_->button(State.FlagArray)->setChecked(true);
    cbFlagEmpty->setChecked(State.FlagEmpty);
    cbFullText->setChecked(State.FullText);
    edDataExprMsg->setText(QString::fromStdString(State.MsgData));
    mDataExpr->setPlainText(QString::fromStdString(State.ExprData));
    edDataToExprMsg->setText(QString::fromStdString(State.MsgDataTo));
    mDataToExpr->setPlainText(QString::fromStdString(State.ExprDataTo));
    edExtensionExprMsg->setText(QString::fromStdString(State.MsgExtension));
    mExtensionExpr->setPlainText(QString::fromStdString(State.ExprExtension));
    ChooseKind(data ? data->Kind : 0);
    // Must come after the widgets are set and the kind is chosen, so that whatever their signals
    // flagged during loading does not count as the user's change.
    SpecialTouched = ArrayTouched = EmptyTouched = FullTextTouched = FixedTouched = StateTouched = false;
    ExprModified = NameModified = ExtensionModified = NoteModified = false;
    // Special kind 3 goes with fixed values. A property stored without them gets the box checked
    // here, after the flags were cleared, so FixedTouched stays set and the correction counts as
    // an unsaved change.
    if (!State.FixedValues && State.SpecialKind == 3) {
        cbFixedValues->setChecked(true);
        State.FixedValues = FixedTouched = true;
    }
    FlagsChanged = false;
    // Value flags need a stored property and a session, so the page is offered in mode 1 only.
    Notebook->setTabVisible(Notebook->indexOf(pgFlags), State.Mode == 1 && OpenDatabase != nullptr);
    if (State.Mode == 0) {
        KindTouched = true;  // a new property can be saved as soon as it has a name
        Notebook->setTabVisible(Notebook->indexOf(pgValues), false);
        if (Connection && !rbRegList->isHidden()) SendCommand("getRegListTypes", "");
    } else {
        KindTouched = false;
        if (Connection) {
            FillFlagValues();
            // The values request is counted so that the empty list can tell waiting from having no
            // rows. The request for code-list types below is not counted, matching ProcessStream,
            // which handles its answer before ReplyArrived.
            ++PendingReplies;
            SendCommand("getPropertyValues", SchemaKeyParam(State.Key));
            if (!rbRegList->isHidden()) SendCommand("getRegListTypes", "");
            RequestThemes("getPropertyThemes", State.Key);
        }
    }
    pMain->setEnabled(true);
    UpdateCaption();
    FillValues();
    UpdateActions();
}

void TfrmProperty::RequestProperty(const TRPL_KEY& key) {
    // Nothing is edited while the property loads; the key finds this window already.
    State.Key = key;
    // Cleared so that nothing left from before makes the window look changed while it waits.
    NameModified = ExtensionModified = NoteModified = ExprModified = false;
    KindTouched = SpecialTouched = ArrayTouched = EmptyTouched = FullTextTouched = FixedTouched = StateTouched = false;
    // Set rather than added to: one request is under way, and LoadProperty counts the further
    // ones.
    PendingReplies = 1;
    RequestRecord("getProperties", key);
}

void TfrmProperty::ReadValues(const std::string& stream) {
    std::vector<TEditedPropValue> rows;
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(stream, "propertyValues");
        if (doc.root())
            for (const XmlNode& row : doc.root().children("R"))
                rows.push_back(ReadEditedValue(GetDbVersion(), row, State.Key));
    } catch (const EKxError&) {
        // The rows read so far stay.
    }
    // Replaces the rows held so far, so ValuesChanged is cleared with them.
    State.Values.Load(std::move(rows));
    State.ValuesChanged = false;
    FillValues();
    if (QTreeWidgetItem* first = vstValues->topLevelItem(0)) {
        vstValues->setCurrentItem(first);
        first->setSelected(true);
    }
}

void TfrmProperty::ProcessStream(TPrcResponse& response) {
    // The stream name may carry parameters after its first blank: "regList key=7" gives the name
    // "regList" here and the parameters "key=7" below.
    const std::string name = response.StreamName.substr(0, response.StreamName.find(' '));
    if (name.empty()) return;
    // While saving, a "properties" answer ends the save and is not loaded into the fields. This
    // test must stay ahead of the ordinary branch for the same name.
    if (name == "properties" && Saving) {
        SaveLanded();  // the saved property came back
        return;
    }
    // The code-list answers are not counted as pending.
    if (name == "regListTypes") return ReadRegListTypes(response.Stream);
    if (name == "regList") {
        const size_t blank = response.StreamName.find(' ');
        return ReadRegList(blank == std::string::npos ? std::string() : response.StreamName.substr(blank + 1),
                           response.Stream);
    }
    ReplyArrived();
    if (name == "properties") {
        try {
            const XmlDocument doc = XmlDocument::LoadMemory(response.Stream, "properties");
            if (doc.root())
                if (XmlNode row = doc.root().child("R")) {
                    TPropertyData data;
                    if (ReadPropertyData(GetDbVersion(), row, &data, false, false)) LoadProperty(&data);
                }
        } catch (const EKxError&) {
        }
    } else if (name == "propertyValues") {
        ReadValues(response.Stream);
    } else if (name == "propertyThemes") {
        ReadThemes(response.Stream);
    }
    // Filled again after the answer was counted, so that the text of an empty list follows the
    // current PendingReplies.
    FillValues();
    UpdateActions();
}

// Value flags are left out on purpose: FlagsChanged enables saving in UpdateActions, but Post
// sends no document for it alone.
bool TfrmProperty::HoldsUnsavedChanges() const {
    return NameModified || ExtensionModified || NoteModified || ExprModified || KindTouched || SpecialTouched ||
           ArrayTouched || EmptyTouched || FullTextTouched || FixedTouched || StateTouched || State.ValuesChanged ||
           State.RegListChanged || ThemesChanged(Themes);
}

void TfrmProperty::UpdateActions() {
    // Saving needs a change, a name, a connection and no save already under way. Post checks this
    // action's state as its own precondition.
    acPost->setEnabled((HoldsUnsavedChanges() || FlagsChanged) && !edName->text().isEmpty() && !Saving && Connection);
    const bool selected = !vstValues->selectedItems().isEmpty();
    // The three value actions serve two lists, so their state follows whichever one is shown, as
    // their handlers do.
    if (RegListShown()) {
        const bool regSelected = !vstRegList->selectedItems().isEmpty();
        const TRegList* list = CurrentRegList();
        acAddValue->setEnabled(list && !list->MustReadAgain());  // not while it is being read
        acEditValue->setEnabled(regSelected);
        acDelValue->setEnabled(regSelected);
    } else {
        acAddValue->setEnabled(true);
        acEditValue->setEnabled(selected);
        acDelValue->setEnabled(CanRemoveSchemaRows(vstValues, State.Values));
    }
    const bool flagFocused = vstFlagValues->currentItem() != nullptr;
    acFlagDel->setEnabled(flagFocused);
    acFlagColor->setEnabled(flagFocused);
    acFlagAdd->setEnabled(OpenDatabase != nullptr && State.Mode == 1);
    acSortItemUp->setEnabled(selected && State.Values.VisibleCount() > 0);
    acSortItemDown->setEnabled(selected && State.Values.VisibleCount() > 0);
    acSortAll->setEnabled(!edName->text().isEmpty() && State.Values.VisibleCount() > 0);
}

void TfrmProperty::Post() {
    // Brings acPost up to date first, since its state decides in the next line whether anything is
    // sent.
    UpdateActions();
    if (!acPost->isEnabled()) return;
    if (ArrayConflictsWithRequired(State.FlagArray, State.FlagEmpty)) {
        MsgDlg(mtWarning, LangConst("STR_ARRAY_REQUIRED_MIX", "Nelze kombinovat pole (0-n) s povinným vyplněním."));
        return;
    }
    if (!HoldsUnsavedChanges()) {
        // Only value flags changed: they live in the session already.
        Closing = true;
        // Queued, so that the handler now running can return before the window closes.
        QMetaObject::invokeMethod(this, [this] { Close(); }, Qt::QueuedConnection);
        return;
    }
    // Only a warning: the other changes are still saved.
    if (GetDbVersion() == 3 && ThemesChanged(Themes))
        MsgDlg(mtWarning, LangConst("STR_PROP_THEMES_3X", "Editace témat vlastnosti BR3x není podporována."));
    State.DbGeneration = GetDbVersion();
    State.RegList = State.RegListChanged ? CurrentRegList() : nullptr;
    // The type is remembered because another one may be chosen before the answer comes. It is
    // empty when the code list was not changed, and SaveLanded then leaves the cache alone.
    postedRegList_ = State.RegList ? State.RegTypeId : std::nullopt;
    postedReload_ = RegListToReload(State).has_value();
    std::string document;
    if (!MakeSaveDocument([this] { return PropertyDocument(State); }, document)) return;
    // With a reply requester the answer goes to the list that opened the editor and not to this
    // window, so the save is settled at once.
    if (SendSave(document, PropertySaveCommand(State), 7, 14) && !ReplyRequester.empty())
        SaveLanded();  // the list hears the answer; the window goes
}

void TfrmProperty::SaveLanded() {
    // The saved code list: read again when it gained values (their ids are
    // the server's), else it keeps what was saved.
    if (postedRegList_ && OpenDatabase)
        if (TRegList* list = OpenDatabase->RegLists.FindList(*postedRegList_)) {
            if (postedReload_)
                list->MarkToReadAgain();
            else
                list->SettleSavedChanges();
            // Taken off the unsaved types before the window closes; otherwise
            // ForgetUnsavedRegLists would mark the list just settled to be read again.
            editedRegLists_.erase(*postedRegList_);
            // The list has to be marked or settled before this, since each refilled editor looks
            // at MustReadAgain.
            RefillRegListEditors(*OpenDatabase, *postedRegList_);
        }
    // Cleared so that a second call does not settle the same list again.
    postedRegList_.reset();
    if (Saving) TSchemaEditorForm::SaveLanded();  // else closing already under the list's requester
}

void TfrmProperty::DoClose(TCloseAction& action) {
    TSchemaEditorForm::DoClose(action);
    // The base class decides first whether the window really goes. With any other action the edits
    // stay in the cache and in editedRegLists_.
    if (action == caFree) ForgetUnsavedRegLists();
}

TfrmProperty* FindPropertyEditor(TConnectionRec* connection, const TRPL_KEY& key) {
    // RequestProperty sets State.Key before the answer comes, so a window still loading is found
    // as well.
    return FindSchemaEditor<TfrmProperty>(connection, key, [](const TfrmProperty& e) { return e.State.Key; });
}

TfrmProperty* ShowPropertyEditor(const TPropertyData* property, uint8_t mode, TConnectionRec* connection,
                                 const std::string& replyRequester, const TRPL_KEY* key) {
    return ShowSchemaEditor("TfrmProperty", property, mode, connection, replyRequester, key, FindPropertyEditor,
                            &TfrmProperty::LoadProperty, &TfrmProperty::RequestProperty);
}

}  // namespace kx
