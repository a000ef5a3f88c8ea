// Cut, copy and paste on the design surface with the data mappings of the
// controls: the copied controls carry, as their tags, their places in the
// frame's clipboard records, so that the pasted ones find their mappings
// (and their own tags) again.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTabWidget>

#include "client/core/forms/code_gen_buffer.h"
#include "client/ui/designer/buffer/ufd_buffer.h"
#include "client/ui/designer/ufd_form_design_host.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/designer/design_geometry.h"
#include "common/ui/designer/design_values.h"
#include "common/ui/designer/form_designer.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

namespace {

// Each component is followed at once by whatever DesignedComponents returns for it. CopySelection
// and ResetTags pair this list with the clipboard records by position, so the order matters.
std::vector<QObject*> UfdWithDescendants(const std::vector<QObject*>& top) {
    std::vector<QObject*> all;
    for (QObject* component : top) {
        all.push_back(component);
        for (QObject* inner : DesignedComponents(component)) all.push_back(inner);
    }
    return all;
}

// The designer's own format wins over plain text, and an empty string stands for no clipboard
// data. CopySelection remembers the result and PasteClipboard compares against it, so both have to
// read the clipboard through this function.
std::string UfdClipboardText() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data) return {};
    if (data->hasFormat(TFormDesigner::ClipboardMimeType()))
        return data->data(TFormDesigner::ClipboardMimeType()).toStdString();
    return data->text().toStdString();
}

}  // namespace

void TfrmBuffer::CopySelection() {
    FClipboardMappings.clear();
    const std::vector<QObject*> copied = UfdWithDescendants(elDesigner->Selection());
    for (QObject* component : copied) {
        TClipboardRecord record;
        record.Tag = DesignValueText(component, "Tag").value_or("0");
        TMapping* mapping = nullptr;
        // A component without a mapping leaves record.Mapping empty. Otherwise the record gets a
        // mapping object of its own, which is still there after CutSelection has removed the
        // buffer's one.
        if (FBuffer->FindMapping(StoredComponent(component), mapping)) {
            record.Mapping.emplace();
            mapping->AssignTo(*record.Mapping);
        }
        FClipboardMappings.push_back(std::move(record));
        // The place counts from 1, because the size is read after the push: the first component
        // gets "1", the third "3". Zero stays free to mean "no record".
        SetDesignValue(FDesignForm, component, "Tag", std::to_string(FClipboardMappings.size()));
    }
    // The copy has to run while the tags hold the places; ResetTags may put the old ones back only
    // afterwards.
    elDesigner->Copy();
    FClipboardText = UfdClipboardText();
    ResetTags(copied);
    UpdateActions();
}

void TfrmBuffer::CutSelection() {
    // The mappings must be recorded before they are removed, and removed before DeleteSelection,
    // since they are looked up through the live components.
    CopySelection();
    for (QObject* component : UfdWithDescendants(elDesigner->Selection())) {
        TMapping* mapping = nullptr;
        if (FBuffer->FindMapping(StoredComponent(component), mapping)) FBuffer->RemoveMapping(mapping);
    }
    elDesigner->DeleteSelection();
}

// Each copied component gets its own tag back; a paste of another frame's
// (or program's) text carries no records of ours.
void TfrmBuffer::ResetTags(const std::vector<QObject*>& components) {
    for (size_t i = 0; i < components.size(); ++i) {
        const std::string tag = i < FClipboardMappings.size() ? FClipboardMappings[i].Tag : "0";
        if (DesignValueText(components[i], "Tag").value_or("0") != tag)
            SetDesignValue(FDesignForm, components[i], "Tag", tag);
    }
}

void TfrmBuffer::PasteClipboard() {
    if (!FDesignForm) return;
    const auto& selection = elDesigner->Selection();
    // A lone selected tab widget passes the selection to its current page, so Paste starts with
    // the page selected.
    if (selection.size() == 1)
        if (auto* pages = qobject_cast<QTabWidget*>(selection.front()); pages && pages->currentWidget())
            elDesigner->Select(pages->currentWidget(), true);
    // The records belong to the pasted text only if the clipboard still holds what CopySelection
    // left there.
    const bool ours = !FClipboardMappings.empty() && UfdClipboardText() == FClipboardText;
    std::vector<QObject*> pasted;
    try {
        pasted = UfdWithDescendants(elDesigner->Paste());
    } catch (const EDesignError& e) {
        MsgDlg(mtError, e.what());
        return;
    }
    // Numbers in foreign text are no places in these records, so they are set to "0".
    if (ours) RestoreClipboardRecords(pasted);
    else
        for (QObject* component : pasted)
            if (DesignValueText(component, "Tag").value_or("0") != "0") SetDesignValue(FDesignForm, component, "Tag", "0");
    SyncStoredForm();
    if (elDesigner->SnapToGrid()) elDesigner->AlignToGrid();
}

void TfrmBuffer::RestoreClipboardRecords(const std::vector<QObject*>& pasted) {
    SyncStoredForm();
    for (QObject* component : pasted) {
        const int tag = std::atoi(DesignValueText(component, "Tag").value_or("0").c_str());
        // With three records the tags 1 to 3 lead to the indexes 0 to 2, while 0 or 4 is skipped
        // and the component keeps its tag.
        if (tag < 1 || tag > int(FClipboardMappings.size())) continue;
        const TClipboardRecord& record = FClipboardMappings[size_t(tag - 1)];
        if (record.Mapping)
            if (TComponentText* stored = StoredComponent(component)) FBuffer->GetMapping(stored)->Assign(*record.Mapping);
        SetDesignValue(FDesignForm, component, "Tag", record.Tag);
    }
}

// The whole text must be a number of at least 1: "8" gives 8, while "8px", "0", an empty text or
// an overflowing number gives 4.
void TfrmBuffer::ApplyGridSize(const std::string& text) {
    int step = 4;
    try {
        size_t used = 0;
        step = std::stoi(text, &used);
        if (used != text.size() || step < 1) step = 4;
    } catch (const std::exception&) {
        step = 4;
    }
    elDesigner->SetGridStep(step, step);
}

void TfrmBuffer::NewTabSheet() {
    if (QObject* sheet = elDesigner->NewChild()) elDesigner->Select(sheet, true);
}

}  // namespace kx
