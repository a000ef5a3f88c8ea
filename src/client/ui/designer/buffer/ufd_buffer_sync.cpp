// The design buffer frame in step with its designer: what a change on the
// surface does to the stored form, the trees, the inspector and the
// buffer's entries.
#include <QTimer>

#include "client/core/forms/code_gen_buffer.h"
#include "client/ui/designer/buffer/ufd_buffer.h"
#include "client/ui/designer/buffer/ufd_buffer_nodes.h"
#include "client/ui/designer/code/ufd_code_kinds.h"
#include "client/ui/designer/ufd_form_design_host.h"
#include "client/ui/designer/ufd_palette_bar.h"
#include "client/ui/designer/ufd_type_codes.h"
#include "common/text/text_case.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/designer/design_geometry.h"
#include "common/ui/designer/design_values.h"
#include "common/ui/designer/form_designer.h"
#include "common/ui/designer/property_inspector.h"

namespace kx {

namespace {

// Depth-first search in which the node itself is tested before its children, so the first match in
// document order wins. The result points into the tree that was passed in and is good only until
// that tree is assigned anew.
TComponentText* UfdFindStored(TComponentText& node, std::string_view name) {
    if (SameTextAscii(node.Name, name)) return &node;
    for (TComponentText& child : node.Children)
        if (TComponentText* found = UfdFindStored(child, name)) return found;
    return nullptr;
}

// Every place where an entry of the buffer refers to a stored component.
std::vector<TComponentText**> UfdEntryReferences(TBuffer& buffer) {
    // Collects the addresses of the pointer fields and not their values, so that SyncStoredForm
    // can write new targets through them. The addresses hold only while the buffer neither gains
    // nor loses entries.
    std::vector<TComponentText**> refs;
    for (int i = 0; i < buffer.ControlScriptCount(); ++i) refs.push_back(&buffer.ControlScripts(i)->FControl);
    for (int i = 0; i < buffer.MappingCount(); ++i) refs.push_back(&buffer.Mappings(i)->FComponent);
    for (int i = 0; i < buffer.EventDataCount(); ++i) refs.push_back(&buffer.EventData(i)->FControl);
    return refs;
}

}  // namespace

// Notification only notes that a component came or went; the trees are rebuilt later, when
// Modified reaches DesignerModified and it reads the flags. Passing the frame as the context
// object ends each connection when the frame is destroyed.
void TfrmBuffer::BindDesigner() {
    tlbPalette->Bind(*elDesigner);
    elDesigner->NameHook = [this](const std::string& className) { return UniqueComponentName(className); };
    connect(elDesigner, &TFormDesigner::Notification, this, [this](QObject* component, bool inserted) {
        // Components also go while the frame is being torn down, when there is nothing left to
        // keep in step.
        if (FDestroying) return;
        if (inserted) {
            FComponentInserted = true;
            FInsertedObject = component;
        } else {
            FComponentRemoved = true;
        }
    });
    connect(elDesigner, &TFormDesigner::ControlInserted, this, [this](QObject* control) { ControlInserted(control); });
    connect(elDesigner, &TFormDesigner::Modified, this, [this] { DesignerModified(); });
    connect(elDesigner, &TFormDesigner::SelectionChanged, this, [this] { DesignerSelectionChanged(); });
    connect(elInspector, &TPropertyInspector::Changed, this, [this] { InspectorChanged(); });
}

// Names are unique in a form, so the entries find their components again
// by name in the description written anew.
void TfrmBuffer::SyncStoredForm() {
    // FSyncing keeps a call that arrives during the rewrite from starting a second one over
    // half-restored references.
    if (!FDesignForm || FSyncing) return;
    FSyncing = true;
    // The names are copied before the assignment below, because it replaces the nodes that the
    // entries point to. After it the old pointers may not even be read.
    std::vector<std::pair<TComponentText**, std::string>> names;
    if (FBuffer)
        for (TComponentText** ref : UfdEntryReferences(*FBuffer)) names.emplace_back(ref, *ref ? (*ref)->Name : "");
    *FFormText = ComponentTextOf(FDesignForm);
    // A script whose FControl was Edit1 gets the new Edit1 node. If Edit1 is no longer in the form
    // the search yields null, and so does an entry that had no component before.
    for (auto& [ref, name] : names) *ref = name.empty() ? nullptr : UfdFindStored(*FFormText, name);
    FSyncing = false;
}

// Gives null for a component outside the design form, even when its name matches a stored one. The
// returned pointer lasts until the next SyncStoredForm.
TComponentText* TfrmBuffer::StoredComponent(const QObject* component) {
    if (!component || !FDesignForm) return nullptr;
    // Three kinds pass: the form, a widget below it, and a component that the form finds under its
    // own name. The last test serves objects that are not widgets, for which the cast gives null
    // and isAncestorOf is false.
    if (component != FDesignForm && !FDesignForm->isAncestorOf(qobject_cast<const QWidget*>(component)) &&
        FindDesignedComponent(FDesignForm, component->objectName().toStdString()) != component)
        return nullptr;
    return UfdFindStored(*FFormText, component->objectName().toStdString());
}

std::vector<TComponentText*> TfrmBuffer::SelectedStoredComponents() {
    std::vector<TComponentText*> stored;
    // Components without a stored form are skipped, so the result can be shorter than the
    // selection; UpdateActions therefore checks both sizes.
    for (QObject* control : elDesigner->Selection())
        if (TComponentText* text = StoredComponent(control)) stored.push_back(text);
    return stored;
}

void TfrmBuffer::ControlInserted(QObject* control) {
    if (FDestroying) return;
    FInsertedObject = control;
    PVirtualNode parent = FindComponentNode(control->parent());
    // A parent without a node of its own, such as an inner container, falls back to the form's
    // node. Before the trees are first built that is null too, and no node is added.
    if (!parent) parent = FFormNode;
    if (parent) {
        AddComponentNodes(parent, control);
        // AddComponentNodes sorts only below the node it makes, so the list that received the new
        // node is sorted here.
        SortComponentNodes(parent);
    }
    if (acSnapToGrid->isChecked()) elDesigner->AlignToGrid();
}

void TfrmBuffer::DesignerModified() {
    if (FDestroying) return;
    // Must come before the rest: it sets the references to a removed component to null, and
    // DropOrphans and the trees then work from the new description.
    SyncStoredForm();
    if (FComponentRemoved) {
        FComponentRemoved = false;
        if (FBuffer) FBuffer->DropOrphans();
        BuildTrees();
        // The grids may hold an entry of a component that went.
        ShowSelectionInGrids();
    } else if (FComponentInserted) {
        FComponentInserted = false;
        BuildTrees();
        ShowSelectionInEvents();
    }
    SetModified(true);
    elInspector->Refresh();
}

void TfrmBuffer::DesignerSelectionChanged() {
    if (FDestroying) return;
    vstComponents->BeginUpdate();
    // Old highlights are cleared first, so the tree ends up showing exactly the designer's
    // selection.
    for (PVirtualNode node : vstComponents->SelectedNodes()) vstComponents->SetSelected(node, false);
    PVirtualNode last = nullptr;
    for (QObject* control : elDesigner->Selection())
        if (PVirtualNode node = FindComponentNode(control)) {
            vstComponents->SetSelected(node, true);
            last = node;
        }
    vstComponents->EndUpdate();
    if (last) {
        // Opens every ancestor up to the hidden root, since a node under a collapsed parent could
        // not be seen. With Edit1 and Edit2 selected in that order both are highlighted, and
        // Edit2's ancestors are opened and it gets the focus.
        for (PVirtualNode up = last->Parent; up && up != vstComponents->RootNode(); up = up->Parent)
            vstComponents->SetExpanded(up, true);
        // TreeFocusChanged passes over a control that the designer already has selected, so focus
        // set from here does not select a second time.
        vstComponents->SetFocusedNode(last);
    }
    std::vector<QObject*> inspected = elDesigner->Selection();
    // With nothing selected the inspector shows the form itself.
    if (inspected.empty()) inspected.push_back(FDesignForm);
    elInspector->SetObjects(inspected);
    // A hint calculation of a form without script items shows in green handles.
    const auto& selection = elDesigner->Selection();
    // The size is tested before front(), which needs a non-empty selection. A control without a
    // Hint counts as one with an empty text and keeps black handles.
    const bool calculated = !FScriptsInTemplate && selection.size() == 1 &&
                            DesignValueText(selection.front(), "Hint").value_or("").find('$') != std::string::npos;
    const QColor colour = calculated ? QColor(0, 0x80, 0) : QColor(Qt::black);
    elDesigner->SetHandleColours(colour, colour, colour);
    ShowSelectionInGrids();
    UpdateActions();
}

void TfrmBuffer::SelectComponentInDesigner(QObject* component, bool exclusive) {
    bool sameParent = true;
    // The selection stays within one parent: with a control of Panel1 selected, adding one of
    // Panel2 selects the new one alone, even if exclusive is false. An empty selection leaves
    // sameParent true.
    for (QObject* selected : elDesigner->Selection()) sameParent = sameParent && selected->parent() == component->parent();
    elDesigner->Select(component, exclusive || !sameParent);
}

std::string TfrmBuffer::UniqueComponentName(const std::string& className) const {
    // The qualifier is needed because the plain name would find this member and hide the free
    // function.
    return kx::UniqueComponentName(FDesignForm, className);
}

void TfrmBuffer::UpdateActions() {
    // May be called before the designer exists. Both branches meet in a temporary vector, which
    // the const reference keeps alive to the end of the method.
    const auto& selection = elDesigner ? elDesigner->Selection() : std::vector<QObject*>{};
    acCut->setEnabled(elDesigner && elDesigner->CanCopy());
    acCopy->setEnabled(elDesigner && elDesigner->CanCopy());
    acPaste->setEnabled(elDesigner && elDesigner->CanPaste());
    acDelete->setEnabled(!selection.empty());
    const bool pages = selection.size() == 1 && (TypeCodeOfControlClass(StoredClassName(selection.front())) == 15 ||
                                                 SameTextAscii(StoredClassName(selection.front()), "TTabSheet"));
    acNewTabSheet->setVisible(pages);
    const std::vector<TComponentText*> stored = elDesigner ? SelectedStoredComponents() : std::vector<TComponentText*>{};
    // Needs one selected control that also has a stored form; front() is reached only after both
    // sizes are checked.
    acExpression->setEnabled(selection.size() == 1 && stored.size() == 1 && IsCalculableControl(stored.front()));
    acSaveForm->setEnabled(IsModified());
    UpdateCodeListActions();
}

}  // namespace kx
