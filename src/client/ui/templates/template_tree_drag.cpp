// A template node dragged out of the tree: other windows know the list by
// its tag (the filters tree 112, the reports tree 114, ...) and take the
// template's name from the text; folders start no drag. The shortcut bar
// asks for the focused template's record.
#include "client/ui/records_mime_data.h"
#include "client/ui/templates/template_tree_frame.h"
#include "client/ui/connections/empty_text_tree.h"

namespace kx {

void TfrmTemplTree::OfferTemplateDrag() {
    vstTemplates->setDragEnabled(true);
    vstTemplates->OnCreateDragData = [this]() -> QMimeData* {
        const TTemplateItem* item = Nodes.TemplateOf(vstTemplates->FocusedNode());
        if (!item) return nullptr;
        auto* data = new TRecordsMimeData(vstTemplates->property("Tag").toInt());
        data->SourceList = vstTemplates;
        data->Connection = Connection;
        data->setText(QString::fromStdString(item->Header.Name));
        return data;
    };
}

std::optional<TShortCutRecord> TfrmTemplTree::ShortCutRecordOf(const QWidget& control) const {
    const TTemplateItem* item = &control == vstTemplates ? Nodes.TemplateOf(vstTemplates->FocusedNode()) : nullptr;
    if (!item) return std::nullopt;
    TShortCutRecord row;
    row.Name = item->Header.Name;
    row.LangId = item->Header.LangID;
    row.Location = item->Storage.Location;
    row.UserName = item->Storage.User;
    return row;
}

}  // namespace kx
