/*
 * Builds a check-box tree from a code list and keeps one chosen value in step with it. The
 * constructor fills the tree from the list's roots down, then checks and focuses the nodes of the
 * given id; later ticks arrive in Checked, which stores the new choice and calls OnChange. Nodes
 * hold bare pointers to the list's values, so these must outlive the tree. Updating marks the
 * stretches in which the code itself changes boxes, so that Checked does not take them for the
 * user's.
 */
#include "client/ui/documents/values/doc_reg_list.h"

#include <QVBoxLayout>

#include "client/core/records/reg_lists.h"
#include "common/language/language_manager.h"

namespace kx {

namespace {

// Yields 0 unless the whole text is one number: "12" gives 12, while "12a" stops after two of
// three characters and gives 0, as do empty and overflowing texts, for which stoll throws.
int64_t IdOf(const std::string& text) {
    try {
        size_t used = 0;
        const int64_t id = std::stoll(text, &used);
        return used == text.size() ? id : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

TfrmDocRegList::TfrmDocRegList(QWidget* owner, TChange onChange, TRegList* codeList, int64_t selectedId)
    : QFrame(owner), CodeList(codeList), SelectedId(selectedId) {
    setObjectName("frmDocRegList");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    vstValues = new TVirtualStringTree(this);
    vstValues->setObjectName("vstValues");
    vstValues->setFrameShape(QFrame::NoFrame);
    vstValues->CheckSupport = true;
    vstValues->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(vstValues);
    vstValues->AddColumn(LangProperty("TfrmDocRegList.vstValues.Columns0.Text", "Název"), 314);
    vstValues->OnChecked = [this](TVirtualStringTree*, PVirtualNode node) { Checked(node); };
    Fill();
    FocusSelected();
    // Set last, so that filling the tree and checking the initial id report no change.
    if (onChange) OnChange = std::move(onChange);
}

TRegListValue* TfrmDocRegList::ValueOf(PVirtualNode node) {
    return node ? reinterpret_cast<TRegListValue*>(node->Data) : nullptr;
}

std::string TfrmDocRegList::ColumnText(const TRegListValue& value, int tag) {
    switch (tag) {
        case 0: return value.NAME_LONG;
        case 1: return value.NAME_SHORT;
        case 2: return value.NAME;
        case 3: return std::to_string(value.SUBTYPE_ID);
        case 4: return value.NOTE;
        default: return {};
    }
}

void TfrmDocRegList::AddValues(PVirtualNode parent, TRegListValue& value) {
    PVirtualNode node = vstValues->AddChild(parent, ColumnText(value, 0));
    node->Data = reinterpret_cast<intptr_t>(&value);
    for (int i = 0; i < value.Count(); ++i) AddValues(node, *value.Items(i));
    vstValues->SetExpanded(node, true);
}

void TfrmDocRegList::Fill() {
    vstValues->BeginUpdate();
    vstValues->Clear();
    // Without a list the tree stays empty.
    if (CodeList)
        for (int i = 0; i < CodeList->RootCount(); ++i) {
            TRegListValue* value = CodeList->RootValues(i);
            if (value && !value->deleted) AddValues(vstValues->RootNode(), *value);
        }
    vstValues->EndUpdate();
}

// Every node of the id is checked; the focus goes to the first of them
// without children, else the first, else the first leaf of the tree.
void TfrmDocRegList::FocusSelected() {
    // LIST_ID is text, so the id is compared in its decimal form; "07" would not match 7. An id
    // found nowhere leaves SelectedId as it was given and Selected null.
    const std::string id = std::to_string(SelectedId);
    PVirtualNode firstMatch = nullptr, firstLeafMatch = nullptr;
    Updating = true;
    const std::function<void(PVirtualNode)> walk = [&](PVirtualNode parent) {
        for (PVirtualNode n = vstValues->GetFirstChild(parent); n; n = vstValues->GetNextSibling(n)) {
            TRegListValue* value = ValueOf(n);
            if (value && value->LIST_ID == id) {
                vstValues->SetCheckState(n, csCheckedNormal);
                // Selected is the first match in tree order, even when the focus goes to a later
                // leaf.
                if (!firstMatch) firstMatch = n, Selected = value;
                if (!firstLeafMatch && n->ChildCount() == 0) firstLeafMatch = n;
                continue;  // no deeper once found
            }
            walk(n);
        }
    };
    walk(vstValues->RootNode());
    Updating = false;
    PVirtualNode focus = firstLeafMatch ? firstLeafMatch : firstMatch;
    if (!focus) {
        focus = vstValues->GetFirstChild(vstValues->RootNode());
        while (focus && focus->ChildCount() > 0) focus = vstValues->GetFirstChild(focus);
    }
    if (!focus) return;
    vstValues->SetFocusedNode(focus);
    vstValues->SetSelected(focus, true);
}

void TfrmDocRegList::Checked(PVirtualNode node) {
    if (Updating) return;
    Updating = true;
    vstValues->BeginUpdate();
    // A tick clears every other ticked box; removing a tick leaves the rest alone.
    if (vstValues->CheckState(node) == csCheckedNormal)
        for (PVirtualNode n = vstValues->GetFirst(); n; n = vstValues->GetNext(n))
            if (n != node && vstValues->CheckState(n) == csCheckedNormal) vstValues->SetCheckState(n, csUncheckedNormal);
    vstValues->EndUpdate();
    Updating = false;
    Selected = ValueOf(node);
    SelectedId = Selected ? IdOf(Selected->LIST_ID) : 0;
    // Called after both fields are stored, since the handler reads the choice back through the
    // frame.
    if (OnChange) OnChange(*this);
    vstValues->viewport()->update();
}

}  // namespace kx
