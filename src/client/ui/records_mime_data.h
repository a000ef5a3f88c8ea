#pragma once
// What a drag between the client's own windows carries: the tag of the
// source control (what kind of list it is), the connection of its window
// and the records of its selected rows. It never leaves the program.
#include <QMimeData>

#include <functional>
#include <vector>

#include "client/core/records/client_records.h"

namespace kx {

struct TConnectionRec;
class TVirtualStringTree;

class TRecordsMimeData : public QMimeData {
    Q_OBJECT
public:
    static constexpr const char* kFormat = "application/x-kartex-records";
    explicit TRecordsMimeData(int sourceTag) : SourceTag(sourceTag) { setData(kFormat, {}); }

    // 102 property lists, 104 icon lists, 105 class trees, 106 object trees,
    // 107 object lists and sheets, 108 user lists, 109 group lists.
    int SourceTag = 0;
    std::vector<TPropertyData> Properties;
    std::vector<TClassData> Classes;
    std::vector<TObjectData> Objects;
    struct TIcon {
        TRPL_KEY Key;
        int ImageIndex = -1;
    };
    std::vector<TIcon> Icons;
    // The names of the users or groups of a user or group list.
    std::vector<std::string> Accounts;
    // The list the drag started from and the connection of its window.
    const QObject* SourceList = nullptr;
    TConnectionRec* Connection = nullptr;

    // The records of the source's selection.
    size_t Count() const { return Properties.size() + Classes.size() + Objects.size() + Icons.size() + Accounts.size(); }

    // The records of a drag, none for data from elsewhere.
    static const TRecordsMimeData* Of(const QMimeData* data) { return qobject_cast<const TRecordsMimeData*>(data); }
};

// Lets an object list start drags of its selected objects: the records that
// selected() gives when the drag starts, under the list's tag and the
// connection of its window; nothing selected starts no drag.
void OfferObjectsDrag(TVirtualStringTree& list, int tag, std::function<TConnectionRec*()> connection,
                      std::function<std::vector<TObjectData>()> selected);

}  // namespace kx
