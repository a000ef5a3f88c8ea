// A control's collection in the component tree (columns, panels): its items
// added, deleted and moved from the tree's menu apmComps.
#include <QAction>
#include <QMenu>
#include <QSignalBlocker>

#include "client/ui/designer/buffer/ufd_buffer.h"
#include "client/ui/designer/buffer/ufd_buffer_nodes.h"
#include "client/ui/designer/ufd_collections.h"
#include "client/ui/designer/ufd_form_design_host.h"
#include "common/ui/designer/form_designer.h"
#include "common/ui/designer/property_inspector.h"

namespace kx {

// Edits a control's collection through its nodes in vstComponents. The four actions hand
// ChangeCollection a small function that alters a copy of the collection and returns the index to
// focus; ChangeCollection then writes the copy back, refills the branch and restores selection and
// focus. Item nodes hold only an index into the collection, so the branch has to be rebuilt after
// a change. UpdateCollectionActions follows the focused node, which is also the node the menu acts
// on.
void TfrmBuffer::CreateCollectionActions() {
    const auto action = [this](const char* name, const char* text) { return MakeAction(name, text, {}); };
    acAddItem = action("acAddItem", "Přidat položku");
    connect(acAddItem, &QAction::triggered, this, [this] {
        ChangeCollection([](TComponentValue& c, const std::vector<int>&) { return AddCollectionItem(c); }, true);
    });
    acDelItem = action("acDelItem", "Smazat položku");
    connect(acDelItem, &QAction::triggered, this, [this] {
        ChangeCollection([](TComponentValue& c, const std::vector<int>& items) { return DeleteCollectionItems(c, items); },
                         true);
    });
    acUpItem = action("acUpItem", "Posunout nahoru");
    connect(acUpItem, &QAction::triggered, this, [this] {
        // The focused item comes first in the list, so a move takes that one even if more are
        // selected. With the collection node itself focused and no item selected the list is
        // empty, and -1 is returned.
        ChangeCollection([](TComponentValue& c, const std::vector<int>& items) { return items.empty() ? -1 : MoveCollectionItem(c, items.front(), -1); },
                         false);
    });
    acDnItem = action("acDnItem", "Posunout dolů");
    connect(acDnItem, &QAction::triggered, this, [this] {
        ChangeCollection([](TComponentValue& c, const std::vector<int>& items) { return items.empty() ? -1 : MoveCollectionItem(c, items.front(), 1); },
                         false);
    });
    apmComps = new QMenu(this);
    apmComps->setObjectName("apmComps");
    for (QAction* a : {acAddItem, acDelItem, acUpItem, acDnItem}) apmComps->addAction(a);
}

void TfrmBuffer::BindCollectionMenu() {
    vstComponents->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(vstComponents, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The menu belongs to the focused node; the click position only decides where it pops up.
        // Other nodes of the tree get no menu.
        const TUfdNodeObject* object = NodeObject(vstComponents->FocusedNode());
        if (!object || !object->IsCollection()) return;
        UpdateCollectionActions();
        apmComps->popup(vstComponents->viewport()->mapToGlobal(at));
    });
}

void TfrmBuffer::FillCollectionNode(PVirtualNode node) {
    // A copy, so that the component and the property stay at hand while the tree's nodes are
    // deleted and added. The node must carry an object, as it is not tested here.
    const TUfdNodeObject object = *NodeObject(node);
    while (PVirtualNode child = vstComponents->GetFirstChild(node)) vstComponents->DeleteNode(child);
    const TComponentValue collection = CollectionOf(object.Component, object.Property);
    for (int i = 0; i < int(collection.items.size()); ++i)
        AddNode(vstComponents, node, {TUfdNodeObject::nkCollectionItem, object.Component, nullptr, -1, object.Property, i});
}

// The designer's selection goes quietly; the inspector shows the control.
void TfrmBuffer::CollectionFocused(const TUfdNodeObject& object) {
    {
        // The blocker lives only to the end of this block, so the designer can signal again before
        // the inspector is filled.
        const QSignalBlocker quiet(elDesigner);
        elDesigner->ClearSelection();
    }
    // The control may be gone by now; the inspector then keeps what it shows.
    if (object.Component) elInspector->SetObjects({object.Component.data()});
    UpdateCollectionActions();
}

void TfrmBuffer::UpdateCollectionActions() {
    PVirtualNode node = vstComponents->FocusedNode();
    const TUfdNodeObject* object = NodeObject(node);
    const bool item = object && object->Kind == TUfdNodeObject::nkCollectionItem;
    // An item node counts as part of a collection too, so adding works from the collection node
    // and from its items.
    acAddItem->setEnabled(object && object->IsCollection());
    acDelItem->setEnabled(item);
    // The first item has no previous sibling and the last has no next one, so moves past either
    // end are not offered.
    acUpItem->setEnabled(item && vstComponents->GetPreviousSibling(node));
    acDnItem->setEnabled(item && vstComponents->GetNextSibling(node));
}

// The change to the focused node's collection, given the selected items; the
// item it names is focused then (none: the collection itself).
void TfrmBuffer::ChangeCollection(const std::function<int(TComponentValue&, const std::vector<int>&)>& change,
                                  bool modifies) {
    PVirtualNode focused = vstComponents->FocusedNode();
    const TUfdNodeObject* object = NodeObject(focused);
    if (!object || !object->IsCollection() || !object->Component) return;
    // From an item the parent is taken, so that node is the collection's own node in both cases.
    PVirtualNode node = object->Kind == TUfdNodeObject::nkCollection ? focused : focused->Parent;
    const TUfdNodeObject collectionObject = *NodeObject(node);
    std::vector<int> items;
    // If the focused item is also selected, the loop below adds it again: with item 2 focused and
    // items 0 and 2 selected, the list holds 2 twice and 0 once.
    if (object->Kind == TUfdNodeObject::nkCollectionItem) items.push_back(object->Item);
    for (PVirtualNode selected : vstComponents->SelectedNodes())
        if (const TUfdNodeObject* o = NodeObject(selected); o && o->Kind == TUfdNodeObject::nkCollectionItem && selected->Parent == node)
            items.push_back(o->Item);
    TComponentValue collection = CollectionOf(collectionObject.Component, collectionObject.Property);
    const int focus = change(collection, items);
    // The change was made to a copy, so a refusal here leaves the tree, the selection and the
    // modified mark as they were.
    if (!SetCollection(FDesignForm, collectionObject.Component, collectionObject.Property, collection)) return;
    SyncStoredForm();
    vstComponents->BeginUpdate();
    // This deletes the old item nodes, the focused one possibly among them, so focused and object
    // must not be used from here on.
    FillCollectionNode(node);
    for (PVirtualNode selected : vstComponents->SelectedNodes()) vstComponents->SetSelected(selected, false);
    // An index that matches no child, such as -1, leaves the focus on the collection node.
    PVirtualNode next = node;
    for (PVirtualNode child = vstComponents->GetFirstChild(node); child; child = vstComponents->GetNextSibling(child))
        if (NodeObject(child)->Item == focus) next = child;
    vstComponents->SetExpanded(node, true);
    vstComponents->EndUpdate();
    vstComponents->SetSelected(next, true);
    vstComponents->SetFocusedNode(next);
    if (modifies) SetModified(true);
    UpdateCollectionActions();
}

}  // namespace kx
