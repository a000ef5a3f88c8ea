// The relation editor's loading, replies, save and closing.
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>

#include "client/core/connections/connection_rec.h"
#include "client/core/records/record_readers.h"
#include "client/core/session/base_data_cmm.h"
#include "client/core/session/open_databases.h"
#include "client/ui/admin/schema/relation_editor.h"
#include "client/ui/admin/schema/schema_editor_rows.h"
#include "client/ui/framework/desktop_manager.h"
#include "client/ui/main/main_form.h"
#include "common/language/language_manager.h"
#include "common/text/date_format.h"
#include "common/text/format_settings.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/xml/xml_document.h"

namespace kx {

void TfrmRelation::LoadRelation(const TRelationData* data) {
    // A null record stands for a new relation: valid in both directions, not required and without
    // an array.
    if (data) {
        State.Key = data->Key;
        State.Bidirectional = data->Bidirectional != 0;
        State.FlagEmpty = data->FlagEmpty;
        // Must yield a kind that has a radio button: arrayGroup_->button() returns null for an
        // unknown id, and its result is used below without a test.
        State.FlagArray = ValidArrayKind(data->FlagArray);
    } else {
        State.Key.ID = 0;
        State.Bidirectional = true;
        State.FlagEmpty = false;
        State.FlagArray = 0;
    }
    LoadRecordFields(State, data);
    cbBidirectional->setChecked(State.Bidirectional);
    cbFlagEmpty->setChecked(State.FlagEmpty);
    arrayGroup_->button(State.FlagArray)->setChecked(true);
    // Cleared only after the controls are filled, so that a flag set during the filling does not
    // make a freshly loaded relation look edited.
    BidiTouched = EmptyTouched = ArrayTouched = StateTouched = false;
    NameModified = NoteModified = false;
    if (State.Mode == 1 && Connection) {
        // Set before FillProperties runs below, so that the still empty list is shown as waiting
        // for its rows and not as having none.
        PendingReplies = 1;
        SendCommand("getRelationProperties", SchemaKeyParam(State.Key));
        RequestThemes("getRelationThemes", State.Key);
    }
    pMain->setEnabled(true);
    UpdateCaption();
    FillProperties();
    UpdateActions();
}

void TfrmRelation::RequestRelation(const TRPL_KEY& key) {
    State.Key = key;  // the key finds this window while it loads
    // The answer arrives as the "relations" stream, and ProcessStream passes its row on to
    // LoadRelation.
    RequestRecord("getRelations", key);
}

void TfrmRelation::ProcessStream(TPrcResponse& response) {
    // The kind of answer is the part before the first space: "relations 12" gives "relations". A
    // name without a space is taken whole.
    const std::string name = response.StreamName.substr(0, response.StreamName.find(' '));
    if (name == "relations") {
        // While a save is under way this answer confirms it, so it must not be loaded over State
        // like an answer to RequestRelation.
        if (Saving) return SaveLanded();  // the saved relation came back
        ForEachReplyRow(response.Stream, [&](const XmlNode& row) {
            TRelationData data;
            if (ReadRelationData(GetDbVersion(), row, &data)) LoadRelation(&data);
            // Returning false ends the reading: the window holds one relation, so the first row is
            // enough.
            return false;
        });
    } else if (name == "relationProperties") {
        std::vector<TPropertyData> rows;
        ForEachReplyRow(response.Stream, [&](const XmlNode& row) {
            TPropertyData p;
            if (!ReadPropertyData(GetDbVersion(), row, &p, false, true)) return false;
            rows.push_back(std::move(p));
            return true;
        });
        // Replaces the rows as a whole, and only once the answer has been read; FillProperties
        // then finds the finished list.
        State.Props.Load(std::move(rows));
        ReplyArrived();
        FillProperties();
    } else if (name == "relationThemes") {
        Notebook->setTabVisible(Notebook->indexOf(tsThemes), true);
        ForEachReplyRow(response.Stream, [&](const XmlNode& row) {
            TRPL_KEY key;
            ReadRplKeyByColumns("RPL_GUID_DB", "RPL_GUID_ID", row, key);
            // Checks only themes that already have a row, so LoadThemes must have filled
            // State.Themes before. A key without a row is passed over.
            for (TThemeCheckRow& theme : State.Themes)
                if (SameKey(theme.Key, key)) theme.Checked = true;
            return true;
        });
        ReplyArrived();
        FillThemes();
    }
    UpdateActions();
}

bool TfrmRelation::HoldsUnsavedChanges() const {
    // Plain fields count as changed once touched, even if the old value returns: two clicks on the
    // direction box leave BidiTouched set. Properties and themes are judged from their rows
    // instead.
    return NameModified || NoteModified || BidiTouched || EmptyTouched || ArrayTouched || StateTouched ||
           RelationPropsChanged(State) || ThemesChanged(State.Themes);
}

void TfrmRelation::UpdateActions() {
    acPost->setEnabled(HoldsUnsavedChanges() && !edName->text().isEmpty() && !Saving && Connection);
    acDelProp->setEnabled(CanRemoveSchemaRows(vstProperties, State.Props));
    acDefValues->setEnabled(vstProperties->currentItem() != nullptr);
}

void TfrmRelation::Post() {
    // Brings acPost up to date first, so that a call not made through the action is held to the
    // same conditions: a change, a name, a connection and no save in progress.
    UpdateActions();
    if (!acPost->isEnabled()) return;
    // Taken anew before the document is built, because RelationDocument gets the version from
    // State along with the fields.
    State.DbGeneration = GetDbVersion();
    std::string document;
    // If no document could be made, nothing is sent and the edits stay in the window.
    if (MakeSaveDocument([this] { return RelationDocument(State); }, document))
        SendSave(document, RelationSaveCommand(State), 8, 15);
}

TfrmRelation* FindRelationEditor(TConnectionRec* connection, const TRPL_KEY& key) {
    // Compares with State.Key, which is set as soon as a relation is requested, so a second
    // request finds the window before its data arrive.
    return FindSchemaEditor<TfrmRelation>(connection, key, [](const TfrmRelation& e) { return e.State.Key; });
}

TfrmRelation* ShowRelationEditor(const TRelationData* relation, uint8_t mode, TConnectionRec* connection,
                                 const std::string& replyRequester, const TRPL_KEY* key) {
    return ShowSchemaEditor("TfrmRelation", relation, mode, connection, replyRequester, key, FindRelationEditor,
                            &TfrmRelation::LoadRelation, &TfrmRelation::RequestRelation);
}

}  // namespace kx
