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

namespace relation_editor_replies {

std::string RelKeyParam(const TRPL_KEY& key) {
    return "\"key=" + std::to_string(key.DbID) + "," + std::to_string(key.ID) + "\"";
}

// The R rows of a reply; reading stops quietly at a broken document.
template <class F>
void ForEachRelRow(const std::string& stream, F&& each) {
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(stream, "reply");
        if (!doc.root()) return;
        for (const XmlNode& row : doc.root().children("R"))
            if (!each(row)) return;
    } catch (const EKxError&) {
    }
}

}  // namespace relation_editor_replies

using namespace relation_editor_replies;

void TfrmRelation::LoadRelation(const TRelationData* data) {
    const QSignalBlocker quietNote(mNote);
    if (data) {
        State.Key = data->Key;
        State.Name = data->Name;
        State.Note = data->Note;
        State.Bidirectional = data->Bidirectional != 0;
        State.StateFlag = data->StateFlag != 0;
        State.FlagEmpty = data->FlagEmpty;
        State.FlagArray = ValidArrayKind(data->FlagArray);
        lbDBGUID->setText(QString::number(data->Key.DbID));
        lbRecGUID->setText(QString::number(data->Key.ID));
        lbLastUpdate->setText(data->LastUpdate != 0
                                  ? QString::fromStdString(FormatDateTime("c", data->LastUpdate, *RegionalSettings()))
                                  : QString());
        cbSystemFlag->setChecked(data->SystemFlag != 0);
    } else {
        State.Key.ID = 0;
        State.Name.clear();
        State.Bidirectional = true;
        State.FlagEmpty = State.StateFlag = false;
        State.FlagArray = 0;
        for (QLabel* label : {lbDBGUID, lbRecGUID, lbLastUpdate}) label->clear();
        cbSystemFlag->setChecked(false);
    }
    edName->setText(QString::fromStdString(State.Name));
    mNote->setPlainText(QString::fromStdString(State.Note));
    cbBidirectional->setChecked(State.Bidirectional);
    cbFlagEmpty->setChecked(State.FlagEmpty);
    cbStateFlag->setChecked(State.StateFlag);
    arrayGroup_->button(State.FlagArray)->setChecked(true);
    BidiTouched = EmptyTouched = ArrayTouched = StateTouched = false;
    NameModified = NoteModified = false;
    if (State.Mode == 1 && Connection) {
        PendingReplies = 1;
        SendCommand("getRelationProperties", RelKeyParam(State.Key));
        if (GetDbVersion() == 3) {
            ++PendingReplies;
            SendCommand("getRelationThemes", RelKeyParam(State.Key));
        }
    }
    pMain->setEnabled(true);
    UpdateCaption();
    FillProperties();
    UpdateActions();
}

void TfrmRelation::RequestRelation(const TRPL_KEY& key) {
    State.Key = key;  // the key finds this window while it loads
    SetCaption(GetCaption() + " - " + LangConst("PG_LOADINGDATA", "Načítání dat..."));
    pMain->setEnabled(false);
    SendCommand("getRelations", RelKeyParam(key));
}

void TfrmRelation::ReplyArrived() {
    if (PendingReplies > 0) --PendingReplies;
}

void TfrmRelation::ProcessStream(TPrcResponse& response) {
    const std::string name = response.StreamName.substr(0, response.StreamName.find(' '));
    if (name == "relations") {
        if (Saving) {
            // The saved relation came back: the save landed.
            Saving = false;
            Closing = true;
            QMetaObject::invokeMethod(this, [this] { Close(); }, Qt::QueuedConnection);
            return;
        }
        ForEachRelRow(response.Stream, [&](const XmlNode& row) {
            TRelationData data;
            if (ReadRelationData(GetDbVersion(), row, &data)) LoadRelation(&data);
            return false;
        });
    } else if (name == "relationProperties") {
        std::vector<TPropertyData> rows;
        ForEachRelRow(response.Stream, [&](const XmlNode& row) {
            TPropertyData p;
            if (!ReadPropertyData(GetDbVersion(), row, &p, false, true)) return false;
            rows.push_back(std::move(p));
            return true;
        });
        State.Props.Load(std::move(rows));
        ReplyArrived();
        FillProperties();
    } else if (name == "relationThemes") {
        Notebook->setTabVisible(Notebook->indexOf(tsThemes), true);
        ForEachRelRow(response.Stream, [&](const XmlNode& row) {
            TRPL_KEY key;
            ReadRplKeyByColumns("RPL_GUID_DB", "RPL_GUID_ID", row, key);
            for (TThemeCheckRow& theme : State.Themes)
                if (SameKey(theme.Key, key)) theme.Checked = true;
            return true;
        });
        ReplyArrived();
        FillThemes();
    }
    UpdateActions();
}

void TfrmRelation::ProcessCommand(TPrcResponse& response) {
    if (response.Event == "rowsAffected" && Saving) {
        Saving = false;
        Closing = true;
        QMetaObject::invokeMethod(this, [this] { Close(); }, Qt::QueuedConnection);
        return;
    }
    if (!IsFailureAnswer(response.Event) && response.Event != "commandWarning") return;
    ReplyArrived();
    FillProperties();
    const std::string readable = ReadableSaveFailure(response.Params);
    if (TfrmMain* main = frmMain()) main->AddServerError(readable);
    // A refused save keeps the window and its edits.
    if (Saving && response.Event != "commandWarning") {
        Saving = false;
        ShowSaveFailure(readable);
        UpdateActions();
    }
}

bool TfrmRelation::Modified() const {
    return NameModified || NoteModified || BidiTouched || EmptyTouched || ArrayTouched || StateTouched ||
           RelationPropsChanged(State) || ThemesChanged(State.Themes);
}

void TfrmRelation::UpdateActions() {
    acPost->setEnabled(Modified() && !edName->text().isEmpty() && !Saving && Connection);
    acDelProp->setEnabled(CanRemoveSchemaRows(vstProperties, State.Props));
    acDefValues->setEnabled(vstProperties->currentItem() != nullptr);
}

void TfrmRelation::Post() {
    UpdateActions();
    if (!acPost->isEnabled()) return;
    State.DbGeneration = GetDbVersion();
    SendSave(RelationDocument(State), RelationSaveCommand(State), 8, 15);
}

TfrmRelation* FindRelationEditor(TConnectionRec* connection, const TRPL_KEY& key) {
    return FindSchemaEditor<TfrmRelation>(connection, key, [](const TfrmRelation& e) { return e.State.Key; });
}

TfrmRelation* ShowRelationEditor(const TRelationData* relation, uint8_t mode, TConnectionRec* connection,
                                 const std::string& replyRequester, const TRPL_KEY* key) {
    const TRPL_KEY* editedKey = relation ? &relation->Key : key;
    const auto create = [] { return NewSchemaEditor<TfrmRelation>("TfrmRelation"); };
    return OpenSchemaEditor<TfrmRelation>(mode == 1 && editedKey ? FindRelationEditor(connection, *editedKey) : nullptr, create, mode,
                                   connection, replyRequester, [relation, key](TfrmRelation& editor) {
                                       if (relation) editor.LoadRelation(relation);
                                       else if (key) editor.RequestRelation(*key);
                                       else editor.LoadRelation(nullptr);
                                   });
}

}  // namespace kx
