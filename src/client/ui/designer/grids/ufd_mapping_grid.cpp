/*
 * Shows and edits how the one selected control is bound to data. A selection sets current_ to the
 * buffer's mapping for that control, and the rows are built from it. Edits and picked keys are
 * written straight into the mapping, then Changed emits Modified and posts a rebuild. For a picked
 * class or object the full name is requested by signal and comes back through SetKeyTitle.
 */
#include "client/ui/designer/grids/ufd_mapping_grid.h"

#include "client/core/forms/code_gen_buffer.h"
#include "client/ui/designer/ufd_type_codes.h"
#include "client/ui/pickers/class_picker_requests.h"

namespace kx {

TMappingGrid::TMappingGrid(QWidget* parent) : TDesignGridRows(parent) {
    setObjectName("vstMapping");
    setAccessibleName("vstMapping");
    // connection_ is read when the picker opens, so SetConnection may be called after
    // construction. The kx:: is needed because the member of the same name hides the free
    // function.
    picker_ = [this](TMappingPicker picker, const TRPL_KEY& current, const QRect& row, TPickedKey& picked) {
        return kx::PickMappingKey(connection_, picker, current, row, picked);
    };
}

void TMappingGrid::SetBuffer(TBuffer* buffer) {
    buffer_ = buffer;
    current_ = nullptr;
    BuildMappingRows();
}

void TMappingGrid::ShowSelectedMapping(const std::vector<TComponentText*>& selection, const TComponentText* form) {
    TComponentText* selected = SingleSelectedComponent(selection, form);
    current_ = buffer_ && selected ? buffer_->GetMapping(selected) : nullptr;
    BuildMappingRows();
}

void TMappingGrid::BuildMappingRows() {
    ClearRows();
    if (!current_ || !buffer_) return;
    const std::vector<int> kinds =
        MappingRowKinds(current_, TypeCodeOfControlClass(current_->FComponent->ClassName));
    // The second row, at index 1, is the bold one, whatever its kind.
    for (size_t i = 0; i < kinds.size(); ++i)
        AddRow(kinds[i], MappingRowCaption(*current_, kinds[i]), MappingRowEditor(*current_, *buffer_, kinds[i]),
               i == 1);
}

void TMappingGrid::Rebuild() { BuildMappingRows(); }

void TMappingGrid::Changed() {
    emit Modified();
    RebuildLater();
}

void TMappingGrid::RowEntryChosen(int kind, int entry, const std::string& text) {
    if (!current_ || !buffer_) return;
    // A list choice carries its index; typed text arrives with entry -1 and takes the other path.
    const bool changed = entry >= 0 ? ApplyMappingEntry(*current_, *buffer_, kind, entry, text)
                                    : ApplyMappingText(*current_, kind, text);
    if (changed) Changed();
}

void TMappingGrid::RowButtonClicked(int kind) {
    if (kind == mrKey) PickMappingKey();
}

void TMappingGrid::PickMappingKey() {
    if (!current_) return;
    const TMappingPicker picker = MappingPickerOf(*current_);
    const int row = RowOfKind(mrKey);
    // Stays empty when the key row is not shown; otherwise it is the row's place in screen
    // coordinates.
    QRect rect;
    if (row >= 0) {
        const QRect local = visualItemRect(topLevelItem(row));
        rect = QRect(viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    TPickedKey picked;
    // A cancelled picker or an empty key leaves the mapping as it was.
    if (!picker_(picker, current_->FKey, rect, picked) || picked.Key.IsEmpty()) return;
    current_->FKey = picked.Key;
    // These two pickers supply the title themselves; for the others the old title stays at this
    // point.
    if (picker == TMappingPicker::Property || picker == TMappingPicker::Relation) current_->FTitle = picked.Title;
    Changed();
    if (picker == TMappingPicker::Class) emit FullNameWanted("getClassFullName", QString::fromStdString(ClassFullNameParams(picked.Key)));
    if (picker == TMappingPicker::Object)
        emit FullNameWanted("getObjectFullName", QString::fromStdString(
                                                     ClassKeyParams(picked.Key)));
}

void TMappingGrid::SetKeyTitle(const std::string& title) {
    // An equal title returns early, so it does not mark the form as modified.
    if (!current_ || current_->FTitle == title) return;
    current_->FTitle = title;
    Changed();
}

}  // namespace kx
