// A template node dragged out of the tree: other windows know the list by
// its tag (the filters tree 112, the reports tree 114, ...) and take the
// template's name from the text; folders start no drag.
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

}  // namespace kx
