/*
 * Makes a tree list a source of dragged objects by giving it a callback that builds the mime data.
 */
#include "client/ui/records_mime_data.h"

#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {

void OfferObjectsDrag(TVirtualStringTree& list, int tag, std::function<TConnectionRec*()> connection,
                      std::function<std::vector<TObjectData>()> selected) {
    list.setDragEnabled(true);
    list.setProperty("Tag", tag);
    // The selection and the connection are asked for at each drag, not at setup; with nothing
    // selected the callback returns null.
    list.OnCreateDragData = [&list, tag, connection = std::move(connection),
                             selected = std::move(selected)]() -> QMimeData* {
        std::vector<TObjectData> objects = selected();
        if (objects.empty()) return nullptr;
        auto* records = new TRecordsMimeData(tag);
        records->SourceList = &list;
        records->Connection = connection();
        records->Objects = std::move(objects);
        return records;
    };
}

}  // namespace kx
