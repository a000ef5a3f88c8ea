// The class editor's loading, replies, save and closing.
#include <QAction>
#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

#include "client/core/connections/connection_rec.h"
#include "client/core/records/record_readers.h"
#include "client/core/schema/schema_sql.h"
#include "client/core/session/base_data_cmm.h"
#include "client/core/session/open_databases.h"
#include "client/ui/admin/schema/class_editor.h"
#include "client/ui/admin/schema/schema_editor_rows.h"
#include "client/ui/framework/desktop_manager.h"
#include "client/ui/main/main_form.h"
#include "client/ui/pickers/cache_pickers.h"
#include "common/language/language_manager.h"
#include "common/text/date_format.h"
#include "common/text/format_settings.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/xml/xml_document.h"

namespace kx {

// Fields are wired through textEdited and clicked, which Qt emits for user input but not for
// setText or setChecked. LoadClass can therefore fill the widgets without marking anything as
// changed.
void TfrmClass::ConnectGeneral() {
    ConnectRecordFields(
        {State.Name, State.Note, State.StateFlag, State.NameModified, State.NoteModified, State.StateTouched});
    connect(edDefObjName, &QLineEdit::textEdited, this, [this](const QString& text) {
        State.DefObjName = text.toStdString();
        State.DefObjNameModified = true;
        UpdateActions();
    });
    // Both boxes share one handler. It stores the two flags in State first, because
    // FixedNameEnabled works from State and would otherwise judge by the previous choice.
    const auto naming = [this] {
        State.NamingTouched = true;
        State.FixedNameChecked = cbFixedName->isChecked();
        State.NoNameChecked = cbNoName->isChecked();
        cbFixedName->setEnabled(FixedNameEnabled(State));
        UpdateActions();
    };
    connect(cbFixedName, &QCheckBox::clicked, this, naming);
    connect(cbNoName, &QCheckBox::clicked, this, naming);
    connect(cbFlagSecured, &QCheckBox::clicked, this, [this](bool on) {
        State.FlagSecured = on;
        State.SecuredTouched = true;
        UpdateActions();
    });
    connect(rbTreeSingle, &QRadioButton::clicked, this, [this] { ChooseTreeDisplay(true); });
    connect(rbTreeGeneral, &QRadioButton::clicked, this, [this] { ChooseTreeDisplay(false); });
    connect(cbAnyValidChildren, &QToolButton::clicked, this, [this](bool down) { SetAnyValidChildren(down); });
    // An empty default object name offers "Nový <class name>" when entered.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // For a class named "Faktura" the offer reads "Nový Faktura". setText does not emit
        // textEdited, so State and its modified flag are set by hand here. Entering the empty
        // field thus already counts as a change.
        if (now != edDefObjName || !edDefObjName->text().isEmpty()) return;
        edDefObjName->setText(ToQString("Nový " + edName->text().toStdString()));
        State.DefObjName = edDefObjName->text().toStdString();
        State.DefObjNameModified = true;
        UpdateActions();
    });
}

// Fills State and the widgets from one class record, then requests the lists belonging to it. Null
// data starts a new class: the null branch leaves State.ParentKey and State.IconKey alone, so a
// caller may set them beforehand, as StartUnder does.
void TfrmClass::LoadClass(const TClassData* data) {
    filling_ = true;
    if (data) {
        State.ClassKey = data->Key;
        State.ParentKey = data->ParentKey;
        State.IconKey = data->IconKey;
        State.DefObjName = data->DefObjName;
        // FixedName holds one choice that is shown as two boxes: 1 ticks cbFixedName, 2 ticks
        // cbNoName, and any other value ticks neither.
        State.FixedNameChecked = data->FixedName == 1;
        State.NoNameChecked = data->FixedName == 2;
        State.FlagSecured = data->FlagSecured != 0;
        State.TreeSingle = data->FlagTree == 2;
        State.NamingTouched = false;
    } else {
        State.ClassKey.ID = 0;
        State.DefObjName.clear();
        State.FlagSecured = State.TreeSingle = false;
    }
    LoadRecordFields(State, data);
    edDefObjName->setText(ToQString(State.DefObjName));
    cbFixedName->setChecked(State.FixedNameChecked);
    cbNoName->setChecked(State.NoNameChecked);
    cbFlagSecured->setChecked(State.FlagSecured);
    rbTreeSingle->setChecked(State.TreeSingle);
    // TreeSingle is false both for a general class and for null data, so the data pointer is
    // tested as well. A new class gets neither button checked from here.
    rbTreeGeneral->setChecked(data && !State.TreeSingle);
    filling_ = false;
    State.TreeTouched = false;
    // An icon already in the cache is shown at once. Otherwise a non-empty key is requested from
    // the open database, and an empty key requests nothing.
    if (OpenDatabase && Connection && OpenDatabase->Icons.GetImageIndex(RplConnKeyFromRec(State.IconKey, *Connection)) >= 0)
        ShowIcon();
    else if (OpenDatabase && Connection && !IsEmptyKey(State.IconKey))
        OpenDatabase->RequestIcon(RplConnKeyFromRec(State.IconKey, *Connection));
    cbFixedName->setEnabled(FixedNameEnabled(State));
    State.StateTouched = false;
    // A class without a parent gets its path text locally. For the others the server is asked, and
    // ProcessCommand writes the classPath answer into the same field.
    if (IsEmptyKey(State.ParentKey))
        edPath->setText(ToQString(LangConst("STR_ROOTLEVEL", "Kořenová úroveň")));
    else if (Connection)
        SendCommand("getClassPath", SchemaKeyParam(State.ParentKey));
    // The remaining steps send requests, so without a connection loading ends here, with only the
    // actions brought up to date.
    if (!Connection) {
        UpdateActions();
        return;
    }
    // Mode 0 is a new class. It takes over the lists of its parent, so the request uses ParentKey,
    // and the lists are flagged as modified although the user has not touched them. At the root
    // level there is nothing to take over.
    if (State.Mode == 0) {
        State.NameModified = true;
        if (!IsEmptyKey(State.ParentKey)) {
            RequestLists(State.ParentKey, cmAdded);
            State.PropsModified = State.RelsModified = true;
            State.ThemesTouched = true;
        }
    } else {
        State.NameModified = State.NoteModified = false;
        RequestLists(State.ClassKey, cmLoaded);
        // The rows of this query come back under an empty stream name, which ProcessStream passes
        // to ReadValidChildren. It is sent only for an existing class on database version 4 or
        // higher.
        if (GetDbVersion() >= 4) SendCommand("sqlSelect", ValidChildrenSql(State.ClassKey.DbID, State.ClassKey.ID));
    }
    pMain->setEnabled(true);
    UpdateCaption();
    ShowEmptyTexts();
    UpdateActions();
}

// The second argument is ignored. ReadProperties, ReadRelations and ReadThemes choose the row mark
// themselves from State.Mode when the answers arrive.
void TfrmClass::RequestLists(const TRPL_KEY& key, uint8_t) {
    PendingReplies = 2;
    SendCommand("getClassProperties", SchemaKeyParam(key));
    SendCommand("getClassRelations", SchemaKeyParam(key));
    RequestThemes("getClassThemes", key);
}

void TfrmClass::RequestClass(const TRPL_KEY& key) {
    State.ClassKey = key;  // the key finds this window while it loads
    RequestRecord("getClass", key);
}

// ParentKey and IconKey must be in State before LoadClass(nullptr), which reads them to request
// the path, the lists and the icon.
void TfrmClass::StartUnder(const TClassData& parent) {
    State.ParentKey = parent.Key;
    State.IconKey = parent.IconKey;
    LoadClass(nullptr);
    // These lines follow LoadClass because it sets both boxes from State. Boxes and State are
    // written side by side, as setChecked does not run the clicked handler.
    cbFixedName->setChecked(parent.FixedName == 1);
    cbNoName->setChecked(parent.FixedName == 2);
    State.FixedNameChecked = parent.FixedName == 1;
    State.NoNameChecked = parent.FixedName == 2;
    cbFixedName->setEnabled(FixedNameEnabled(State));
    // Both are saved even unchanged.
    State.IconTouched = State.NamingTouched = true;
    UpdateActions();
}

// --- Replies ---

void TfrmClass::ReadProperties(const std::string& stream) {
    std::vector<TPropertyData> rows;
    ForEachReplyRow(stream, [&](const XmlNode& row) {
        TPropertyData p;
        if (ReadPropertyData(GetDbVersion(), row, &p, true, false)) rows.push_back(std::move(p));
    });
    // In mode 0 these rows were read from the parent, so they enter the list as added. For an
    // existing class they are merely loaded and count as unchanged.
    State.Props.Load(std::move(rows), State.Mode == 0 ? cmAdded : cmLoaded);
    ReplyArrived();
    FillProperties();
}

void TfrmClass::ReadRelations(const std::string& stream) {
    std::vector<TRelationData> rows;
    ForEachReplyRow(stream, [&](const XmlNode& row) {
        TRelationData r;
        if (ReadRelationData(GetDbVersion(), row, &r)) rows.push_back(std::move(r));
    });
    State.Rels.Load(std::move(rows), State.Mode == 0 ? cmAdded : cmLoaded);
    ReplyArrived();
    FillRelations();
}

void TfrmClass::ReadThemes(const std::string& stream) {
    ForEachReplyRow(stream, [&](const XmlNode& row) {
        TRPL_KEY key;
        ReadRplKeyByColumns("RPL_GUID_DB", "RPL_GUID_ID", row, key);
        // The reply carries only keys of assigned themes, and State.Themes already holds the rows
        // to tick. A key that matches no row is skipped, and a row whose key is not in the reply
        // keeps its state.
        for (TThemeCheckRow& theme : State.Themes)
            if (SameKey(theme.Key, key)) {
                theme.Checked = true;
                if (State.Mode == 0) theme.Mark = cmAdded;
            }
    });
    ReplyArrived();
    FillThemes();
    FillProperties();
    FillRelations();
}

void TfrmClass::ReadValidChildren(const std::string& stream) {
    std::vector<TClassData> rows;
    ForEachReplyRow(stream, [&](const XmlNode& row) {
        TClassData c;
        if (!ReadClassData(GetDbVersion(), row, &c)) return;
        // The image index is looked up once, while the row is read. Without an open database or a
        // connection it is -1, meaning no image.
        c.ImageIndex = OpenDatabase && Connection
                           ? OpenDatabase->Icons.GetImageIndex(RplConnKeyFromRec(c.IconKey, *Connection))
                           : -1;
        rows.push_back(std::move(c));
    });
    State.Children.Load(std::move(rows));
    FillChildren();
    // An empty list means that any child class is allowed, so the button goes down. setChecked
    // does not emit clicked, so SetAnyValidChildren is not run by this.
    cbAnyValidChildren->setChecked(State.Children.empty());
}

void TfrmClass::ProcessStream(TPrcResponse& response) {
    // Only the part before the first space selects the reader, so "classThemes 5" is handled as
    // "classThemes". Without a space find returns npos and substr keeps the whole name.
    const std::string name = response.StreamName.substr(0, response.StreamName.find(' '));
    if (name == "class") {
        // Once a save has landed, a fresh copy of the class closes the window instead of filling
        // it again.
        if (Closing) return static_cast<void>(Close());
        ForEachReplyRow(response.Stream, [&](const XmlNode& row) {
            TClassData data;
            if (ReadClassData(GetDbVersion(), row, &data)) LoadClass(&data);
        });
    } else if (name == "classProperties") {
        ReadProperties(response.Stream);
    } else if (name == "classRelations") {
        ReadRelations(response.Stream);
    } else if (name == "classThemes") {
        ReadThemes(response.Stream);
    } else if (name.empty()) {
        ReadValidChildren(response.Stream);
    }
}

void TfrmClass::ProcessCommand(TPrcResponse& response) {
    if (response.Event == "classPath")
        edPath->setText(ToQString(response.Params));
    else
        TSchemaEditorForm::ProcessCommand(response);
    // Checked after each command, since handling it may have set Closing. The close is queued so
    // that this call returns before the window goes away.
    if (Closing) QMetaObject::invokeMethod(this, [this] { Close(); }, Qt::QueuedConnection);
}

// Marks the window for closing but does not close it. That happens at the end of ProcessCommand or
// when the next "class" stream arrives.
void TfrmClass::SaveLanded() {
    Saving = false;
    Closing = true;
    BroadcastRefresh(TRefreshEvent{this, 6, TDataKey::Whole(Connection, 13)});
}

std::string TfrmClass::ReadableFailure(const std::string& text) const {
    return ReadableSaveFailure(text, "\"CLASSES\".\"NAME\"",
                               LangConst("STR_CLASS_NAME_EMPTY", "Název třídy nesmí být prázdný."));
}

// --- Save and close ---

bool TfrmClass::HoldsUnsavedChanges() const { return ClassHasChanges(State); }

// Must run after each change to State, the selection or Saving, because the enabled state of
// acPost is also the test that Post relies on.
void TfrmClass::UpdateActions() {
    acPost->setEnabled(HoldsUnsavedChanges() && ClassCanSave(State) && !Saving && Connection);
    const bool props = FocusedProperty() != nullptr;
    acDelProp->setEnabled(CanRemoveSchemaRows(vstProperties, State.Props));
    acDelRel->setEnabled(CanRemoveSchemaRows(vstRelations, State.Rels));
    acDefValues->setEnabled(props);
    acDelClass->setEnabled(!vstValidChildren->selectedItems().isEmpty());
}

void TfrmClass::Post() {
    // The state is worked out afresh, so a call that did not come from the action is held to the
    // same conditions: changes present, data complete, no save running and a connection.
    UpdateActions();
    if (!acPost->isEnabled()) return;
    // Dropping the current item makes Qt commit a cell edit still open in the tree, so this has to
    // come before the document is built.
    vstProperties->setCurrentItem(nullptr);
    // ClassSaveDocument receives nothing but State, so the solution and database version are
    // copied into it just before saving.
    State.SolId = GetSolId();
    State.DbGeneration = GetDbVersion();
    ShowSaveFailure({});
    std::string document;
    if (!MakeSaveDocument([this] { return ClassSaveDocument(State); }, document)) return;
    // A result of 1 means the command did not go out. Saving is still false at this point, so the
    // user can try again.
    if (SendStream(document, ClassSaveCommand(State), "", ReplyRequester) == 1) {
        ShowSaveFailure(LangConst("STR_NOTSENT", "Příkaz nebyl odeslán."));
        return;
    }
    if (!ReplyRequester.empty()) {
        // The opening list hears the answer; this window has nothing more to wait for.
        Closing = true;
        BroadcastRefresh(TRefreshEvent{this, 6, TDataKey::Whole(Connection, 13)});
        QMetaObject::invokeMethod(this, [this] { Close(); }, Qt::QueuedConnection);
        return;
    }
    // Keeps acPost disabled while the answer is awaited, so the same changes cannot be sent twice.
    // SaveLanded clears it.
    Saving = true;
    UpdateActions();
}

void TfrmClass::ChangeIcon() {
    if (!OpenDatabase || !Connection) return;
    const QPoint corner = imIconLarge->mapToGlobal(QPoint(0, imIconLarge->height()));
    // The picker hangs from the lower left corner of the icon and is 192 by 225 pixels. An icon 48
    // high at (100, 200) gives a rectangle from (100, 248) to (292, 473).
    const TPickerRect rect{corner.x(), corner.y(), corner.x() + 192, corner.y() + 225};
    const std::optional<TIconData> current = OpenDatabase->Icons.GetIconData(RplConnKeyFromRec(State.IconKey, *Connection));
    TIconData chosen;
    if (SelectIcon(OpenDatabase, rect, current ? &*current : nullptr, chosen)) ApplyIcon(chosen.Key);
}

// Returns whether the icon really changed. An empty key or the current one is refused without
// marking a change, and the drop handler then ignores the drop.
bool TfrmClass::ApplyIcon(const TRPL_KEY& key) {
    if (IsEmptyKey(key) || key == State.IconKey) return false;
    State.IconKey = key;
    State.IconTouched = true;
    ShowIcon();
    UpdateActions();
    return true;
}

bool TfrmClass::eventFilter(QObject* watched, QEvent* event) {
    if (watched != imIconLarge) return TSchemaEditorForm::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            const bool takes = !IsEmptyKey(DroppedIconKey(drag->mimeData())) && acChangeIcon->isVisible();
            takes ? drag->acceptProposedAction() : drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            // Visibility is tested first, so ApplyIcon is not reached while the action is hidden.
            const bool took = acChangeIcon->isVisible() && ApplyIcon(DroppedIconKey(drop->mimeData()));
            took ? drop->acceptProposedAction() : drop->ignore();
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (acChangeIcon->isEnabled() && acChangeIcon->isVisible()) acChangeIcon->trigger();
            return true;
        default: return TSchemaEditorForm::eventFilter(watched, event);
    }
}

// --- Opening ---

namespace class_editor_replies {

TfrmClass* NewClassEditor() { return NewSchemaEditor<TfrmClass>("TfrmClass"); }

}  // namespace class_editor_replies

using class_editor_replies::NewClassEditor;

// Matches on State.ClassKey, which RequestClass sets before the data arrives, so a window still
// loading is found too.
TfrmClass* FindClassEditor(TConnectionRec* connection, const TRPL_KEY& key) {
    return FindSchemaEditor<TfrmClass>(connection, key, [](const TfrmClass& e) { return e.State.ClassKey; });
}

TfrmClass* ShowClassEditor(const TClassData* parentData, const TClassData* classData, uint8_t mode,
                           TConnectionRec* connection, const TRPL_KEY* key, const std::string& replyRequester) {
    const TRPL_KEY* editedKey = classData ? &classData->Key : key;
    // Only mode 1 with a known key looks for an open window. Any other mode passes null and so
    // does not reuse one.
    return OpenSchemaEditor<TfrmClass>(mode == 1 && editedKey ? FindClassEditor(connection, *editedKey) : nullptr,
                                       NewClassEditor, mode, connection, replyRequester,
                                       [parentData, classData, key](TfrmClass& editor) {
                                           // The first source present wins: a complete record,
                                           // then a key to fetch, then a parent for a new class.
                                           // With none of them the editor starts empty.
                                           if (classData) editor.LoadClass(classData);
                                           else if (key) editor.RequestClass(*key);
                                           else if (parentData) editor.StartUnder(*parentData);
                                           else editor.LoadClass(nullptr);
                                       });
}

}  // namespace kx
