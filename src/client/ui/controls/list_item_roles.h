#pragma once
// What a list view item keeps beside its texts, as the item roles that the
// script binding of TListItem and the user form runtime both read.
#include <Qt>

namespace kx {

enum TListItemRole : int {
    kItemImageIndexRole = Qt::UserRole + 1,
    kItemStateIndexRole,
    kItemOverlayIndexRole,
    kItemIndentRole,
    kItemCutRole,
    kItemDropTargetRole,
    kItemPositionRole,
    kItemSubItemImagesRole
};

}  // namespace kx
