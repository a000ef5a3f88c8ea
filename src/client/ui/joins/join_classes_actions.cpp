// The class joins window's actions: every edit becomes a buffered join
// operation (and a node that shows it), "Uložit" sends the buffer, and the
// default parent of a member is recorded before any other edit.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

#include "client/core/connections/connection_rec.h"
#include "client/core/records/record_keys.h"
#include "client/ui/admin/schema/class_editor.h"
#include "client/ui/joins/join_classes_window.h"
#include "client/ui/pickers/object_popup.h"
#include "common/language/language_manager.h"
#include "common/text/format_text.h"

namespace kx {

// Turns the user's edits of class joins into operations held in buffer_ and mirrors them in the
// trees, so that PostAll can send them together. An edit method first calls RecordDefaultParent,
// which moves a pending default parent from the input fields into the buffer. It then checks the
// selection, appends or withdraws an operation and updates the nodes. Nodes point to their unsaved
// operation through Op, so a later edit can withdraw it or depend on it. UpdateActions derives
// what is enabled from the same state, and SaveDone reloads the trees after a save.
void TfrmJoinClasses::CreateActions() {
    auto make = [this](QAction*& action, const char* name, const char* caption) {
        action = new QAction(QString::fromStdString(LangComponentProperty("TfrmJoinClasses", name, "Caption", caption)),
                             this);
        action->setObjectName(name);
        // Adding the action to the window as well lets its shortcut work without a toolbar button
        // or menu that holds it.
        addAction(action);
    };
    make(acRefresh, "acRefresh", "Obnovit");
    make(acNewJoin, "acNewJoin", "Nové spojení");
    make(acDeleteJoin, "acDeleteJoin", "Zrušit spojení");
    make(acAddClass, "acAddClass", "Přidat typ do spojení");
    make(acDeleteClass, "acDeleteClass", "Odebrat typ ze spojení");
    make(acConnData, "acConnData", "Spojit data");
    make(acShowCount, "acShowCount", "Zobraz počet");
    make(acCopyClassL, "acCopyClassL", "Zkopírovat");
    make(acCopyClassR, "acCopyClassR", "Zkopírovat");
    make(acPostAll, "acPostAll", "Uložit");
    make(acEditClass, "acEditClass", "Upravit typ");
    make(acHelp, "acHelp", "Nápověda");
    acRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    acCopyClassL->setToolTip("<<");
    acCopyClassR->setToolTip(">>");
    tbClasses->addAction(acCopyClassR);
    tbClasses->addAction(acCopyClassL);
    ToolBar->addActions({acPostAll, acRefresh});
    ToolBar->addSeparator();
    ToolBar->addActions({acNewJoin, acDeleteJoin, acAddClass, acDeleteClass, acConnData});
    ToolBar->addSeparator();
    ToolBar->addActions({acEditClass, acHelp});
    connect(acRefresh, &QAction::triggered, this, [this] {
        if (MayDiscardBuffer()) Reload();
    });
    connect(acNewJoin, &QAction::triggered, this, [this] { NewJoin(); });
    connect(acDeleteJoin, &QAction::triggered, this, [this] { DeleteJoin(); });
    connect(acAddClass, &QAction::triggered, this, [this] { AddClass(); });
    connect(acDeleteClass, &QAction::triggered, this, [this] { DeleteClass(); });
    connect(acConnData, &QAction::triggered, this, [this] { ConnData(); });
    connect(acShowCount, &QAction::triggered, this, [this] { ShowCount(); });
    // The button goes through the action, and trigger does nothing on a disabled action, so the
    // rules of UpdateActions hold for the button too.
    connect(btnShowCount, &QPushButton::clicked, acShowCount, &QAction::trigger);
    connect(acCopyClassL, &QAction::triggered, this, [this] { CopyClass(true); });
    connect(acCopyClassR, &QAction::triggered, this, [this] { CopyClass(false); });
    connect(acPostAll, &QAction::triggered, this, [this] { PostAll(); });
    connect(acEditClass, &QAction::triggered, this, [this] { EditClass(); });
    connect(acHelp, &QAction::triggered, this, [this] { ShowHelp({}); });
}

// Returns the node when exactly one is selected and it is usable, else null, so that callers can
// treat no selection and a multiple selection alike. Placeholders are refused, and group nodes
// pass just on request.
PVirtualNode TfrmJoinClasses::SelectedOne(TVirtualStringTree* tree, bool groupToo) const {
    const std::vector<PVirtualNode> selected = tree->SelectedNodes();
    if (selected.size() != 1) return nullptr;
    const TJoinNode* d = Node(tree, selected.front());
    return d && !d->Placeholder && (groupToo || d->Kind != jnkGroup) ? selected.front() : nullptr;
}

// Works out afresh what is allowed from the selections, the active tree, the buffer and the
// running count. The edit methods call it at the end because each edit changes some of these.
void TfrmJoinClasses::UpdateActions() {
    const bool connected = Connection != nullptr;
    const bool running = buffer_.Running();
    PVirtualNode left = SelectedOne(vstTree1), right = SelectedOne(vstTree2);
    const bool secondOn = chbSecond->isChecked();
    const bool different = SideSolution(0) != SideSolution(1);
    PVirtualNode joined = vstJoined->FocusedNode();
    const TJoinNode* j = Node(vstJoined, joined);
    const bool joinedActive = activeTree_ == vstJoined;
    // A node directly under the root of vstJoined is a join; one below it is a member. The
    // following conditions use this to tell joins from members.
    const bool topJoined = j && joined->Parent == vstJoined->RootNode();
    acRefresh->setEnabled(connected && !running);
    acNewJoin->setEnabled(connected && secondOn && left && right && different);
    acDeleteJoin->setEnabled(connected && joinedActive && topJoined);
    // With the second tree switched off, a join may take a class without vstJoined being the
    // active tree.
    acAddClass->setEnabled(connected && (joinedActive || !secondOn) && topJoined && left);
    const TJoinNode* join = j && !topJoined ? Node(vstJoined, joined->Parent) : nullptr;
    // A member can be removed if it was added here and is unsaved, or if its join is a group.
    // DeleteClass then applies the finer rules for unsaved joins.
    acDeleteClass->setEnabled(connected && joinedActive && join && (j->Kind == jnkAdded || join->Kind == jnkGroup));
    acConnData->setEnabled(connected && joinedActive && j);
    acShowCount->setEnabled(connected && joinedActive && j && j->Kind == jnkLoaded && count_.State == rsIdle);
    btnShowCount->setEnabled(acShowCount->isEnabled());
    // The copy rules are the same in both directions, so they are written once with source and
    // target as parameters. The name test hides a copy that CopyClass would refuse anyway.
    const auto copyable = [&](PVirtualNode source, TVirtualStringTree* sourceTree, TVirtualStringTree* target,
                              PVirtualNode targetNode) {
        const TJoinNode* s = Node(sourceTree, source);
        return connected && activeTree_ == sourceTree && different && secondOn && s && targetNode &&
               s->Kind == jnkLoaded && !FindByName(target, s->Data.Name);
    };
    // A copy goes under a class or, under a solution's group, to the top level.
    acCopyClassL->setEnabled(copyable(right, vstTree2, vstTree1, SelectedOne(vstTree1, true)));
    acCopyClassR->setEnabled(copyable(left, vstTree1, vstTree2, SelectedOne(vstTree2, true)));
    // Saving is also offered while the buffer is empty but the default parent fields hold
    // something, because PostAll moves that into the buffer before it sends.
    acPostAll->setEnabled(connected && !running &&
                          (!buffer_.Empty() || cbUseJuncturedParent->property("Tag").toInt() == 1 ||
                           edDefaultParent->property("Tag").toInt() != 0));
    const TJoinNode* active = activeTree_ ? Node(activeTree_, activeTree_->FocusedNode()) : nullptr;
    // An ID of 0 means there is no class key to edit, so such nodes are left out.
    acEditClass->setEnabled(active && !active->Placeholder &&
                            (active->Kind == jnkLoaded || active->Kind == jnkCopied) && active->Data.Key.ID != 0);
    btnDefaultParent->setEnabled(connected && j);
}

// The old selection is cleared first so that the node ends as the single selected one, which
// SelectedOne requires.
void TfrmJoinClasses::SelectNode(TVirtualStringTree* tree, PVirtualNode node) {
    tree->clearSelection();
    tree->SetFocusedNode(node);
    tree->SetSelected(node, true);
}

// Keeps a class from standing in the joined tree twice. On a hit it warns and moves to the
// existing node, so a caller has just to return.
bool TfrmJoinClasses::AlreadyJoined(const TClassData& data) {
    PVirtualNode existing = FindByKey(vstJoined, data.Key);
    if (!existing) return false;
    Warn(FormatText("Třída %s je již spojena.", {data.Name}));
    SelectNode(vstJoined, existing);
    return true;
}

// --- joins and members ---

void TfrmJoinClasses::NewJoin() {
    // The pending default parent belongs to the join focused now. It has to be recorded before
    // SelectNode below moves the focus.
    RecordDefaultParent(vstJoined->FocusedNode());
    PVirtualNode left = SelectedOne(vstTree1), right = SelectedOne(vstTree2);
    if (!left || !right) return;
    const TClassData first = Nodes1.Data(left).Data, second = Nodes2.Data(right).Data;
    if (AlreadyJoined(first) || AlreadyJoined(second)) return;
    // The buffer takes ownership of the operation; the returned pointer is kept in the node as a
    // link and must not be used after a Withdraw.
    TBufOp* op = buffer_.Append(std::make_unique<TOpNewJoin>(first.Key, second.Key));
    PVirtualNode join = static_cast<PVirtualNode>(NodesJoined.AddChild(nullptr));
    TJoinNode& d = NodesJoined.Data(join);
    d.Kind = jnkGroup;
    d.Op = op;
    d.Data.Name = LangConst("STR_NEWJOIN", "Nové spojení");
    NodesJoined.ShowText(join);
    // The two founding classes are part of TOpNewJoin itself, so their nodes get no operation of
    // their own. DeleteClass relies on this and refuses to remove them.
    for (const TClassData& member : {first, second}) {
        PVirtualNode child = static_cast<PVirtualNode>(NodesJoined.AddChild(join));
        NodesJoined.Data(child).Data = member;
        NodesJoined.ShowText(child);
    }
    vstJoined->SetExpanded(join, true);
    SelectNode(vstJoined, join);
    UpdateActions();
}

// An unsaved join is undone by withdrawing its operations, while a stored one needs a TOpDelJoin
// to be sent.
void TfrmJoinClasses::DeleteJoin() {
    RecordDefaultParent(vstJoined->FocusedNode());
    PVirtualNode join = vstJoined->FocusedNode();
    TJoinNode* d = Node(vstJoined, join);
    if (!d || join->Parent != vstJoined->RootNode()) return;
    if (d->Op) {
        // What was recorded for the unsaved join waits for its key: it goes with it.
        const std::vector<TBufOp*> dependents = d->Op->Dependents;
        for (TBufOp* dependent : dependents) buffer_.Withdraw(dependent);
        buffer_.Withdraw(d->Op);
    } else {
        buffer_.Append(std::make_unique<TOpDelJoin>(d->Data.Key));
    }
    // The remembered focus is dropped before the node is deleted, so it cannot be left pointing at
    // a removed node.
    joinedFocus_ = nullptr;
    NodesJoined.DeleteNode(join);
    UpdateActions();
}

// Adds the class selected in the first tree to the focused join. Unlike NewJoin it takes nothing
// from the second tree.
void TfrmJoinClasses::AddClass() {
    RecordDefaultParent(vstJoined->FocusedNode());
    PVirtualNode left = SelectedOne(vstTree1);
    PVirtualNode join = vstJoined->FocusedNode();
    TJoinNode* j = Node(vstJoined, join);
    if (!left || !j || join->Parent != vstJoined->RootNode()) return;
    TClassData data = Nodes1.Data(left).Data;
    if (AlreadyJoined(data)) return;
    TBufOp* op = nullptr;
    uint8_t kind = jnkLoaded;
    // Looks for a buffered removal of the same class from the same join. If class 5/120 was
    // removed and is now added again, the two edits cancel out: the removal is withdrawn, nothing
    // is appended and the node counts as loaded.
    auto* removal = buffer_.Find<TOpDelClass>(
        [&](const TOpDelClass& o) { return SameKey(o.JoinKey, j->Data.Key) && SameKey(o.MemberKey, data.Key); });
    if (removal && !j->Op) {
        buffer_.Withdraw(removal);
    } else {
        // For an unsaved join, j->Op makes the addition depend on the operation that creates it;
        // for a stored join it is null and the addition stands alone.
        op = buffer_.Append(std::make_unique<TOpAddClass>(j->Data.Key, data.Key), j->Op);
        kind = jnkAdded;
    }
    // Members are shown as leaves, whatever children the class has in its own tree.
    data.HasChildren = 0;
    PVirtualNode member = static_cast<PVirtualNode>(NodesJoined.AddChild(join));
    TJoinNode& m = NodesJoined.Data(member);
    m.Data = data;
    m.Kind = kind;
    m.Op = op;
    NodesJoined.ShowText(member);
    vstJoined->SetExpanded(join, true);
    UpdateActions();
}

void TfrmJoinClasses::DeleteClass() {
    RecordDefaultParent(vstJoined->FocusedNode());
    PVirtualNode member = vstJoined->FocusedNode();
    TJoinNode* m = Node(vstJoined, member);
    if (!m || member->Parent == vstJoined->RootNode()) return;
    PVirtualNode join = member->Parent;
    TJoinNode& j = NodesJoined.Data(join);
    if (j.Op) {
        // The count includes the member about to go. With three members one may leave and two
        // remain; with two the removal is refused.
        if (join->Children.size() < 3)
            return Warn(LangConst("MT_JOIN_KEEPTWO", "V novém spojení je nutno ponechat alespoň 2 spojované typy."));
        // The cast holds because NewJoin is what gives a top node its operation, and it stores a
        // TOpNewJoin there. Another operation type on a join node would break it.
        const auto* founding = static_cast<const TOpNewJoin*>(j.Op);
        if (SameKey(founding->FirstKey, m->Data.Key) || SameKey(founding->SecondKey, m->Data.Key))
            return Warn(LangConst("MT_JOIN_FOUNDING",
                                  "Typ, kterým nové spojení vzniklo, nelze před uložením ze spojení odebrat."));
    }
    // A class added here is unknown to the server, so withdrawing its operation is enough and no
    // question is asked. Removing a stored member duplicates data and needs consent.
    if (m->Kind == jnkAdded) {
        if (m->Op) buffer_.Withdraw(m->Op);
    } else {
        const std::string question = FormatText(
            "Odebrání typu %d %s ze spojení způsobí duplikaci propojených dat.\\nProvést ?", {m->Data.Key.DbID, m->Data.Name});
        if (!Ask(question)) return;
        buffer_.Append(std::make_unique<TOpDelClass>(j.Data.Key, m->Data.Key));
    }
    joinedFocus_ = nullptr;
    NodesJoined.DeleteNode(member);
    UpdateActions();
}

void TfrmJoinClasses::ConnData() {
    RecordDefaultParent(vstJoined->FocusedNode());
    PVirtualNode node = vstJoined->FocusedNode();
    TJoinNode* d = Node(vstJoined, node);
    if (!d) return;
    const bool top = node->Parent == vstJoined->RootNode();
    // For a join itself the second key of the operation stays empty, and for a member it is the
    // key of its join. The join's Op is passed as owner in both cases, so the request waits for a
    // join that is not saved yet.
    const TJoinNode* join = top ? d : Node(vstJoined, node->Parent);
    buffer_.Append(std::make_unique<TOpConnData>(top ? d->Data.Key : d->Data.Key, top ? TRPL_KEY{} : join->Data.Key),
                   join->Op);
    UpdateActions();
}

void TfrmJoinClasses::ShowCount() {
    TJoinNode* d = Node(vstJoined, vstJoined->FocusedNode());
    // One count runs at a time, since count_ holds a single class key and name that a second start
    // would overwrite.
    if (!d || count_.State != rsIdle) return;
    count_.ClassKey = d->Data.Key;
    count_.Name = d->Data.Name;
    count_.SetConnection(Connection, ProgressManager.get());
    lbInfo->setText("Načítám ...");
    count_.Execute();
    UpdateActions();
}

// --- copies ---

void TfrmJoinClasses::CopyClass(bool toLeft) {
    RecordDefaultParent(vstJoined->FocusedNode());
    TVirtualStringTree* sourceTree = toLeft ? vstTree2 : vstTree1;
    TVirtualStringTree* targetTree = toLeft ? vstTree1 : vstTree2;
    // The source must be a class, but the target may also be a group, which puts the copy at the
    // top level of that solution.
    PVirtualNode source = SelectedOne(sourceTree), target = SelectedOne(targetTree, true);
    if (!source || !target) return;
    const TClassData data = NodesOf(sourceTree).Data(source).Data;
    TJoinNode& parent = NodesOf(targetTree).Data(target);
    // The copy keeps the ID and takes the target side's solution number. Class 5/120 copied to a
    // side with solution 3 gets the key 3/120.
    const TRPL_KEY proposed{SideSolution(toLeft ? 0 : 1), data.Key.ID};
    if (PVirtualNode existing = FindByKey(targetTree, proposed)) {
        Warn(FormatText("Typ objektu klíče %d/%d již existuje.", {proposed.DbID, proposed.ID}));
        return SelectNode(targetTree, existing);
    }
    // The target tree may hold neither the same key nor the same name. In both cases the existing
    // node is selected so that the user sees the conflict.
    if (PVirtualNode existing = FindByName(targetTree, data.Name)) {
        Warn(FormatText("Typ objektu názvu %s již existuje.", {data.Name}));
        return SelectNode(targetTree, existing);
    }
    // A copy placed under another unsaved copy depends on that copy's operation, because its
    // parent does not exist on the server yet.
    TBufOp* owner = parent.Kind == jnkCopied ? parent.Op : nullptr;
    TBufOp* op = buffer_.Append(std::make_unique<TOpCopyClass>(data.Key, proposed, parent.Data.Key), owner);
    PVirtualNode copy = static_cast<PVirtualNode>(NodesOf(targetTree).AddChild(target));
    TJoinNode& c = NodesOf(targetTree).Data(copy);
    c.Data = data;
    c.Data.Key = proposed;
    c.Data.ParentKey = parent.Data.Key;
    // The class is copied without its descendants, so the new node starts with no children.
    c.Data.HasChildren = 0;
    c.Kind = jnkCopied;
    c.Op = op;
    NodesOf(targetTree).ShowText(copy);
    targetTree->SetExpanded(target, true);
    UpdateActions();
}

// --- default parent ---

void TfrmJoinClasses::JoinedFocusChanged(PVirtualNode previous) {
    // The fields still show the previous node's values here, so they are recorded before being
    // overwritten below. The Contains test covers a previous node that has been deleted meanwhile.
    if (previous && NodesJoined.Contains(previous)) RecordDefaultParent(previous);
    const TJoinNode* d = Node(vstJoined, vstJoined->FocusedNode());
    cbUseJuncturedParent->setProperty("Tag", 0);
    cbUseJuncturedParent->setChecked(d && d->Data.UseJParent);
    // The Tag carries the parent's ID beside the text shown, and 0 stands for none.
    // RecordDefaultParent reads the Tag, so text and Tag must be set together.
    edDefaultParent->setProperty("Tag", d ? static_cast<int>(d->Data.DefParentId) : 0);
    if (d && d->Data.Key.DbID != 0)
        edDefaultParent->setText(QString::fromStdString(
            FormatText("[%d/%d] %s", {d->Data.Key.DbID, static_cast<int64_t>(d->Data.DefParentId), d->Data.DefParentName})));
    else
        edDefaultParent->clear();
}

// Moves a default parent edited in the fields into the buffer. Calling it repeatedly is harmless:
// a first call that changes 12 to 40 appends one operation and stores 40 in the node, and the next
// finds no difference and returns.
void TfrmJoinClasses::RecordDefaultParent(PVirtualNode node) {
    TJoinNode* d = Node(vstJoined, node);
    const bool marked = cbUseJuncturedParent->property("Tag").toInt() == 1;
    const int held = edDefaultParent->property("Tag").toInt();
    // A marked check box passes even when no parent is held, so a change of the box alone is
    // recorded too.
    if (!d || (!marked && held == 0)) return;
    const bool use = cbUseJuncturedParent->isChecked();
    if (use == static_cast<bool>(d->Data.UseJParent) && held == d->Data.DefParentId) return;
    d->Data.UseJParent = use;
    d->Data.DefParentId = held;
    buffer_.Append(std::make_unique<TOpModifyDefParent>(d->Data.Key, held, use));
    cbUseJuncturedParent->setProperty("Tag", 0);
}

// Lets the user choose a parent but keeps the choice just in the field and its Tag. It enters the
// buffer with the next RecordDefaultParent, for example on a change of focus or on saving.
void TfrmJoinClasses::PickDefaultParent() {
    TJoinNode* d = Node(vstJoined, vstJoined->FocusedNode());
    if (!d || !Connection) return;
    TObjectData data;
    // The search starts from the current default parent, in the solution of the focused node.
    data.Key = {d->Data.Key.DbID, d->Data.DefParentId};
    const bool chosen = SelectParent ? SelectParent(static_cast<int>(d->Data.Key.DbID), data) : [&] {
        TfrmObjectPopup2 picker(this);
        picker.SetConnection(Connection);
        return picker.ExecuteKey(static_cast<int>(d->Data.Key.DbID), "Vyberte výchozího rodiče", "#data", "#data",
                                 QCursor::pos(), data);
    }();
    if (!chosen) return;
    edDefaultParent->setProperty("Tag", static_cast<int>(data.Key.ID));
    edDefaultParent->setText(QString::fromStdString(FormatText("[%d/%d] %s", {data.Key.DbID, data.Key.ID, data.Name})));
    UpdateActions();
}

// --- save ---

void TfrmJoinClasses::PostAll() {
    RecordDefaultParent(vstJoined->FocusedNode());
    // The window is locked until SaveDone, so no edit can reach the buffer while its operations
    // are being sent.
    setEnabled(false);
    buffer_.Save(Connection, ProgressManager.get(), [this] {
        // The summary comes after the answer handling has returned.
        QTimer::singleShot(0, this, [this] { SaveDone(); });
    });
}

void TfrmJoinClasses::SaveDone() {
    setEnabled(true);
    std::string text, detail;
    // The summary is taken before Reload and shown after it, so it describes the buffer as the
    // save left it while the trees already show the stored state.
    const bool ok = buffer_.Summary(text, detail);
    Reload();
    ShowSummary(ok, text, detail);
}

void TfrmJoinClasses::EditClass() {
    const TJoinNode* d = activeTree_ ? Node(activeTree_, activeTree_->FocusedNode()) : nullptr;
    // The action's enabled state is used as the guard, so the conditions on kind and key stay in
    // one place, UpdateActions.
    if (!d || !acEditClass->isEnabled()) return;
    ShowClassEditor(nullptr, &d->Data, 0, Connection, nullptr, {});
}

}  // namespace kx
