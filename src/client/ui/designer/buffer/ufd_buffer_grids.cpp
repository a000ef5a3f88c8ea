// The mapping and click events grids on the frame's "Mapping" and "Events"
// pages: they show the one selected control's mapping and click action,
// ask the server for a picked key's full name, and put a changed click
// action into the live control, from which the stored form is written.
#include <QTabWidget>

#include "client/core/forms/code_gen_buffer.h"
#include "client/core/plugins/script_cache.h"
#include "client/ui/designer/buffer/ufd_buffer.h"
#include "client/ui/designer/buffer/ufd_buffer_nodes.h"
#include "client/ui/designer/grids/ufd_event_grid.h"
#include "client/ui/designer/grids/ufd_mapping_grid.h"
#include "client/ui/designer/ufd_form_design_host.h"
#include "common/text/text_case.h"
#include "common/ui/components/component_factory_events.h"
#include "common/ui/components/component_factory_state.h"
#include "common/ui/designer/design_geometry.h"

namespace kx {

namespace {

// The stored OnClick of a control as the live control's stored property:
// the live form writes its events as they stand there.
void UfdPushClickHandler(QWidget* root, QObject* live, const TComponentText& stored) {
    TComponentState* state = TComponentState::Of(live);
    if (!state) return;
    auto& props = state->Stored;
    const auto isOnClick = [](const TComponentProperty& p) { return SameTextAscii(p.Name, "OnClick"); };
    const TComponentProperty* handler = stored.FindProperty("OnClick");
    auto it = std::find_if(props.begin(), props.end(), isOnClick);
    if (!handler && it != props.end()) props.erase(it);
    else if (handler && it != props.end()) it->Value = handler->Value;
    else if (handler) props.push_back(*handler);
    state->Bound.erase("ONCLICK");
    TComponentNotes notes;
    if (handler) BindEvents(root, live, notes);
}

}  // namespace

void TfrmBuffer::CreateGrids() {
    vstMapping = new TMappingGrid;
    vstMapping->setObjectName("vstMapping");
    SetMappingPage(vstMapping);
    connect(vstMapping, &TMappingGrid::Modified, this, [this] { SetModified(true); });
    connect(vstMapping, &TMappingGrid::FullNameWanted, this, [this](const QString& command, const QString& params) {
        if (!Connection) return;
        FAwaitingKeyName = true;
        SendCommand(command.toStdString(), params.toStdString());
    });
    vstEvents = new TEventGrid;
    vstEvents->SetScriptCache(&ScriptCache());
    SetEventsPage(vstEvents);
    connect(vstEvents, &TEventGrid::Modified, this, [this] { EventEntryChanged(); });
    connect(vstEvents, &TEventGrid::EventScriptRemoved, this, [this](TEventExtraData* entry) { RemoveEventNode(entry); });
    connect(vstEvents, &TEventGrid::DirectScriptOpened, this, [this](TEventExtraData* entry) { OpenEventScript(entry); });
}

void TfrmBuffer::ShowSelectionInGrids() {
    if (!vstMapping || !FBuffer) return;
    vstMapping->SetBuffer(FBuffer.get());
    vstMapping->SetConnection(Connection);
    vstMapping->ShowSelectedMapping(SelectedStoredComponents(), FFormText.get());
    ShowSelectionInEvents();
}

void TfrmBuffer::ShowSelectionInEvents() {
    if (!FBuffer) return;
    vstEvents->SetBuffer(FBuffer.get());
    vstEvents->ShowSelectedEventData(SelectedStoredComponents(), FFormText.get());
}

void TfrmBuffer::EventEntryChanged() {
    const TEventExtraData* entry = vstEvents->CurrentEventData();
    if (entry && entry->FControl)
        if (QObject* live = FindDesignedComponent(FDesignForm, entry->FControl->Name))
            UfdPushClickHandler(FDesignForm, live, *entry->FControl);
    SetModified(true);
}

PVirtualNode TfrmBuffer::EventNodeOf(const TEventExtraData* entry) const {
    if (!FEventScriptsNode) return nullptr;
    for (PVirtualNode node = vstCodes->GetFirstChild(FEventScriptsNode); node; node = vstCodes->GetNextSibling(node))
        if (const TUfdNodeObject* o = NodeObject(node); o && o->Entry == entry) return node;
    return nullptr;
}

// The action changed: a direct script's node goes with its code.
void TfrmBuffer::RemoveEventNode(TEventExtraData* entry) {
    PVirtualNode node = EventNodeOf(entry);
    if (!node) return;
    if (node == FCurrentCodeNode) ClearCodeBinding();
    vstCodes->DeleteNode(node);
}

// Row 4's button: the direct script in the code editor, its node made when missing.
void TfrmBuffer::OpenEventScript(TEventExtraData* entry) {
    PVirtualNode node = EventNodeOf(entry);
    if (node && node == FCurrentCodeNode) return ShowCodeEntry(node);
    if (!node) {
        node = AddNode(vstCodes, FEventScriptsNode, {TUfdNodeObject::nkEvent, {}, entry});
        vstCodes->SetExpanded(FEventScriptsNode, true);
    }
    FocusCodeNode(node);
}

// The full name of the key picked in the mapping grid.
bool TfrmBuffer::KeyNameReceived(const std::string& text) {
    if (!FAwaitingKeyName) return false;
    FAwaitingKeyName = false;
    if (vstMapping) vstMapping->SetKeyTitle(text);
    return true;
}

}  // namespace kx
