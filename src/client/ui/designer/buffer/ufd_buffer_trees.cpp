// The design buffer frame's component tree and code tree: their nodes,
// texts and pictures, what focusing a node does, and the in-place renaming
// of the code tree's selects.
#include <QItemSelectionModel>
#include <QScopedValueRollback>

#include "client/core/forms/code_gen_buffer.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/designer/code/ufd_code_list.h"
#include "client/ui/designer/buffer/ufd_buffer.h"
#include "client/ui/designer/buffer/ufd_buffer_nodes.h"
#include "client/ui/designer/ufd_code_categories.h"
#include "client/ui/designer/ufd_collections.h"
#include "client/ui/designer/ufd_form_design_host.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/designer/form_designer.h"
#include "common/ui/designer/property_inspector.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/virtual_tree/vt_edit_links.h"

namespace kx {

namespace {

bool UfdByText(TVirtualStringTree* tree, PVirtualNode a, PVirtualNode b) { return tree->Text(a, -1) < tree->Text(b, -1); }

// The component tree: a control's collection first, its items by index, controls by name.
bool UfdComponentsInOrder(TVirtualStringTree* tree, PVirtualNode a, PVirtualNode b) {
    // The casts rely on AddNode having set Data for both nodes. Items compare by number, so item
    // 10 follows item 2, which a comparison of texts would reverse.
    const auto* x = reinterpret_cast<const TUfdNodeObject*>(a->Data);
    const auto* y = reinterpret_cast<const TUfdNodeObject*>(b->Data);
    const auto rank = [](const TUfdNodeObject* o) { return o->Kind == TUfdNodeObject::nkCollection ? 0 : o->Kind == TUfdNodeObject::nkCollectionItem ? 1 : 2; };
    if (rank(x) != rank(y)) return rank(x) < rank(y);
    if (rank(x) == 1) return x->Item < y->Item;
    return UfdByText(tree, a, b);
}

}  // namespace

// FNodeObjects owns the object and the node keeps only its address as an integer. The address
// stays good as the vector grows because each object has its own allocation. It ends when
// BuildTrees clears the vector, so nodes must not outlive that.
PVirtualNode TfrmBuffer::AddNode(TVirtualStringTree* tree, PVirtualNode parent, TUfdNodeObject object) {
    PVirtualNode node = tree->AddChild(parent);
    FNodeObjects.push_back(std::make_unique<TUfdNodeObject>(std::move(object)));
    node->Data = reinterpret_cast<intptr_t>(FNodeObjects.back().get());
    // A select without a name takes the one its node shows, so that it is stored with it.
    const TUfdNodeObject& made = *FNodeObjects.back();
    // The index exists only once the node is in the tree, so the name is given here: an unnamed
    // select at index 2 gets FName SELECT_2. From then on the name stays with the entry, even if
    // its position changes.
    if (made.Kind == TUfdNodeObject::nkSelect && static_cast<TSQLSelect*>(made.Entry)->FName.empty())
        static_cast<TSQLSelect*>(made.Entry)->FName = "SELECT_" + std::to_string(node->Index);
    node->Texts = {NodeText(*FNodeObjects.back(), node->Index)};
    return node;
}

// Works only for nodes made by AddNode, whose Data holds an object's address. A null node gives
// null, so callers can pass on the result of a failed search.
const TUfdNodeObject* TfrmBuffer::NodeObject(PVirtualNode node) const {
    return node ? reinterpret_cast<const TUfdNodeObject*>(node->Data) : nullptr;
}

TCodeBuffer* TfrmBuffer::CodeEntry(PVirtualNode node) const {
    // Category and component nodes are made with a null Entry, so they give null here just as a
    // missing node does.
    const TUfdNodeObject* object = NodeObject(node);
    return object ? object->Entry : nullptr;
}

std::string TfrmBuffer::NodeText(const TUfdNodeObject& object, uint32_t index) const {
    // Kind decides which type Entry is cast to; the casts are unchecked, so a node must be made
    // with a Kind that fits its entry.
    switch (object.Kind) {
    case TUfdNodeObject::nkCategory: return CodeCategoryCaption(object.Category);
    case TUfdNodeObject::nkSelect: {
        const auto* select = static_cast<const TSQLSelect*>(object.Entry);
        return select->FName.empty() ? "SELECT_" + std::to_string(index) : select->FName;
    }
    case TUfdNodeObject::nkUpdate: {
        const auto* update = static_cast<const TSQLUpdate*>(object.Entry);
        // An update at index 1 with the condition A>0 shows as "Update_1 A>0", and without a
        // condition as "Update_1".
        std::string text = "Update_" + std::to_string(index);
        return update->FCondition.empty() ? text : text + " " + update->FCondition;
    }
    case TUfdNodeObject::nkControlScript: {
        // FControl is null when SyncStoredForm no longer found the component, and the node then
        // shows an empty text.
        const TComponentText* control = static_cast<const TControlScript*>(object.Entry)->FControl;
        return control ? control->Name : std::string();
    }
    case TUfdNodeObject::nkEvent: {
        const TComponentText* control = static_cast<const TEventExtraData*>(object.Entry)->FControl;
        return control ? control->Name : std::string();
    }
    case TUfdNodeObject::nkScript: return static_cast<const TScript*>(object.Entry)->FName;
    case TUfdNodeObject::nkCollection:
        return object.Component ? object.Component->objectName().toStdString() + "." + object.Property : std::string();
    case TUfdNodeObject::nkCollectionItem:
        return CollectionItemText(CollectionOf(object.Component, object.Property), object.Item);
    default: return object.Component ? object.Component->objectName().toStdString() : std::string();
    }
}

void TfrmBuffer::BuildTrees() {
    // The open entry is stored first, while FCurrentCodeNode still points to a living node; the
    // calls below destroy it.
    StoreCurrentEntry();
    FCurrentCodeNode = nullptr;
    vstComponents->Clear();
    vstCodes->Clear();
    // The objects go after the trees, because the nodes hold bare addresses into them. Node
    // pointers kept from before this call are dead from here on.
    FNodeObjects.clear();
    // Read by DesignerSelectionChanged for the handle colours, and below to decide where hint
    // scripts are shown.
    FScriptsInTemplate = FBuffer && FBuffer->ScriptCount() > 0;
    FFormNode = AddNode(vstComponents, nullptr, {TUfdNodeObject::nkForm, FDesignForm});
    for (QObject* child : StoredChildren(FDesignForm)) AddComponentNodes(FFormNode, child);
    SortComponentNodes(FFormNode);
    vstComponents->SetExpanded(FFormNode, true);
    vstComponents->SetSelected(FFormNode, true);
    vstComponents->SetFocusedNode(FFormNode);
    // Filled by position and not by kind: CodeTreeCategories must give selects, updates, event,
    // PAS and simple scripts in just this order and no more than these five, or CategoryNode would
    // answer with the wrong node. A new category needs a place in both.
    PVirtualNode* nodes[] = {&FSelectsNode, &FUpdatesNode, &FEventScriptsNode, &FPasScriptsNode, &FSimpleScriptsNode};
    int at = 0;
    for (int kind : CodeTreeCategories()) {
        PVirtualNode category = AddNode(vstCodes, nullptr, {TUfdNodeObject::nkCategory, {}, nullptr, kind});
        AddCategoryChildren(category, kind);
        // Only the two script categories are sorted by name; selects, updates and event scripts
        // keep the order of the buffer.
        if (kind == cckPasScripts || kind == cckSimpleScripts)
            vstCodes->SortChildren(category, [this](PVirtualNode a, PVirtualNode b) { return UfdByText(vstCodes, a, b); });
        // Only a category that received children is opened.
        if (category->Children.size()) vstCodes->SetExpanded(category, true);
        *nodes[at++] = category;
    }
    // A form without script items keeps its hint scripts at the top level.
    if (FBuffer && !FScriptsInTemplate)
        for (int i = 0; i < FBuffer->ControlScriptCount(); ++i)
            AddNode(vstCodes, nullptr, {TUfdNodeObject::nkControlScript, {}, FBuffer->ControlScripts(i)});
}

// Builds the node, then its collection if the class has one, then the stored children by
// recursion. Each level is sorted once its children are in place; the new node's own position is
// left to the caller.
void TfrmBuffer::AddComponentNodes(PVirtualNode parent, QObject* component) {
    PVirtualNode node = AddNode(vstComponents, parent, {TUfdNodeObject::nkControl, component});
    const std::string property = CollectionPropertyOf(StoredClassName(component));
    if (!property.empty()) FillCollectionNode(AddNode(vstComponents, node, {TUfdNodeObject::nkCollection, component, nullptr, -1, property}));
    for (QObject* child : StoredChildren(component)) AddComponentNodes(node, child);
    SortComponentNodes(node);
}

// Components show by name.
void TfrmBuffer::SortComponentNodes(PVirtualNode parent) {
    vstComponents->SortChildren(parent,
                                [this](PVirtualNode a, PVirtualNode b) { return UfdComponentsInOrder(vstComponents, a, b); });
}

void TfrmBuffer::AddCategoryChildren(PVirtualNode category, int kind) {
    if (!FBuffer) return;
    TBuffer& b = *FBuffer;
    switch (kind) {
    case cckSelects:
        for (int i = 0; i < b.SelectCount(); ++i) AddNode(vstCodes, category, {TUfdNodeObject::nkSelect, {}, b.Selects(i)});
        break;
    case cckUpdates:
        for (int i = 0; i < b.UpdateCount(); ++i) AddNode(vstCodes, category, {TUfdNodeObject::nkUpdate, {}, b.Updates(i)});
        break;
    case cckEventScripts:
        // Only entries with FParamsAsCode get a node, so a node's index here can differ from the
        // entry's index in the buffer.
        for (int i = 0; i < b.EventDataCount(); ++i)
            if (b.EventData(i)->FParamsAsCode) AddNode(vstCodes, category, {TUfdNodeObject::nkEvent, {}, b.EventData(i)});
        break;
    case cckPasScripts:
    case cckSimpleScripts:
        // Kind 1 belongs to the PAS scripts and any other value to the simple ones. Comparing the
        // two conditions puts each script in exactly one category: for FKind 0 the left side is
        // false, which matches only when kind is cckSimpleScripts.
        for (int i = 0; i < b.ScriptCount(); ++i)
            if ((b.Scripts(i)->FKind == 1) == (kind == cckPasScripts))
                AddNode(vstCodes, category, {TUfdNodeObject::nkScript, {}, b.Scripts(i)});
        break;
    default: break;
    }
}

// The nodes are those of the last BuildTrees; an unknown kind gives null.
PVirtualNode TfrmBuffer::CategoryNode(int kind) const {
    switch (kind) {
    case cckSelects: return FSelectsNode;
    case cckUpdates: return FUpdatesNode;
    case cckEventScripts: return FEventScriptsNode;
    case cckPasScripts: return FPasScriptsNode;
    case cckSimpleScripts: return FSimpleScriptsNode;
    default: return nullptr;
    }
}

PVirtualNode TfrmBuffer::FindComponentNode(const QObject* component) const {
    if (!component) return nullptr;
    // Collection nodes carry the same Component as their control, but lie below it. The walk meets
    // a parent before its children, so the control's own node is the one returned.
    for (PVirtualNode node = vstComponents->GetFirst(); node; node = vstComponents->GetNext(node))
        if (const TUfdNodeObject* object = NodeObject(node); object && object->Component == component) return node;
    return nullptr;
}

// Sends each kind of node to its own handler: code entries are shown, a category clears the code
// binding, and collections and controls lead to the component side.
void TfrmBuffer::TreeFocusChanged(TVirtualStringTree* tree, PVirtualNode node) {
    const TUfdNodeObject* object = NodeObject(node);
    if (!object) return;
    if (object->IsCodeEntry()) return ShowCodeEntry(node);
    if (object->Kind == TUfdNodeObject::nkCategory) return ClearCodeBinding();
    if (object->IsCollection()) return CollectionFocused(*object);
    // The IsSelected test stops the round trip with DesignerSelectionChanged, which sets the focus
    // in this tree itself. The form's node has kind nkForm and does not pass, so BuildTrees can
    // focus it without changing the designer's selection.
    if (object->Kind == TUfdNodeObject::nkControl && object->Component && !elDesigner->IsSelected(object->Component)) {
        // One highlighted node replaces the selection; with several highlighted the control is
        // added to it, as far as SelectComponentInDesigner allows.
        SelectComponentInDesigner(object->Component, tree->SelectedNodes().size() <= 1);
        for (PVirtualNode up = node->Parent; up && up != tree->RootNode(); up = up->Parent) tree->SetExpanded(up, true);
    }
}

void TfrmBuffer::BindCodeTree() {
    vstCodes->OnGetCellData = [this](PVirtualNode node, int, int role) -> QVariant {
        const TUfdNodeObject* object = NodeObject(node);
        // Answers only for the picture; other roles, and nodes with a negative image number, get
        // an empty value.
        if (role != Qt::DecorationRole || !object || CodeNodeImage(*object) < 0) return {};
        return CodeNodePicture(frmDM().ilActions, CodeNodeImage(*object), CodeNodeStateImage(*object));
    };
    // Only selects are named by the user; the other nodes show what they hold.
    vstCodes->OnCreateEditor = [this](TVirtualStringTree* tree, PVirtualNode node, int column,
                                      std::shared_ptr<IVTEditLink>& link) {
        // For other kinds of node the link is left as it came, without an editor.
        const TUfdNodeObject* object = NodeObject(node);
        if (object && object->Kind == TUfdNodeObject::nkSelect)
            link = TStringEditLinkEx::Create(clWindow, true, tree->Text(node, column));
    };
    vstCodes->OnNewText = [this](TVirtualStringTree* tree, PVirtualNode node, int, const std::string& text) {
        // Only the editor's end renames; the program's own texts pass by.
        if (!FRenamingSelect && tree->IsEditing() && tree->EditedNode() == node) RenameSelectNode(node, text);
    };
}

void TfrmBuffer::RenameSelectNode(PVirtualNode node, const std::string& text) {
    // The object is looked up again from the node, and the cast below relies on the nkSelect test.
    const TUfdNodeObject* object = NodeObject(node);
    if (!FBuffer || !object || object->Kind != TUfdNodeObject::nkSelect) return;
    // While this is set, OnNewText ignores texts, so one written to the node during the rename
    // cannot start another. The old value returns on every way out, including the early returns.
    QScopedValueRollback<bool> renaming(FRenamingSelect, true);
    const TSelectNameCheck check = RenameSelect(*FBuffer, *static_cast<TSQLSelect*>(object->Entry), text);
    // Done before the outcome is looked at, so the node is also refreshed when the new name was
    // refused.
    RepaintCodeNode(node);
    if (check == TSelectNameCheck::Unchanged) return;
    // The cast to void lets the message's result be dropped in a single return statement.
    if (check != TSelectNameCheck::Accepted) return void(MsgDlg(mtWarning, SelectNameRefusal(check, text)));
    ShowSelectionInGrids();
    SetModified(true);
    // The renamed entry is committed and saved as an edited text is.
    UpdateCodeActions();
}

}  // namespace kx
