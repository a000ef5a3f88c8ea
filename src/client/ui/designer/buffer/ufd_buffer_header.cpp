// The design buffer frame's template header grid and its class button.
#include <QCursor>

#include "client/core/forms/code_gen_buffer.h"
#include "client/ui/designer/buffer/ufd_buffer.h"
#include "client/ui/designer/ufd_header_rows.h"
#include "client/ui/pickers/class_picker_requests.h"
#include "client/ui/pickers/class_popup.h"
#include "common/language/language_manager.h"
#include "common/ui/virtual_tree/vt_combo_link.h"
#include "common/ui/virtual_tree/vt_edit_links.h"

namespace kx {

// Shows the template's header as rows of caption and value and writes edits back into FBuffer.
// FillHeaderGrid sets up columns and editors on its first run and later only renews the texts;
// HeaderTextEdited and PickClass change the buffer, mark it as modified and fill the grid again.
// The row index links a node to its caption, value and kind of editor, so the nodes must stay in
// row order.
void TfrmBuffer::FillHeaderGrid() {
    if (!FBuffer) return;
    const TLanguageNames languages = InstalledLanguageNames();
    if (vstHeader->ColumnCount() == 0) {
        vstHeader->AddColumn({}, 120);
        vstHeader->AddColumn({}, 200);
        vstHeader->OnNewText = [this](TVirtualStringTree*, PVirtualNode node, int column, const std::string& text) {
            if (column == 1) HeaderTextEdited(node, text);
        };
        vstHeader->OnCreateEditor = [this](TVirtualStringTree*, PVirtualNode node, int column,
                                           std::shared_ptr<IVTEditLink>& link) {
            // Only the value column can be edited; for captions link stays empty and no editor
            // opens.
            if (column != 1) return;
            const int row = int(node->Index);
            const std::string value = vstHeader->Text(node, 1);
            if (HeaderRowEditor(row) == THeaderEditor::Text) link = TStringEditLinkEx::Create(clWindow, false, value);
            if (HeaderRowEditor(row) == THeaderEditor::LanguageList || HeaderRowEditor(row) == THeaderEditor::SpecialList) {
                QStringList items;
                for (const std::string& choice : HeaderRowChoices(row, InstalledLanguageNames()))
                    items << QString::fromStdString(choice);
                // indexOf gives -1 if the present value is not among the choices.
                link = TComboEditLinkEx::Create(clWindow, csDropDownList, items, value, int(items.indexOf(QString::fromStdString(value))), 8);
            }
            // The class row opens the picker in place of an editor in the cell, so link stays
            // unset.
            if (HeaderRowEditor(row) == THeaderEditor::ClassButton) PickClass();
        };
    }
    while (vstHeader->TotalCount() < uint32_t(kHeaderRowCount)) vstHeader->AddChild(nullptr);
    // Nodes from an earlier run are reused, and row counts along with them from 0.
    int row = 0;
    for (PVirtualNode node = vstHeader->GetFirst(); node; node = vstHeader->GetNextSibling(node), ++row)
        node->Texts = {HeaderRowCaption(row), HeaderRowValue(*FBuffer, row, languages)};
    // The texts were assigned to the nodes directly, so the repaint is asked for here.
    vstHeader->viewport()->update();
}

void TfrmBuffer::HeaderTextEdited(PVirtualNode node, const std::string& text) {
    // A text that is not accepted changes neither the grid nor the modified mark.
    if (!SetHeaderRowText(*FBuffer, int(node->Index), text, InstalledLanguageNames())) return;
    FillHeaderGrid();
    SetModified(true);
}

void TfrmBuffer::PickClass() {
    const TRPL_KEY current = FBuffer->GetClassKey();
    const TRPL_KEY key = SelectClassKey(Connection, QCursor::pos(), &current, LangConst("STR_UFD_CLASS", "Třída"));
    // An empty key means that no class was chosen, and the present one stays.
    if (key.IsEmpty()) return;
    FBuffer->SetClassKey(key);
    SetModified(true);
    FillHeaderGrid();
    // The grid is filled before this request, so it does not wait for the full name; without a
    // connection the request is left out.
    if (Connection) SendCommand("getClassFullName", ClassFullNameParams(key));
}

}  // namespace kx
