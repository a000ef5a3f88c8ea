// The classes manager's actions on tree nodes and the answers that change
// the tree: delete, undelete, moves by drag and drop, synchronisation,
// security, new form.
#include <QAction>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <memory>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/net/oms_request.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/records/record_keys.h"
#include "client/core/records/record_readers.h"
#include "client/core/session/class_detail_cmm.h"
#include "client/core/session/open_databases.h"
#include "client/ui/admin/schema/class_editor.h"
#include "client/ui/admin/classes/class_sync_dialog.h"
#include "client/ui/admin/classes/class_tree_moves.h"
#include "client/ui/admin/classes/classes_manager.h"
#include "client/ui/admin/classes/classes_manager_internal.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/named_action.h"

namespace kx {

namespace classes_manager_actions {

QAction* MakeAction(QWidget* owner, const char* name, const std::string& text, QKeySequence key = {}) {
    return AddNamedAction(owner, name, QString::fromStdString(text), key);
}

// Gives a command parameter such as "key=..." with the double quotes as part of the text. Nothing
// inside is escaped, so the name and the KeyToStr text must hold no double quote themselves.
std::string KeyPair(const char* name, const TRPL_KEY& key) { return "\"" + std::string(name) + "=" + KeyToStr(key) + "\""; }

// A class key of an answer row: the 3.x column names, which the server
// answers with on both generations, else the generation's own.
TRPL_KEY RowClassKey(const XmlNode& row, int gen) {
    // The key starts out empty and is returned that way when neither set of names fits or gen is
    // neither 3 nor 4. DeleteNodesOf relies on this and skips a row whose ID is 0.
    TRPL_KEY key;
    if (ReadRplKey(row, key, {"RPL_GUID_DB", "RPL_GUID_ID"})) return key;
    if (gen == 3 || gen == 4) ReadRplKey(row, key, KeyNames(ktCLASSES, gen));
    return key;
}

}  // namespace classes_manager_actions

// Creates the actions and binds each one to its handler. The handlers call UpdateActions first and
// test isEnabled themselves, because the tree's selection or the connection may have changed since
// the enabled state was last worked out.
void TfrmKxcClasses::BuildActions() {
    using classes_manager_actions::MakeAction;
    acRefresh = MakeAction(this, "acRefresh", LangConst("STR_REFRESH", "Obnovit"), Qt::Key_F5);
    acNew = MakeAction(this, "acNew", LangConst("STR_NEW", "Nový"), Qt::Key_Insert);
    acEdit = MakeAction(this, "acEdit", LangConst("STR_EDIT", "Upravit"), Qt::CTRL | Qt::Key_Return);
    acDelete = MakeAction(this, "acDelete", LangConst("STR_DELETE", "Smazat"), Qt::CTRL | Qt::Key_Delete);
    acUndelete = MakeAction(this, "acUndelete", LangConst("STR_UNDELETE", "Obnovit smazané"));
    acSynchroChildren = MakeAction(this, "acSynchroChildren", LangConst("STR_SYNCHRODEFS", "Doplnění definic..."));
    acSynchroObjects = MakeAction(this, "acSynchroObjects", LangConst("STR_SYNCHROOBJECTS", "Synchronizovat objekty"));
    acSecurity = MakeAction(this, "acSecurity", LangConst("STR_SECURITY", "Zabezpečení..."));
    acNewForm = MakeAction(this, "acNewForm", LangConst("STR_NEWFORM", "Nový formulář"));
    acSelectObjects = MakeAction(this, "acSelectObjects", LangConst("STR_SELECTOBJECTS", "Přehled objektů"));
    miShowDeleted = MakeAction(this, "miShowDeleted", LangConst("STR_SHOWDELETED", "Zobrazit smazané"));
    miShowDeleted->setCheckable(true);
    miShowDeleted->setChecked(true);
    connect(acRefresh, &QAction::triggered, this, [this] { Reload(); });
    connect(acNew, &QAction::triggered, this, [this] {
        UpdateActions();
        // The order of the two tests matters: acNew is enabled only with a Connection, so the
        // right side can dereference it.
        if (!acNew->isEnabled() || ConnectionBusy(Connection->Socket.get())) return;
        const TClassNode* d = NodeData(vstTree->FocusedNode());
        // With the focus on a class, the new class is offered under it. On a group, on a node with
        // an empty key or with no focus, the editor gets a null parent.
        const bool underClass = d && !d->Group && !IsEmptyKey(d->Data.Key);
        ShowClassEditor(underClass ? &d->Data : nullptr, nullptr, 0, Connection, nullptr, {});
    });
    connect(acEdit, &QAction::triggered, this, [this] {
        UpdateActions();
        if (!acEdit->isEnabled() || ConnectionBusy(Connection->Socket.get())) return;
        // The key is copied out of the node, so the pointer handed to the editor does not depend
        // on the node staying in the tree. SelectedClasses cannot be empty here, since acEdit is
        // enabled only when the first selected node is a class with a key.
        const TRPL_KEY key = NodeData(SelectedClasses().front())->Data.Key;
        ShowClassEditor(nullptr, nullptr, 1, Connection, &key, {});
    });
    connect(acDelete, &QAction::triggered, this, [this] { DeleteSelected(); });
    connect(acUndelete, &QAction::triggered, this, [this] { UndeleteSelected(); });
    connect(acSynchroChildren, &QAction::triggered, this, [this] { SynchroChildren(); });
    connect(acSynchroObjects, &QAction::triggered, this, [this] { SynchroObjects(); });
    connect(acSecurity, &QAction::triggered, this, [this] { RequestSecurity(); });
    connect(acNewForm, &QAction::triggered, this, [this] { NewForm(); });
    connect(acSelectObjects, &QAction::triggered, this, [this] { SelectObjects(); });
    connect(miShowDeleted, &QAction::triggered, this, [this](bool on) { SetShowDeleted(on); });
}

// Reduces the selection to real classes, in the order the tree gives them: groups and nodes with
// an empty key drop out. The result can therefore be shorter than SelectedNodes, or empty, and
// callers that take front() need the matching action to be enabled first.
std::vector<PVirtualNode> TfrmKxcClasses::SelectedClasses() const {
    std::vector<PVirtualNode> nodes;
    for (PVirtualNode n : vstTree->SelectedNodes())
        if (const TClassNode* d = NodeData(n); d && !d->Group && !IsEmptyKey(d->Data.Key)) nodes.push_back(n);
    return nodes;
}

// Works out the enabled state from the connection, the selection and the focused node. Edit,
// delete and undelete go by the selection, while synchronisation, security and the new form go by
// the focus, so their handlers must read the same source as the test made here.
void TfrmKxcClasses::UpdateActions() {
    const bool connected = Connection != nullptr;
    const std::vector<PVirtualNode> selected = vstTree->SelectedNodes();
    const TClassNode* focused = NodeData(vstTree->FocusedNode());
    const bool focusedClass = focused && !focused->Group && !IsEmptyKey(focused->Data.Key);
    const TClassNode* single = selected.size() == 1 ? NodeData(selected.front()) : nullptr;
    // A lone selected class with a nonzero SystemFlag can be neither deleted nor undeleted.
    const bool singleClass = single && !single->Group && !IsEmptyKey(single->Data.Key) && single->Data.SystemFlag == 0;
    acRefresh->setEnabled(connected);
    acNew->setEnabled(connected && selected.size() == 1);
    const TClassNode* first = selected.empty() ? nullptr : NodeData(selected.front());
    acEdit->setEnabled(connected && first && !first->Group && !IsEmptyKey(first->Data.Key) && first->Data.Key.DbID >= 1);
    // A selection of several nodes enables delete without looking at each one; KeysDocument later
    // leaves out those that must not be sent. A single node is checked here instead, because
    // DeleteSelected sends its key directly.
    acDelete->setEnabled(connected && ((singleClass && single->Data.StateFlag == 0) || selected.size() > 1));
    acUndelete->setEnabled(connected && ShowDeleted &&
                           ((singleClass && single->Data.StateFlag != 0) || selected.size() > 1));
    // The undelete action needs both the right level and the display of deleted classes. The level
    // is kept in the SecurityVisible property, since visibility alone could not tell which of the
    // two hid it. Until ApplySecurityLevel has set the property, it reads as false and the action
    // stays hidden.
    acUndelete->setVisible(ShowDeleted && acUndelete->property("SecurityVisible").toBool() != false);
    acSynchroChildren->setEnabled(connected && focusedClass);
    acSynchroObjects->setEnabled(connected && focused && !focused->Group);
    acSecurity->setEnabled(connected && focusedClass);
    // The visibility is part of the test, so this must run after ApplySecurityLevel has set it.
    // OnNewForm must be set too, because NewForm calls it without another check.
    acNewForm->setEnabled(acNewForm->isVisible() && connected && OnNewForm && focusedClass);
}

// Shows or hides the actions by level: 2 and above gives all of those listed, 1 only the three for
// template files, 0 none. UpdateActions comes last, as it reads the visibility and the property
// set here and hides undelete again when deleted classes are not shown.
void TfrmKxcClasses::ApplySecurityLevel(int level) {
    for (QAction* a : {acChangeIcon, acNew, acEdit, acDelete, acSynchroChildren, acSynchroObjects, acNewForm, acSecurity,
                       acUndelete, acAddRel, acDelRel, acAddProp, acDelProp, acDelTemplate, acEditProp, acEditRel,
                       acAddValidChild, acRemoveValidChild})
        a->setVisible(level >= 2);
    acUndelete->setProperty("SecurityVisible", level >= 2);
    for (QAction* a : {acTmplLoadFromFile, acTmplSaveToFile, acTmplNewFromFile}) a->setVisible(level >= 1);
    UpdateActions();
}

void TfrmKxcClasses::SetShowDeleted(bool show) {
    ShowDeleted = show;
    // Keeps the menu mark right when the call does not come from the menu. In Qt, setChecked does
    // not emit triggered, so this does not call the method again.
    miShowDeleted->setChecked(show);
    Reload();
}

// Builds the body for deleting or undeleting several classes. System classes are left out here,
// after SelectedClasses has dropped the groups. With a group, a system class and an ordinary class
// selected, only the ordinary class's key goes into the document.
std::string TfrmKxcClasses::KeysDocument(bool undelete) const {
    std::vector<TRPL_KEY> keys;
    for (PVirtualNode n : SelectedClasses())
        if (NodeData(n)->Data.SystemFlag == 0) keys.push_back(NodeData(n)->Data.Key);
    return ClassKeysDocument(keys, GetDbVersion() >= 4, undelete);
}

void TfrmKxcClasses::DeleteSelected() {
    UpdateActions();
    if (!acDelete->isEnabled() || ConnectionBusy(Connection->Socket.get())) return;
    // The question is asked only when the ConfirmDelete option is on, and only an answer of IDNO
    // stops the deletion.
    if (KartexConf().ConfirmDelete &&
        Tell(mtQuestion, LangConst("MT_DELETERECORDS", "Smazat vybrané záznamy?"), {}, LangConst("MT_QUESTION", "Dotaz"),
             MB_YESNO | MB_ICONQUESTION) == IDNO)
        return;
    // The size of the raw selection decides, not the number of classes in it: a class selected
    // together with a group still goes out as a document. With exactly one node, UpdateActions has
    // already established that it is a class with a key, so front() exists.
    if (vstTree->SelectedNodes().size() == 1) {
        SendCommand("deleteClass", classes_manager_actions::KeyPair("key", NodeData(SelectedClasses().front())->Data.Key));
        return;
    }
    SendStream(KeysDocument(false), "deleteClasses", "");
}

void TfrmKxcClasses::UndeleteSelected() {
    UpdateActions();
    if (!acUndelete->isEnabled()) return;
    SendStream(KeysDocument(true), "updateClasses", "");
}

void TfrmKxcClasses::SynchroChildren() {
    UpdateActions();
    if (!acSynchroChildren->isEnabled()) return;
    // The data is copied because the dialog gets a pointer to its key and the tree's nodes may
    // change while it is open.
    const TClassData data = NodeData(vstTree->FocusedNode())->Data;
    // QPointer turns null if the dialog is destroyed during Execute, and deleting a null pointer
    // does nothing, so the dialog is not freed twice.
    const QPointer<TfrmClassSync> dialog = new TfrmClassSync;
    dialog->Execute(Connection, &data.Key, data.Name, nullptr, {});
    delete dialog.data();
}

void TfrmKxcClasses::SynchroObjects() {
    UpdateActions();
    if (!acSynchroObjects->isEnabled()) return;
    // The progress begun here is ended in ProcessCommand, by classObjectsSynchronized or by a
    // failure or warning answer, not in this method.
    BeginProgress(ProgressItem, LangConst("PG_UPDATINGRECORD", "Aktualizace záznamu..."), TProgressState::Process);
    SendCommand("synchroClassObjects", classes_manager_actions::KeyPair("key", NodeData(vstTree->FocusedNode())->Data.Key));
}

void TfrmKxcClasses::RequestSecurity() {
    UpdateActions();
    if (!acSecurity->isEnabled() || ConnectionBusy(Connection->Socket.get())) return;
    const TClassData& c = NodeData(vstTree->FocusedNode())->Data;
    auto request = std::make_unique<TOMS_Request>("securityClass");
    request->SetParam("ckey", KeyToStr(c.Key));
    request->SetParam("title", c.Name);
    ExecuteRequest(request);
}

void TfrmKxcClasses::NewForm() {
    UpdateActions();
    if (!acNewForm->isEnabled()) return;
    OnNewForm(Connection, NodeData(vstTree->FocusedNode())->Data.Key, 0);
}

// --- Moves ---

bool TfrmKxcClasses::CanDragOver(const TVirtualStringTree* source, PVirtualNode target, TDropMode mode) const {
    if (mode == dmNowhere || !target || !source) return false;
    const bool classTree = source->property("Tag").toInt() == classes_manager::kClassTreeTag ||
                           (source->objectName() == vstTree->objectName() && source->window() &&
                            source->window()->metaObject() == metaObject());
    if (!classTree) return false;
    const std::vector<PVirtualNode> selected = source->SelectedNodes();
    const auto* owner = qobject_cast<const TfrmKxcClasses*>(source->window());
    const TClassNode* one = selected.size() == 1 && owner ? owner->NodeData(selected.front()) : nullptr;
    if (one && IsEmptyKey(one->Data.Key)) return false;  // the root
    const TClassNode* t = NodeData(target);
    // Dropping beside a node means dropping into its parent, so a target without a key is accepted
    // only when the drop is on the node itself.
    if (mode != dmOnNode && (!t || IsEmptyKey(t->Data.Key))) return false;
    return true;
}

// Sends the move to the server and leaves the tree as it is; the nodes change when the answer
// reaches ClassMoved or the stream handlers. Returns false if nothing was sent because the drop
// was refused or the source holds no classes, and true once the send has been tried.
bool TfrmKxcClasses::DropClasses(TVirtualStringTree* source, PVirtualNode target, TDropMode mode) {
    if (!CanDragOver(source, target, mode) || !Connection) return false;
    const auto* owner = qobject_cast<const TfrmKxcClasses*>(source->window());
    // A tree can pass CanDragOver by its Tag alone, yet the moved classes can be read only from a
    // window of this type.
    if (!owner) return false;
    const std::vector<PVirtualNode> moved = owner->SelectedClasses();
    if (moved.empty()) return false;
    // Dropping beside a class makes it a sibling: next to a class whose parent is A, the new
    // parent is A.
    PVirtualNode newParent = mode == dmOnNode ? target : target->Parent;
    // A group or the root stands for the top level.
    const TClassNode* p = NodeData(newParent);
    const TRPL_KEY parentKey = p && !p->Group ? p->Data.Key : TRPL_KEY{};
    const TClassData& first = owner->NodeData(moved.front())->Data;
    // A class cannot be dropped onto itself. The next line also refuses the parent it already has,
    // and requires both keys to agree on being empty, so that the top level is not mistaken for a
    // real parent.
    bool refused = SameKey(parentKey, first.Key) && !IsEmptyKey(parentKey);
    refused = refused || (SameKey(parentKey, first.ParentKey) && IsEmptyKey(parentKey) == IsEmptyKey(first.ParentKey));
    if (source == vstTree) {
        refused = refused || SameTreeMoveRefused(moved.front(), newParent);
    } else {
        // Nodes of two windows cannot be compared by pointer, so the new parent's ancestors are
        // walked by key. If A is dragged onto C, and C lies under B under A, the walk meets A and
        // refuses, because the move would close a cycle.
        for (PVirtualNode n = newParent; n && !refused; n = n->Parent)
            if (const TClassNode* d = NodeData(n); d && !d->Group && !IsEmptyKey(d->Data.Key))
                refused = SameKey(d->Data.Key, first.Key);
    }
    if (refused) {
        Tell(mtWarning, LangConst("MT_BADTREEMOVE", "Tento přesun není možný."), {}, LangConst("MT_WARNING", "Upozornění"),
             MB_OK | MB_ICONWARNING);
        return false;
    }
    // Remembered until the answer comes: ReadClassAnswer tries this node before searching the
    // tree, and ClassMoved or a failure clears it.
    dropTarget_ = newParent;
    if (moved.size() == 1) {
        SendCommand("moveClass", MoveClassParams(first.Key, parentKey));
        return true;
    }
    std::vector<TRPL_KEY> keys;
    for (PVirtualNode n : moved) keys.push_back(owner->NodeData(n)->Data.Key);
    SendStream(MoveClassesDocument(keys, parentKey, GetDbVersion() >= 4), "moveClasses", "");
    return true;
}

// --- Answers ---

int TfrmKxcClasses::Tell(uint8_t kind, const std::string& text, const std::string& detail, const std::string& caption,
                         int flags) {
    if (ShowMessage) return ShowMessage(kind, text, detail);
    return flags >= 0 ? MsgBox(text, caption, flags, detail) : MsgDlg(kind, text, detail);
}

void TfrmKxcClasses::LaterInfo(const std::string& text, bool endProgress) {
    // The message box opens from the event loop, after the handling of the answer has returned.
    // With this window as the timer's context, Qt drops the call if the window is destroyed within
    // the 250 ms.
    QTimer::singleShot(250, this, [this, text, endProgress] {
        if (endProgress) EndProgress(ProgressItem);
        Tell(mtInformation, text, {}, LangConst("MT_INFORMATION", "Informace"), MB_OK | MB_ICONINFORMATION);
    });
}

void TfrmKxcClasses::ProcessCommand(TPrcResponse& response) {
    const std::string& name = response.Event;
    const std::string& text = response.Params;
    // The same event answers two kinds of request. While statements of SendSql are outstanding it
    // counts as one of their answers; the next branch takes it only when none are, so the order of
    // the two must stay.
    if (SameTextAscii(name, "rowsAffected") && sqlPending_ > 0) {
        StatementAnswered();
    } else if (SameTextAscii(name, "rowsAffected")) {
        EndProgress(ProgressItem);
        TimerDetail->start();
    } else if (SameTextAscii(name, "classDeleted")) {
        // The first node is the tree's root and must stay, even if the lookup of the key ends
        // there.
        if (PVirtualNode n = FindNode(KeyFromNamedParam("key", text)); n && n != vstTree->GetFirst())
            vstTree->DeleteNode(n);
    } else if (SameTextAscii(name, "classMoved")) {
        ClassMoved(text);
    } else if (SameTextAscii(name, "classChildrenSynchronized")) {
        LaterInfo(LangConst("MT_CLASSCHILDSYNCH", "Synchronizace podřízených typů dokončena."), false);
    } else if (SameTextAscii(name, "classObjectsSynchronized")) {
        LaterInfo(LangConst("MT_CLASSOBJSYNCH", "Synchronizace objektů typu dokončena."), true);
    } else if (SameTextAscii(name, "templateUploaded") || SameTextAscii(name, "templateDeleted")) {
        ReloadDetail();
    } else if (SameTextAscii(name, "templateUploadFail")) {
        Tell(mtWarning, LangConst("CLASSES_TMPLUPLOADFAIL", "Nahrání šablony selhalo."), text);
    } else if (SameTextAscii(name, "commandFail") || SameTextAscii(name, "commandWarning")) {
        dropTarget_ = nullptr;
        EndProgress(ProgressItem);
        Tell(mtWarning, LangConst("CLASSES_GENERALERROR", "Obecná chyba."), text);
        // A failed statement is answered as well. Without this the count would not return to zero
        // and the detail would not reload; with nothing outstanding the call does nothing.
        StatementAnswered();
    } else {
        Tell(mtInformation, name, text);
    }
    UpdateActions();
}

void TfrmKxcClasses::ClassMoved(const std::string& params) {
    const TRPL_KEY key = KeyFromNamedParam("key", params);
    const TRPL_KEY parentKey = KeyFromNamedParam("parentKey", params);
    dropTarget_ = nullptr;
    PVirtualNode node = FindNode(key);
    if (!node) return;
    // An empty parent key means the top level, which is shown as the group of the class's own
    // database, hence key.DbID.
    PVirtualNode parent = IsEmptyKey(parentKey) ? GroupNode(vstTree->GetFirst(), key.DbID) : FindNode(parentKey);
    // The node is attached only where children are already shown or the parent is a group.
    // Otherwise, or when the parent is not in the tree, it is removed from its old place, as it no
    // longer belongs there.
    if (parent && (parent->Expanded || !parent->Children.empty() || NodeData(parent)->Group)) {
        vstTree->MoveTo(node, parent);
        NodeData(node)->Data.ParentKey = parentKey;
        SortChildren(parent);
        vstTree->SetFocusedNode(node);
        vstTree->SetSelected(node, true);
    } else {
        vstTree->DeleteNode(node);
    }
}

void TfrmKxcClasses::DeleteNodesOf(const std::string& stream) {
    XmlDocument doc;
    if (!classes_manager::LoadAnswer(stream, "DATASET", doc)) return;
    const int gen = GetDbVersion();
    for (const XmlNode& row : doc.root().children("R")) {
        const TRPL_KEY key = classes_manager_actions::RowClassKey(row, gen);
        if (key.ID == 0) continue;
        if (PVirtualNode n = FindNode(key)) vstTree->DeleteNode(n);
    }
}

void TfrmKxcClasses::ReadClassAnswer(const std::string& stream) {
    EndProgress(ProgressItem);
    XmlDocument doc;
    if (!classes_manager::LoadAnswer(stream, "class", doc)) return;
    const XmlNode row = doc.root().child("R");
    if (!row) return;
    TClassData data;
    ReadClassData(GetDbVersion(), row, &data);
    PVirtualNode node = nullptr;
    // The focused node and the last drop target are tried first, and FindNode searches the tree
    // only when neither has the answered key.
    for (PVirtualNode n : {vstTree->FocusedNode(), dropTarget_})
        if (const TClassNode* d = NodeData(n); d && !d->Group && !IsEmptyKey(data.Key) && SameKey(d->Data.Key, data.Key))
            node = n;
    if (!node) node = FindNode(data.Key);
    if (node) {
        TClassNode* d = NodeData(node);
        d->Data = data;
        // A class that has just become deleted disappears if deleted ones are not shown. The
        // return is needed, since d points into the node that was removed.
        if (data.StateFlag != 0 && !ShowDeleted) {
            vstTree->DeleteNode(node);
            return;
        }
        d->Data.ImageIndex = IconIndexOf(d->Data);
        vstTree->SetText(node, -1, d->Data.Name);
        // The name may have changed, so the siblings are sorted again, and the timer is started to
        // bring the detail up to date.
        SortChildren(node->Parent);
        TimerDetail->start();
        return;
    }
    PVirtualNode parent = IsEmptyKey(data.ParentKey) ? nullptr : FindNode(data.ParentKey);
    if (!parent) return;
    // The class is not known to the tree, so it is new here. It gets a node only under a parent
    // that is expanded or already has child nodes, the same condition as in ClassMoved.
    if (parent->Expanded || !parent->Children.empty()) {
        if (Hidden(data)) return;
        TClassNode record;
        record.Data = data;
        record.Data.ImageIndex = IconIndexOf(data);
        PVirtualNode added = AddClassNode(parent, std::move(record));
        SortChildren(parent);
        vstTree->SetFocusedNode(added);
        vstTree->SetSelected(added, true);
    } else if (!Loading(parent)) {
        loading_.push_back(parent);
    }
}

}  // namespace kx
