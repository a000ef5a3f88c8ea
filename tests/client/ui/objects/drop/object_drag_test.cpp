// The drag layer of the object lists: a list that offers drags has
// draggable rows and carries its tag, its window's connection and the
// records of the selection; a list that does not, or nothing selected,
// starts no drag.
#include <gtest/gtest.h>

#include <memory>

#include "client/core/connections/connection_rec.h"
#include "client/ui/records_mime_data.h"
#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {
namespace {

TEST(ObjectDragLayer, ListsThatOfferDragsCarryTheirSelectedObjects) {
    TVirtualStringTree plain, list;
    plain.AddChild(nullptr, "a");
    PVirtualNode first = list.AddChild(nullptr, "first");
    PVirtualNode second = list.AddChild(nullptr, "second");
    EXPECT_FALSE(plain.model()->flags(plain.model()->index(0, 0)) & Qt::ItemIsDragEnabled);

    TConnectionRec connection;
    std::vector<TObjectData> selected;
    OfferObjectsDrag(list, 107, [&] { return &connection; }, [&] { return selected; });
    EXPECT_TRUE(list.model()->flags(list.model()->index(1, 0)) & Qt::ItemIsDragEnabled);
    EXPECT_EQ(list.property("Tag").toInt(), 107);
    EXPECT_EQ(list.OnCreateDragData(), nullptr);  // nothing selected

    TObjectData a, b;
    a.Key = {1, 5};
    b.Key = {1, 7};
    selected = {a, b};
    std::unique_ptr<QMimeData> data(list.OnCreateDragData());
    const TRecordsMimeData* records = TRecordsMimeData::Of(data.get());
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->SourceTag, 107);
    EXPECT_EQ(records->SourceList, &list);
    EXPECT_EQ(records->Connection, &connection);
    ASSERT_EQ(records->Objects.size(), 2u);
    EXPECT_EQ(records->Objects[1].Key, (TRPL_KEY{1, 7}));
    EXPECT_TRUE(data->hasFormat(TRecordsMimeData::kFormat));
    (void)first;
    (void)second;
}

}  // namespace
}  // namespace kx
