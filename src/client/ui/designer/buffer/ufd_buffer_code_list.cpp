// The code list's tool bar and menu: SQL items added, deleted and moved,
// the conditions of update items, script items deleted, the calculated hint
// scripts numbered and hint scripts converted into template scripts.
#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QToolBar>

#include <algorithm>
#include <functional>

#include "client/core/forms/code_gen_buffer.h"
#include "client/ui/designer/buffer/ufd_buffer.h"
#include "client/ui/designer/buffer/ufd_buffer_nodes.h"
#include "client/ui/designer/buffer/ufd_scintilla_editor.h"
#include "client/ui/designer/code/ufd_cnv_hint_dialog.h"
#include "client/ui/designer/code/ufd_code_kinds.h"
#include "client/ui/designer/code/ufd_code_list.h"
#include "client/ui/designer/ufd_code_categories.h"
#include "client/ui/designer/ufd_form_design_host.h"
#include "client/ui/designer/ufd_inspector_rules.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/designer/form_designer.h"
#include "common/ui/designer/property_inspector.h"

namespace kx {

namespace {

// A null object is accepted and counts as no SQL item, so callers can pass the result of
// NodeObject straight on, even with no node focused.
bool UfdIsSql(const TUfdNodeObject* object) {
    return object && (object->Kind == TUfdNodeObject::nkSelect || object->Kind == TUfdNodeObject::nkUpdate);
}

bool UfdIsCategory(const TUfdNodeObject* object, std::initializer_list<int> kinds) {
    return object && object->Kind == TUfdNodeObject::nkCategory &&
           std::find(kinds.begin(), kinds.end(), object->Category) != kinds.end();
}

// The result is null for a null object and for each kind other than nkControlScript, so one test
// of the pointer tells callers both that there is a node object and that it is a hint script.
const TControlScript* UfdControlScript(const TUfdNodeObject* object) {
    return object && object->Kind == TUfdNodeObject::nkControlScript ? static_cast<const TControlScript*>(object->Entry)
                                                                     : nullptr;
}

// Takes the mnemonic marks out of a menu caption, so "&XPath..." becomes "XPath..." where it
// serves as a plain label.
QString UfdPlain(const QString& caption) { return QString(caption).remove(QLatin1Char('&')); }

}  // namespace

void TfrmBuffer::CreateCodeListActions() {
    const auto action = [this](const char* name, const char* text) { return MakeAction(name, text, {}); };
    acAddSQL = action("acAddSQL", "Přidat");
    connect(acAddSQL, &QAction::triggered, this, [this] { AddCodeListItem(); });
    acDelSQL = action("acDelSQL", "Odebrat");
    connect(acDelSQL, &QAction::triggered, this, [this] { DeleteSqlItem(); });
    acMoveSqlUp = action("acMoveSqlUp", "Posunout nahoru");
    connect(acMoveSqlUp, &QAction::triggered, this, [this] { MoveSqlItem(-1); });
    acMoveSqlDn = action("acMoveSqlDn", "Posunout dolů");
    connect(acMoveSqlDn, &QAction::triggered, this, [this] { MoveSqlItem(1); });
    acDelCodeItem = action("acDelCodeItem", "Smazat kód");
    connect(acDelCodeItem, &QAction::triggered, this, [this] { DeleteCodeItem(); });
    acSortCalculated = action("acSortCalculated", "Očíslovat výpočty");
    connect(acSortCalculated, &QAction::triggered, this, [this] { SortCalculated(); });
    acCnvScripts = action("acCnvScripts", "Převést skripty z hintů");
    connect(acCnvScripts, &QAction::triggered, this, [this] { ConvertScripts(); });
    pumSQL = new QMenu(this);
    pumSQL->setObjectName("pumSQL");
    pumSQL->addAction(acAddSQL);
    pumSQL->addAction(acDelSQL);
    pumSQL->addSeparator();
    pumSQL->addAction(acMoveSqlUp);
    pumSQL->addAction(acMoveSqlDn);
    pumSQL->addSeparator();
    miModCondUpdSql = pumSQL->addMenu(QString::fromStdString(LangConst("STR_UFD_CONDMODIFIED", "Podmínka změny")));
    miModCondUpdSql->setObjectName("miModCondUpdSql");
    miExistCondUpdSql = pumSQL->addMenu(QString::fromStdString(LangConst("STR_UFD_CONDEXISTS", "Podmínka provedení")));
    miExistCondUpdSql->setObjectName("miExistCondUpdSql");
    miXPathCondUpdSql = pumSQL->addAction(QString::fromStdString(LangConst("STR_UFD_CONDXPATH", "Podmínka &XPath...")));
    miXPathCondUpdSql->setObjectName("miXPathCondUpdSql");
    connect(miXPathCondUpdSql, &QAction::triggered, this, [this] { EditXPathCondition(); });
    // The condition menus depend on the focused update item and on the items before it, so they
    // are filled afresh each time the menu is about to show.
    connect(pumSQL, &QMenu::aboutToShow, this, [this] { FillConditionMenus(); });
}

// The tool bar above the code tree; the tree's menu for SQL items, Delete for a script item.
QWidget* TfrmBuffer::CreateCodeListBar() {
    auto* bar = new QToolBar;
    bar->setObjectName("atbCodes");
    for (QAction* a : {acAddSQL, acDelSQL, acMoveSqlUp, acMoveSqlDn, acSortCalculated, acCnvScripts}) bar->addAction(a);
    vstCodes->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(vstCodes, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The focused node decides whether the menu opens, not the node under the mouse. The
        // actions are updated first so that the menu shows their present state.
        if (!UfdIsSql(NodeObject(vstCodes->FocusedNode()))) return;
        UpdateCodeListActions();
        pumSQL->popup(vstCodes->viewport()->mapToGlobal(at));
    });
    removeAction(acDelCodeItem);
    acDelCodeItem->setShortcut(QKeySequence(Qt::Key_Delete));
    vstCodes->addAction(acDelCodeItem);
    return bar;
}

// An SQL item or one of the three listed categories can take a new item at once. In the simple
// scripts category a single selected control must be calculable, and its name in upper case must
// not name a code item yet; a selection of none or several is not checked further.
bool TfrmBuffer::CanAddCodeListItem() {
    const TUfdNodeObject* object = NodeObject(vstCodes->FocusedNode());
    if (UfdIsSql(object) || UfdIsCategory(object, {cckSelects, cckUpdates, cckPasScripts})) return true;
    if (!UfdIsCategory(object, {cckSimpleScripts}) || !FBuffer) return false;
    if (elDesigner->Selection().size() != 1) return true;
    const TComponentText* control = SingleSelectedStored();
    return control && IsCalculableControl(control) && !NamesCodeItem(*FBuffer, AsciiUpperCase(control->Name));
}

void TfrmBuffer::UpdateCodeListActions() {
    // This can be called while the frame is still being built, before the actions or the designer
    // exist.
    if (!acAddSQL || !elDesigner) return;
    PVirtualNode focused = vstCodes->FocusedNode();
    const TUfdNodeObject* object = NodeObject(focused);
    const bool sql = UfdIsSql(object);
    acAddSQL->setEnabled(CanAddCodeListItem());
    acDelSQL->setEnabled(sql);
    // The first item has no previous sibling and the last has no next one, so moves past either
    // end are disabled. MoveSqlItem relies on this instead of checking the range itself.
    acMoveSqlUp->setEnabled(sql && vstCodes->GetPreviousSibling(focused));
    acMoveSqlDn->setEnabled(sql && vstCodes->GetNextSibling(focused));
    acDelCodeItem->setEnabled(object && (object->Kind == TUfdNodeObject::nkControlScript ||
                                         object->Kind == TUfdNodeObject::nkScript || object->Kind == TUfdNodeObject::nkEvent));
    // The conversion needs a buffer with hint calculations and no unsaved changes. ConvertScripts
    // sets FScriptsInTemplate when it is done, which keeps it from being run a second time.
    acCnvScripts->setEnabled(FBuffer && !IsModified() && !FScriptsInTemplate && FBuffer->HasHintCalculations());
    const bool update = object && object->Kind == TUfdNodeObject::nkUpdate;
    for (QAction* a : {miModCondUpdSql->menuAction(), miExistCondUpdSql->menuAction(), miXPathCondUpdSql})
        a->setVisible(update);
}

void TfrmBuffer::AddCodeListItem() {
    // The enabled state is worked out anew for the node focused now. Passing the test also
    // guarantees that there is a node object, which the lines below use without checking.
    UpdateCodeListActions();
    if (!acAddSQL->isEnabled()) return;
    PVirtualNode focused = vstCodes->FocusedNode();
    const TUfdNodeObject* object = NodeObject(focused);
    // On an item the new one becomes its sibling, on a category its child. With a select focused,
    // for example, the parent is the selects category, so kind is cckSelects and AddSelect is
    // called.
    PVirtualNode parent = object->Kind == TUfdNodeObject::nkCategory ? focused : focused->Parent;
    const int kind = NodeObject(parent)->Category;
    TUfdNodeObject made{TUfdNodeObject::nkScript};
    switch (kind) {
    case cckSelects: made = {TUfdNodeObject::nkSelect, {}, FBuffer->AddSelect()}; break;
    case cckUpdates: made = {TUfdNodeObject::nkUpdate, {}, FBuffer->AddUpdate()}; break;
    case cckPasScripts: made.Entry = AddPassScript(*FBuffer); break;
    default:
        if (elDesigner->Selection().size() == 1) made.Entry = AddSimpleScriptFor(*FBuffer, SingleSelectedStored());
        break;
    }
    if (!made.Entry) return;
    // A PASS item of that name already there is the one taken.
    PVirtualNode node = nullptr;
    for (PVirtualNode child = vstCodes->GetFirstChild(parent); child && !node; child = vstCodes->GetNextSibling(child))
        if (CodeEntry(child) == made.Entry) node = child;
    if (!node) node = AddNode(vstCodes, parent, made);
    vstCodes->SetExpanded(parent, true);
    UpdateModifiedStatus();
    FocusCodeNode(node);
}

// Deletes a code tree node with the objects of its subtree.
void TfrmBuffer::DeleteCodeNode(PVirtualNode node) {
    std::vector<intptr_t> gone;
    bool focused = false;
    // The walk gathers the object pointers kept in Data while the nodes still exist. It also
    // resets FCurrentCodeNode if that node is in the subtree, since StoreCurrentEntry would
    // otherwise reach for a deleted node.
    const std::function<void(PVirtualNode)> collect = [&](PVirtualNode n) {
        gone.push_back(n->Data);
        if (n == FCurrentCodeNode) FCurrentCodeNode = nullptr;
        focused = focused || n == vstCodes->FocusedNode();
        for (const auto& child : n->Children) collect(child.get());
    };
    collect(node);
    // The focus does not pass to a neighbour, which would open it.
    if (focused) vstCodes->SetFocusedNode(nullptr);
    vstCodes->DeleteNode(node);
    // The objects are owned by FNodeObjects and go after the nodes that point to them. Callers
    // must not use a NodeObject result of this subtree once DeleteCodeNode has returned.
    std::erase_if(FNodeObjects, [&](const std::unique_ptr<TUfdNodeObject>& o) {
        return std::find(gone.begin(), gone.end(), reinterpret_cast<intptr_t>(o.get())) != gone.end();
    });
}

void TfrmBuffer::DeleteSqlItem() {
    PVirtualNode node = vstCodes->FocusedNode();
    const TUfdNodeObject* object = NodeObject(node);
    if (!UfdIsSql(object)) return;
    // The parent is fetched now because the node is gone by the time the remaining siblings are
    // repainted.
    PVirtualNode parent = node->Parent;
    vstCodes->SetSelected(parent, true);
    vstCodes->SetFocusedNode(parent);
    // The editor's text is stored and the binding dropped while the entry still exists. After
    // RemoveSelect or RemoveUpdate there would be no entry left to store into.
    ClearCodeBinding();
    vstCodes->BeginUpdate();
    // The entry is removed before its node, because object, which leads to it, is freed by
    // DeleteCodeNode.
    if (object->Kind == TUfdNodeObject::nkSelect) FBuffer->RemoveSelect(static_cast<TSQLSelect*>(object->Entry));
    else FBuffer->RemoveUpdate(static_cast<TSQLUpdate*>(object->Entry));
    DeleteCodeNode(node);
    vstCodes->EndUpdate();
    // Update items are named by their place.
    for (PVirtualNode child = vstCodes->GetFirstChild(parent); child; child = vstCodes->GetNextSibling(child))
        RepaintCodeNode(child);
    SetModified(true);
    UpdateCodeListActions();
}

// The stored order is the order the runtime runs them in; the tree keeps it.
void TfrmBuffer::MoveSqlItem(int delta) {
    UpdateCodeListActions();
    QAction* move = delta < 0 ? acMoveSqlUp : acMoveSqlDn;
    // An enabled action means that an SQL item is focused and has a neighbour on that side, so a
    // step of -1 or 1 stays within the list.
    if (!move->isEnabled()) return;
    PVirtualNode node = vstCodes->FocusedNode();
    const TUfdNodeObject* object = NodeObject(node);
    const bool select = object->Kind == TUfdNodeObject::nkSelect;
    if (select) FBuffer->MoveSelectBy(static_cast<TSQLSelect*>(object->Entry), delta);
    else FBuffer->MoveUpdateBy(static_cast<TSQLUpdate*>(object->Entry), delta);
    // Gives the index of the node's entry in the buffer's list, or -1 if it is not there. When B
    // of A, B, C moves up, the buffer holds B, A, C; B then yields 0 and A yields 1, and the sort
    // below brings the nodes into the same order.
    const auto position = [&](PVirtualNode n) {
        for (int i = 0; i < (select ? FBuffer->SelectCount() : FBuffer->UpdateCount()); ++i)
            if (CodeEntry(n) == (select ? static_cast<TCodeBuffer*>(FBuffer->Selects(i)) : FBuffer->Updates(i))) return i;
        return -1;
    };
    vstCodes->SortChildren(node->Parent, [&](PVirtualNode a, PVirtualNode b) { return position(a) < position(b); });
    for (PVirtualNode child = vstCodes->GetFirstChild(node->Parent); child; child = vstCodes->GetNextSibling(child))
        RepaintCodeNode(child);
    SetModified(true);
    UpdateCodeListActions();
}

void TfrmBuffer::FillConditionMenus() {
    UpdateCodeListActions();
    // Both menus are emptied before the kind is tested, so no conditions of an earlier update item
    // remain when the focus is on something else.
    miModCondUpdSql->clear();
    miExistCondUpdSql->clear();
    PVirtualNode node = vstCodes->FocusedNode();
    if (!node || NodeObject(node)->Kind != TUfdNodeObject::nkUpdate) return;
    // The condition is captured by value, since the action fires long after the loop's strings are
    // gone.
    const auto add = [this](QMenu* menu, const QString& caption, const std::string& condition) {
        connect(menu->addAction(caption), &QAction::triggered, this, [this, condition] { SetUpdateCondition(condition); });
    };
    for (const std::string& name : ModifiedConditionNames(*FFormText))
        add(miModCondUpdSql, QString::fromStdString(name), ModifiedCondition(name));
    // Only update items before this one are offered, the nearest first. The first item in the
    // category therefore gets none, and the third gets two.
    for (PVirtualNode before = vstCodes->GetPreviousSibling(node); before; before = vstCodes->GetPreviousSibling(before)) {
        const std::string caption = "UPDATE_" + std::to_string(before->Index);
        add(miExistCondUpdSql, QString::fromStdString(caption), ExistsCondition(caption));
    }
    for (QMenu* menu : {miModCondUpdSql, miExistCondUpdSql}) {
        menu->addSeparator();
        // The last entry of each menu passes an empty condition to SetUpdateCondition. Its data of
        // -1 sets it apart from the entries that carry a real condition.
        add(menu, acDelSQL->text(), {});
        menu->actions().back()->setData(-1);
    }
}

void TfrmBuffer::SetUpdateCondition(const std::string& condition) {
    PVirtualNode node = vstCodes->FocusedNode();
    const TUfdNodeObject* object = NodeObject(node);
    // The focus is looked up again when the action fires, and anything but an update item is left
    // alone.
    if (!object || object->Kind != TUfdNodeObject::nkUpdate) return;
    static_cast<TSQLUpdate*>(object->Entry)->SetCondition(condition);
    RepaintCodeNode(node);
    SetModified(true);
}

void TfrmBuffer::EditXPathCondition() {
    PVirtualNode node = vstCodes->FocusedNode();
    const TUfdNodeObject* object = NodeObject(node);
    if (!object || object->Kind != TUfdNodeObject::nkUpdate) return;
    const auto* update = static_cast<const TSQLUpdate*>(object->Entry);
    QInputDialog dialog(this);
    dialog.setObjectName("dlgXPathCondition");
    dialog.setWindowTitle(QString::fromStdString(vstCodes->Text(node, -1)));
    dialog.setLabelText(UfdPlain(miXPathCondUpdSql->text()));
    dialog.setToolTip(PagerMain->tabText(PagerMain->indexOf(aopCodes)));
    // The dialog shows the stored condition as XPathOfCondition gives it, and the accepted text
    // goes back through XPathCondition, so the user edits the expression and not its stored form.
    dialog.setTextValue(QString::fromStdString(XPathOfCondition(update->FCondition)));
    if (dialog.exec() == QDialog::Accepted) SetUpdateCondition(XPathCondition(dialog.textValue().toStdString()));
    else SetModified(true);
}

// The PascalScript hint scripts numbered in dependency order.
void TfrmBuffer::SortCalculated() {
    // Code not yet saved from the editor is committed first, because the numbering works on the
    // scripts in the buffer and not on the editor's text.
    if (acSaveCode->isEnabled()) CommitCode(false);
    std::vector<TControlScript*> inTreeOrder;
    for (PVirtualNode node = vstCodes->GetFirst(); node; node = vstCodes->GetNext(node))
        if (const TControlScript* script = UfdControlScript(NodeObject(node)))
            inTreeOrder.push_back(const_cast<TControlScript*>(script));
    const std::vector<TControlScript*> renumbered = NumberCalculatedScripts(inTreeOrder);
    // Only scripts that NumberCalculatedScripts returns are pushed to their live controls. If it
    // returns none, neither the inspector nor the modified state is touched.
    for (TControlScript* script : renumbered) PushStoredHint(script->FControl);
    if (!renumbered.empty()) {
        elInspector->Refresh();
        SetModified(true);
    }
    // An open Pascal script is loaded into the editor again, as the numbering may have changed it.
    // The editor is not stored first, which would put the old text back over the new one.
    if (const TControlScript* open = UfdControlScript(NodeObject(vstCodes->FocusedNode()));
        open && open->FLanguage == kLanguagePascal && FCurrentCodeNode) {
        FEditorLoading = true;
        open->RestoreEditorState(*FEditor);
        FEditorLoading = false;
    }
    // Top level: the categories first, then the hint scripts by order, unordered first.
    vstCodes->SortChildren(nullptr, [this](PVirtualNode a, PVirtualNode b) {
        const TControlScript* x = UfdControlScript(NodeObject(a));
        const TControlScript* y = UfdControlScript(NodeObject(b));
        // Two nodes without a hint script compare as equal, and such a node comes before one with
        // a script.
        if (!x || !y) return !x && y;
        // Orders 2, -1 and 1 end up as -1, 1, 2. The caption comparison at the end is reached only
        // when both scripts have order -1.
        if (x->FOrder != -1 && y->FOrder != -1) return x->FOrder < y->FOrder;
        if ((x->FOrder == -1) != (y->FOrder == -1)) return x->FOrder == -1;
        return vstCodes->Text(a, -1) < vstCodes->Text(b, -1);
    });
    for (PVirtualNode node = vstCodes->GetFirstChild(vstCodes->RootNode()); node; node = vstCodes->GetNextSibling(node))
        RepaintCodeNode(node);
}

// Hint scripts become template scripts; the trees are built anew from the buffer.
void TfrmBuffer::ConvertScripts() {
    UpdateCodeListActions();
    if (!acCnvScripts->isEnabled()) return;
    // The editor gives its text to the buffer and lets go of its entry before the conversion
    // changes the scripts and BuildTrees replaces the nodes.
    ClearCodeBinding();
    // The controls are noted beforehand, because the conversion may leave no hint scripts from
    // which they could be found afterwards.
    std::vector<const TComponentText*> controls;
    for (int i = 0; i < FBuffer->ControlScriptCount(); ++i) controls.push_back(FBuffer->ControlScripts(i)->FControl);
    if (!RunHintConversion(this, *FBuffer)) return;
    // The live controls lose the hints the conversion cleared.
    for (const TComponentText* control : controls) PushStoredHint(control);
    BuildTrees();
    FScriptsInTemplate = true;
    for (PVirtualNode node = vstCodes->GetFirstChild(vstCodes->RootNode()); node;) {
        // The next sibling is read before DeleteCodeNode, since the node can no longer be asked
        // for it afterwards.
        PVirtualNode next = vstCodes->GetNextSibling(node);
        if (UfdControlScript(NodeObject(node))) DeleteCodeNode(node);
        node = next;
    }
    // The rules take FScriptsInTemplate as an argument, so they are applied after it has been set,
    // and the inspector is refreshed after them.
    ApplyInspectorRules(*elInspector, StoredClassName(FDesignForm), FScriptsInTemplate);
    elInspector->Refresh();
    SetModified(true);
}

}  // namespace kx
