/*
 * Shows the click action of the one selected control as rows and writes edits back to its event
 * entry. A selection sets current_, and the rows are built from it. An edit arrives in
 * RowEntryChosen, goes to the Apply function for its row kind, and only a real change emits
 * Modified and posts a rebuild.
 */
#include "client/ui/designer/grids/ufd_event_grid.h"

#include "client/core/forms/code_gen_buffer.h"
#include "client/ui/designer/grids/ufd_event_rows.h"

namespace kx {

TEventGrid::TEventGrid(QWidget* parent) : TDesignGridRows(parent) {
    setObjectName("vstEvents");
    setAccessibleName("vstEvents");
}

void TEventGrid::SetBuffer(TBuffer* buffer) {
    buffer_ = buffer;
    // The entry came from the previous buffer, so it is dropped before the rows are built again.
    current_ = nullptr;
    BuildEventRows();
}

std::string TEventGrid::LangID() const { return buffer_ ? buffer_->Header().Record().LangID : std::string(); }

void TEventGrid::ShowSelectedEventData(const std::vector<TComponentText*>& selection, const TComponentText* form) {
    TComponentText* selected = SingleSelectedComponent(selection, form);
    current_ = buffer_ && selected ? buffer_->GetEventData(selected) : nullptr;
    BuildEventRows();
}

void TEventGrid::BuildEventRows() {
    ClearRows();
    if (!current_) return;
    for (int kind : EventRowKinds(current_))
        AddRow(kind, EventRowCaption(kind), EventRowEditor(*current_, cache_, LangID(), kind));
}

void TEventGrid::RowEntryChosen(int kind, int entry, const std::string& text) {
    if (!current_) return;
    bool changed = false;
    if (kind == erAction) {
        const TActionChange change = ApplyEventAction(*current_, entry);
        // Emitted after ApplyEventAction has cleared the entry, so a listener no longer finds the
        // old details in it.
        if (change.hadAction) emit EventScriptRemoved(current_);
        changed = change.changed;
    } else if (kind == erScriptFunction) {
        changed = ApplyScriptFunction(*current_, cache_, LangID(), text);
    } else if (kind == erPlugInFunction) {
        changed = ApplyPlugInFunction(*current_, text);
    } else if (kind == erParams) {
        changed = ApplyEventParams(*current_, text);
    }
    if (!changed) return;
    emit Modified();
    RebuildLater();
}

void TEventGrid::RowButtonClicked(int kind) {
    if (kind == erDirectScript) OpenDirectScript();
}

void TEventGrid::OpenDirectScript() {
    if (!current_) return;
    // The entry is prepared before the signal goes out: a listener receives it marked as code and
    // with a language in 4..6.
    current_->FParamsAsCode = true;
    // A new entry has no language yet: event scripts are PascalScript, VBScript or JavaScript.
    if (current_->FLanguage < 4 || current_->FLanguage > 6) current_->SetLanguage(4);
    emit DirectScriptOpened(current_);
}

}  // namespace kx
