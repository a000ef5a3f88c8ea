// The code editor's own operations: committing and reverting the entry it
// holds, its language, its change and caret events, and which save owns
// Ctrl+S (the entry's while it is edited, else the form's).
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <Qsci/qsciscintilla.h>

#include "client/core/forms/code_gen_buffer.h"
#include "client/ui/designer/buffer/ufd_buffer.h"
#include "client/ui/designer/buffer/ufd_buffer_nodes.h"
#include "client/ui/designer/buffer/ufd_scintilla_editor.h"
#include "client/ui/designer/grids/ufd_event_grid.h"
#include "client/ui/designer/ufd_form_design_host.h"
#include "common/language/language_manager.h"
#include "common/ui/designer/design_geometry.h"
#include "common/ui/designer/design_values.h"
#include "common/ui/designer/form_designer.h"
#include "common/ui/designer/property_inspector.h"

namespace kx {

namespace {

// Moves code between the editor and the entry behind FCurrentCodeNode. Typing marks the entry as
// modified, CommitCode stores the editor's state in it and posts it, and RevertCode loads it again
// and puts it back into the editor. A script entry found empty by either of them is removed with
// its node by DeleteCodeItem. UpdateCodeActions follows these changes, and UpdateSaveKeys gives
// Ctrl+S to one of the two save actions, depending on the modified state, the page in front and
// the keyboard focus.
bool UfdIsScriptNode(const TUfdNodeObject* object) {
    return object && (object->Kind == TUfdNodeObject::nkControlScript || object->Kind == TUfdNodeObject::nkScript ||
                      object->Kind == TUfdNodeObject::nkEvent);
}

// Script items take their kind from the language: 1 num, 2 expr, 3 txt, 4 PASS.
int UfdScriptKindOf(int language) {
    switch (language) {
    case 1: return 2;
    case 2: return 3;
    case 3: return 4;
    // Language 0 and numbers outside 1 to 3 end up here: language 2 gives kind 3, while 7 gives
    // kind 1.
    default: return 1;
    }
}

}  // namespace

void TfrmBuffer::CreateCodeActions() {
    const auto action = [this](const char* name, const char* text) { return MakeAction(name, text, {}); };
    acSaveCode = action("acSaveCode", "Potvrdit kód");
    connect(acSaveCode, &QAction::triggered, this, [this] { CommitCode(true); });
    acCancel = action("acCancel", "Vrátit kód");
    connect(acCancel, &QAction::triggered, this, [this] { RevertCode(); });
    // The owner of Ctrl+S depends on the focused widget, so each change of focus in the
    // application is followed.
    connect(qApp, &QApplication::focusChanged, this, [this] { UpdateSaveKeys(); });
}

void TfrmBuffer::BindEditorEvents() {
    connect(seEditor, &QsciScintilla::textChanged, this, [this] { EditorChanged(); });
    // The editor counts lines and columns from 0 and CaretMoved from 1, so the start of the text
    // is shown as "1 : 1".
    connect(seEditor, &QsciScintilla::cursorPositionChanged, this, [this](int line, int index) { CaretMoved(line + 1, index + 1); });
    connect(Pager2, &QTabWidget::currentChanged, this, [this](int) { UpdateSaveKeys(); });
}

bool TfrmBuffer::CurrentEntryModified() const {
    const TCodeBuffer* entry = CodeEntry(FCurrentCodeNode);
    return entry && entry->FModified;
}

void TfrmBuffer::EditorChanged() {
    // Text put in by the program raises the same signal as typing; the flag keeps it from marking
    // the entry as modified.
    if (FEditorLoading || FDestroying) return;
    MarkCurrentEntryModified();
}

void TfrmBuffer::CaretMoved(int line, int column) {
    // A line or column of 0 stands for no caret and empties the label.
    stCaret->setText(line > 0 && column > 0 ? QString("%1 : %2").arg(line).arg(column) : QString());
    stCaret->setFixedWidth(stCaret->fontMetrics().horizontalAdvance(stCaret->text()) + 12);
}

void TfrmBuffer::RepaintCodeNode(PVirtualNode node) {
    if (const TUfdNodeObject* object = NodeObject(node)) vstCodes->SetText(node, 0, NodeText(*object, node->Index));
}

void TfrmBuffer::CommitCode(bool byUser) {
    TCodeBuffer* entry = CodeEntry(FCurrentCodeNode);
    if (!entry) return;
    // The order matters: the entry first takes the editor's state, a script then takes its tool
    // settings, and only then is everything posted.
    StoreCurrentEntry();
    if (NodeObject(FCurrentCodeNode)->Kind == TUfdNodeObject::nkScript) TakeScriptTools(*static_cast<TScript*>(entry));
    entry->Post();
    if (NodeObject(FCurrentCodeNode)->Kind == TUfdNodeObject::nkControlScript)
        PushStoredHint(static_cast<TControlScript*>(entry)->FControl);
    elInspector->Refresh();
    // An empty script is removed instead of kept. DeleteCodeItem sets the modified mark and
    // updates the actions itself, and the form is not saved on this path.
    if (entry->IsEmpty() && UfdIsScriptNode(NodeObject(FCurrentCodeNode))) {
        DeleteCodeItem();
        return;
    }
    RepaintCodeNode(FCurrentCodeNode);
    SetModified(true);
    UpdateCodeActions();
    // Only a commit asked for by the user goes on to save the form; other callers just post the
    // entry.
    if (byUser && acSaveForm->isEnabled()) SaveForm();
}

// A posted hint script goes into the live control too: the stored form is
// written anew from the live one after each change on the surface.
void TfrmBuffer::PushStoredHint(const TComponentText* control) {
    const TComponentProperty* hint = control ? control->FindProperty("Hint") : nullptr;
    QObject* live = control ? FindDesignedComponent(FDesignForm, control->Name) : nullptr;
    if (!live) return;
    try {
        // A stored control without a Hint property clears the live hint with an empty string.
        SetDesignValue(FDesignForm, live, "Hint", hint ? hint->Value.text : std::string());
    } catch (const EDesignError&) {
        // A control without a hint keeps its script in the stored form only.
    }
}

void TfrmBuffer::RevertCode() {
    TCodeBuffer* entry = CodeEntry(FCurrentCodeNode);
    if (!entry) return;
    entry->Load();
    // A script whose loaded code is empty has nothing to return to, so it leaves the tree.
    if (entry->IsEmpty() && UfdIsScriptNode(NodeObject(FCurrentCodeNode))) {
        DeleteCodeItem();
        return;
    }
    // The flag is raised only around the restore, so that EditorChanged does not take the restored
    // text for an edit.
    FEditorLoading = true;
    entry->RestoreEditorState(*FEditor);
    FEditorLoading = false;
    RepaintCodeNode(FCurrentCodeNode);
    UpdateModifiedStatus();
    UpdateCodeActions();
}

// A script entry goes from the buffer and the tree; its category takes the focus.
void TfrmBuffer::DeleteCodeItem() {
    PVirtualNode node = FCurrentCodeNode;
    const TUfdNodeObject* object = NodeObject(node);
    if (!UfdIsScriptNode(object)) return;
    // The editor lets go of the entry before the entry is removed below.
    ClearCodeBinding();
    if (node->Parent && node->Parent != vstCodes->RootNode()) {
        vstCodes->SetSelected(node->Parent, true);
        vstCodes->SetFocusedNode(node->Parent);
    }
    // Cleared after the focus has moved to the parent, so that nothing refers to the node about to
    // be deleted.
    FCurrentCodeNode = nullptr;
    switch (object->Kind) {
    case TUfdNodeObject::nkControlScript: FBuffer->RemoveControlScript(static_cast<TControlScript*>(object->Entry)); break;
    case TUfdNodeObject::nkScript: FBuffer->RemoveScript(static_cast<TScript*>(object->Entry)); break;
    // An event entry stays in the buffer and loses only its code.
    default: static_cast<TEventExtraData*>(object->Entry)->ClearCode(); break;
    }
    // Read before the node goes, because object belongs to it.
    const bool event = object->Kind == TUfdNodeObject::nkEvent;
    DeleteCodeNode(node);
    if (event) vstEvents->BuildEventRows();
    SetModified(true);
    UpdateCodeActions();
}

void TfrmBuffer::LanguageChosen(int language) {
    const TUfdNodeObject* object = NodeObject(FCurrentCodeNode);
    if (!object || !object->Entry) return;
    // A TScript stores a kind, so the language is converted: 3 becomes kind 4. Control and event
    // scripts take the language number as it is.
    if (object->Kind == TUfdNodeObject::nkScript)
        static_cast<TScript*>(object->Entry)->SetKind(UfdScriptKindOf(language));
    else if (object->Kind == TUfdNodeObject::nkControlScript || object->Kind == TUfdNodeObject::nkEvent)
        static_cast<TCodeScript*>(object->Entry)->SetLanguage(language);
    ConfigureLanguages(language, {});
    RepaintCodeNode(FCurrentCodeNode);
    UpdateModifiedStatus();
    UpdateCodeActions();
}

void TfrmBuffer::UpdateCodeActions() {
    const bool edited = CurrentEntryModified();
    acSaveCode->setEnabled(edited);
    acCancel->setEnabled(edited);
    UpdateSaveKeys();
    UpdateCodeListActions();
}

// Ctrl+S commits the edited entry while the code side is in use.
bool TfrmBuffer::CodeOwnsSaveKey() const {
    // An unmodified entry leaves the key to the form, wherever the focus is.
    if (!CurrentEntryModified()) return false;
    if (Pager2->currentWidget() == aopCode) return true;
    const QWidget* focus = QApplication::focusWidget();
    // isAncestorOf is false for a widget and itself, so the editor and the tree are also compared
    // directly.
    return focus && (focus == seEditor || seEditor->isAncestorOf(focus) || vstCodes->isAncestorOf(focus) ||
                     focus == vstCodes);
}

void TfrmBuffer::UpdateSaveKeys() {
    // Focus changes can arrive while the frame is being destroyed, and acSaveCode may not have
    // been made yet.
    if (FDestroying || !acSaveCode) return;
    const QKeySequence save(Qt::CTRL | Qt::Key_S);
    const bool code = CodeOwnsSaveKey();
    // Two enabled actions with the same key would be ambiguous in Qt and neither would run, so the
    // key is taken from one as the other gets it.
    acSaveCode->setShortcut(code ? save : QKeySequence());
    acSaveForm->setShortcut(code ? QKeySequence() : save);
}

}  // namespace kx
