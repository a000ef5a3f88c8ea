// Changing the icon of the system edit's object: the icon row's button drops
// the icon picker down below the row.
#include <QPoint>

#include "client/core/records/client_records.h"
#include "client/core/session/open_databases.h"
#include "client/ui/objects/objects_window.h"
#include "client/ui/pickers/cache_pickers.h"
#include "client/ui/pickers/picker_placement.h"

namespace kx {

namespace {
constexpr int kIconPickerWidth = 192, kIconPickerHeight = 225;
}  // namespace

// Writes the icon straight into the object's data, which the object tree shows as well, so both
// views are repainted. An empty key or the present icon changes nothing and does not enable
// posting.
void TfrmObjects4::SetSysEditIcon(PVirtualNode node, const TRPL_KEY& iconKey, int imageIndex) {
    TSysEditRow* row = SysEditRow(node);
    if (!row || !row->Object || iconKey.IsEmpty() || iconKey == row->Object->IconKey) return;
    row->Object->IconKey = iconKey;
    row->Object->ImageIndex = imageIndex;
    // Just an unchanged row becomes modified; any other state is kept.
    if (row->State == rsUnchanged) row->State = rsModified;
    vstTree->viewport()->update();
    vstSysEdit->viewport()->update();
    SetSysEditModified(true);
}

void TfrmObjects4::IconBtnClick(PVirtualNode node) {
    const TSysEditRow* row = SysEditRow(node);
    if (!row || !row->Object || !OpenDatabase) return;
    const QRect cell = vstSysEdit->CellRect(node, 1);
    const QPoint corner = vstSysEdit->viewport()->mapToGlobal(QPoint(vstSysEdit->viewport()->width(), cell.bottom()));
    // The picker's right edge meets the grid's and its top the row's bottom: a corner at 800, 300
    // gives 608 to 800 across and 300 to 525 down.
    const TPickerRect rect{corner.x() - kIconPickerWidth, corner.y(), corner.x(), corner.y() + kIconPickerHeight};
    TIconData initial;
    initial.Key = row->Object->IconKey;
    initial.ImageIndex = row->Object->ImageIndex;
    TIconData chosen;
    if (!SelectIcon(OpenDatabase, rect, &initial, chosen)) return;
    SetSysEditIcon(node, chosen.Key, OpenDatabase->IconImageIndex(chosen.Key));
}

}  // namespace kx
