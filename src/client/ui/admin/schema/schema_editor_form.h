#pragma once
// What the class, property and relation editors share: the window's frame
// with the fields every record has and the array kind, saving under their
// own requester or a list's, the answers to their requests and saves, the
// question before closing over unsaved changes, and how an editor is found
// on its key or opened.
#include <QApplication>

#include <functional>
#include <string>
#include <type_traits>

#include "client/ui/admin/schema/schema_list_drag.h"
#include "client/ui/framework/qvc_form.h"
#include "common/records/rpl_key.h"
#include "common/text/date_time.h"
#include "common/xml/xml_document.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QColorDialog;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kx {

class TSchemaEditorForm : public TQVC_Form {
    Q_OBJECT
public:
    // className and secHideIndex: the window class and its entry in the
    // window rights; the window is named after its class ("frm...") and
    // carries hint. Its Save and Cancel actions come first.
    TSchemaEditorForm(const char* className, int secHideIndex, const char* hint, QWidget* parent);
    // Leaves the connection before the editor's own parts go.
    ~TSchemaEditorForm() override;
    std::string ClassName() const override { return className_; }
    int GetSecHideIndex() const override { return secHideIndex_; }
    int GetOpenSecurityLevel() const override { return 1; }
    int GetEditSecurityLevel() const override { return 2; }
    // The edit actions and Save show for users who may edit.
    void ApplySecurityLevel(int level) override;
    // The answers to the editor's requests and saves: a landed save, a
    // failure or a warning (shown in the main window's errors; a failed
    // save also in the window, which keeps its edits).
    void ProcessCommand(TPrcResponse& response) override;
    // Its failures reach the errors window in its own words (ProcessCommand),
    // not as the server's statement.
    int GetRequesterFlag() const override { return 1; }

    virtual bool HoldsUnsavedChanges() const = 0;
    virtual void UpdateActions() = 0;
    virtual void Post() = 0;
    // Whether the question before closing with changes names the window.
    virtual bool SaveQuestionNamesWindow() const { return false; }
    // Closes unless the user keeps the window for its changes.
    void CancelEdit();

    // The caption and the record fields' labels in the current language.
    void AfterLanguageChange() override;
    // The window title: the form's hint and the edited name.
    void UpdateCaption();

    std::string ReplyRequester;  // a list's requester the save goes under, or empty
    std::string SaveFailure;     // the shown text of a failed save
    bool Closing = false;        // no more questions: the window goes
    bool Saving = false;         // a save waits for its answer
    int PendingReplies = 0;      // the load's answers still to come
    QAction *acPost = nullptr, *acCancel = nullptr, *acCheckAll = nullptr, *acCheckInverse = nullptr;
    // The property list's actions of the class and relation editors.
    QAction *acAddProp = nullptr, *acDelProp = nullptr, *acDefValues = nullptr;

    // The actions that change the record (shown to users who may edit).
    std::vector<QAction*> EditActions;

    // The window's frame: pages, the failure of a save, Save and Cancel.
    QWidget* pMain = nullptr;
    QTabWidget* Notebook = nullptr;
    QLabel* lbSaveFailure = nullptr;
    QPushButton *sbPost = nullptr, *sbCancel = nullptr;
    // The fields every edited record has.
    QLineEdit* edName = nullptr;
    QLabel *lbDBGUIDCap = nullptr, *lbRecGUIDCap = nullptr, *lbLastUpdateCap = nullptr;
    QLabel *lbDBGUID = nullptr, *lbRecGUID = nullptr, *lbLastUpdate = nullptr;
    QCheckBox *cbStateFlag = nullptr, *cbSystemFlag = nullptr;
    QPlainTextEdit* mNote = nullptr;
    // The array kind of the record (default, array, one value, optional one).
    QGroupBox* gbArrayKind = nullptr;
    QRadioButton *rbArrayDefault = nullptr, *rbArrayArray = nullptr, *rbArraySingle = nullptr,
                 *rbSingleNull = nullptr;

protected:
    void DoClose(TCloseAction& action) override;
    void BuildEditorFrame();
    // acCheckAll and acCheckInverse.
    void CreateCheckActions();
    void CreatePropertyListActions();
    // Save and Cancel: the buttons run the actions, the actions post and cancel.
    void ConnectFrameActions();
    // Takes the connection and shows it in the caption; true with one.
    bool AttachTo(TConnectionRec* connection);
    // The page shows on 3.x databases only (the themes).
    void ShowFor3x(QWidget* page);
    // The window waits disabled for the record of the key (command).
    void RequestRecord(const char* command, const TRPL_KEY& key);
    // 3.x databases: the record's themes are asked for as one more reply.
    void RequestThemes(const char* command, const TRPL_KEY& key);
    // The general page ("tsGeneral") with its form and the name field.
    QFormLayout* BuildGeneralPage(QWidget*& page);
    // The list drags copies of its selected rows (field of the drag of
    // their kind, tagged tag) and takes such rows from other schema lists.
    template <class TRow, class TSelected, class TDropped>
    void LinkSchemaDrags(TSchemaRowsTree* tree, int tag, std::vector<TRow> TSchemaRowsMime::*field,
                         TSelected selected, TDropped dropped) {
        tree->MakeDrag = [this, tree, tag, field, selected]() -> TSchemaRowsMime* {
            auto* rows = new TSchemaRowsMime(tag, tree, ClassName());
            rows->*field = selected();
            return rows;
        };
        tree->Accepts = [this, tree, tag, field](const TSchemaRowsMime& rows) {
            return AcceptsSchemaRows(&rows, tag, tree, ClassName()) && !(rows.*field).empty();
        };
        tree->Dropped = [field, dropped](const TSchemaRowsMime& rows) { dropped(rows.*field); };
    }
    // The key, last change and labels of the record's fields as rows of form.
    void AddRecordFields(QFormLayout* form, QWidget* page);
    // The array kind's box of page, its buttons stacked or side by side.
    QGroupBox* BuildArrayKind(QWidget* page, bool sideBySide);
    // The record's key, last change and system flag; empty fields for none.
    template <class TRecord>
    void ShowRecordFields(const TRecord* data) {
        if (data)
            ShowRecordFields(data->Key, data->LastUpdate, data->SystemFlag != 0);
        else
            ClearRecordFields();
    }
    void ShowRecordFields(const TRPL_KEY& key, TDateTime lastUpdate, bool system);
    void ClearRecordFields();
    // The name, note and deleted mark every record has: from the record into
    // the edit state (without one: no name, not deleted, the note kept), and
    // with the record's fields above into the general page.
    template <class TState, class TRecord>
    void LoadRecordFields(TState& state, const TRecord* data) {
        if (data) {
            state.Name = data->Name;
            state.Note = data->Note;
            state.StateFlag = data->StateFlag != 0;
        } else {
            state.Name.clear();
            state.StateFlag = false;
        }
        ShowRecordFields(data);
        ShowNameNoteState(state.Name, state.Note, state.StateFlag);
    }
    // Quiet: the note's own edits are not told.
    void ShowNameNoteState(const std::string& name, const std::string& note, bool deleted);
    // What the user's edits of the name, note and deleted mark change: the
    // record's fields and their marks (a new name also retitles the window).
    struct TRecordFieldEdits {
        std::string& Name;
        std::string& Note;
        bool& StateFlag;
        bool& NameModified;
        bool& NoteModified;
        bool& StateTouched;
    };
    void ConnectRecordFields(const TRecordFieldEdits& edits);
    // The user's choice of the array kind goes into flagArray and marks touched.
    void ConnectArrayKind(uint8_t& flagArray, bool& touched);
    // One answer of the load came (or failed).
    void ReplyArrived();
    virtual void AfterReplyArrived() {}
    // The saved record came back: the window closes.
    virtual void SaveLanded();
    // A request or the save failed: the lists show what they hold.
    virtual void AfterFailedAnswer() {}
    // The failure's text as the user reads it.
    virtual std::string ReadableFailure(const std::string& text) const;
    // The text of a failed save in the window; empty hides it.
    void ShowSaveFailure(const std::string& text);
    // The save document made by make; false, with the refusal shown as a
    // save failure, when a text cannot go into the document (the window
    // keeps every change).
    bool MakeSaveDocument(const std::function<std::string()>& make, std::string& document);
    // Sends the save document: the change goes out on the refresh bus; under
    // a list's requester the window closes (the list hears the answer),
    // else it waits for the answer. False when it could not be sent.
    bool SendSave(const std::string& document, const std::string& command, int senderType, int dataKind);
    std::string BaseTitle;
    // Asks about unsaved changes: Yes saves (the answer closes the window),
    // No closes, Cancel keeps it.
    bool MayClose();
    QButtonGroup* arrayGroup_ = nullptr;

private:
    std::string className_;
    int secHideIndex_;
};

// The parameter of a request about one record: "key=db,id" in quotes.
std::string SchemaKeyParam(const TRPL_KEY& key);

// Each R row of a reply; each may give false to stop. A broken document
// ends the reading quietly (the rows read so far stay).
template <class F>
void ForEachReplyRow(const std::string& stream, F&& each) {
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(stream, "reply");
        if (!doc.root()) return;
        for (const XmlNode& row : doc.root().children("R")) {
            if constexpr (std::is_same_v<decltype(each(row)), bool>) {
                if (!each(row)) return;
            } else {
                each(row);
            }
        }
    } catch (const EKxError&) {
    }
}

// The editor of class T that edits the key (mode 1) on the connection, or
// null; keyOf gives an editor's key.
template <class T, class TKeyOf>
T* FindSchemaEditor(TConnectionRec* connection, const TRPL_KEY& key, TKeyOf keyOf) {
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* editor = qobject_cast<T*>(widget))
            if (!editor->Destroying() && editor->Connection == connection && editor->State.Mode == 1 &&
                SameKey(keyOf(*editor), key))
                return editor;
    return nullptr;
}

// The server's refusal of a save as the user reads it: the sentence given
// for an empty value of the column (written "TABLE"."COLUMN" as the engine
// names it), else the engine's message without the statement that failed
// and without its error code; a text of another form stays as it is.
std::string ReadableSaveFailure(const std::string& text, const std::string& column = {},
                                const std::string& emptySentence = {});

// The open class, property and relation editors of the session take its
// changed theme list.
void ReloadSchemaEditorThemes(TKartexOpenDatabase& session);

// The desktop's window of that class while a desktop is active (it places
// and restores windows), else null with desktop false.
QWidget* LoadEditorFromDesktop(const char* className, bool& desktop);

// A new editor of class T: through the desktop when one is active.
template <class T>
T* NewSchemaEditor(const char* className) {
    bool desktop = false;
    QWidget* loaded = LoadEditorFromDesktop(className, desktop);
    return desktop ? qobject_cast<T*>(loaded) : new T;
}

// An editor open on the key comes to the top; else create makes one, which
// attaches to the connection (a refused one closes without a question) and
// load fills.
template <class T, class TCreate, class TLoad>
T* OpenSchemaEditor(T* open, TCreate create, uint8_t mode, TConnectionRec* connection,
                    const std::string& replyRequester, TLoad load) {
    if (open) {
        open->BringFormToTop(open);
        open->raise();
        return open;
    }
    T* editor = create();
    if (!editor) return nullptr;
    editor->State.Mode = mode;
    editor->ReplyRequester = replyRequester;
    editor->SetConnection(connection);
    if (!editor->Connection) {
        editor->Closing = true;
        editor->Close();
        return nullptr;
    }
    load(*editor);
    editor->show();
    return editor;
}

// The editor of class T for a record: an editor open on its key (mode 1)
// comes to the top; else a new one loads the record, else asks for the
// record of the key, else starts a new record.
template <class T, class TRecord>
T* ShowSchemaEditor(const char* className, const TRecord* record, uint8_t mode, TConnectionRec* connection,
                    const std::string& replyRequester, const TRPL_KEY* key,
                    T* (*find)(TConnectionRec*, const TRPL_KEY&), void (T::*load)(const TRecord*),
                    void (T::*request)(const TRPL_KEY&)) {
    const TRPL_KEY* editedKey = record ? &record->Key : key;
    T* open = mode == 1 && editedKey ? find(connection, *editedKey) : nullptr;
    const auto create = [className] { return NewSchemaEditor<T>(className); };
    return OpenSchemaEditor<T>(open, create, mode, connection, replyRequester, [&](T& editor) {
        if (record)
            (editor.*load)(record);
        else if (key)
            (editor.*request)(*key);
        else
            (editor.*load)(nullptr);
    });
}

}  // namespace kx
