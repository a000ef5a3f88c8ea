#pragma once
// What the class, property and relation editors share: saving under their
// own requester or a list's, the question before closing over unsaved
// changes, and how an editor is found on its key or opened.
#include <QApplication>

#include <string>

#include "client/ui/framework/qvc_form.h"
#include "common/records/rpl_key.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kx {

class TSchemaEditorForm : public TQVC_Form {
    Q_OBJECT
public:
    using TQVC_Form::TQVC_Form;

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
    QAction* acPost = nullptr;

    // The window's frame: pages, the failure of a save, Save and Cancel.
    QWidget* pMain = nullptr;
    QTabWidget* Notebook = nullptr;
    QLabel* lbSaveFailure = nullptr;
    QPushButton *sbPost = nullptr, *sbCancel = nullptr;
    // The fields every edited record has.
    QLineEdit* edName = nullptr;
    QLabel *lbDBGUIDCap = nullptr, *lbRecGUIDCap = nullptr, *lbLastUpdateCap = nullptr;
    QCheckBox *cbStateFlag = nullptr, *cbSystemFlag = nullptr;

protected:
    void DoClose(TCloseAction& action) override;
    void BuildEditorFrame();
    // The text of a failed save in the window; empty hides it.
    void ShowSaveFailure(const std::string& text);
    // Sends the save document: the change goes out on the refresh bus; under
    // a list's requester the window closes (the list hears the answer),
    // else it waits for the answer. False when it could not be sent.
    bool SendSave(const std::string& document, const std::string& command, int senderType, int dataKind);
    std::string BaseTitle;
    // Asks about unsaved changes: Yes saves (the answer closes the window),
    // No closes, Cancel keeps it.
    bool MayClose();
};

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

}  // namespace kx
