/*
 * Fills a record's two icon fields from the icon library, looking the icon up by a key adapted to
 * the connection and noting a still missing large image as pending.
 */
#include "client/ui/shortcuts/shortcut_cached_icons.h"

#include "client/core/caches/cached_icon_list.h"
#include "client/core/records/record_keys.h"
#include "client/ui/shortcuts/shortcut_record_drafts.h"

namespace kx {

namespace {

std::string IconFileOf(const TDBHeaderData& entry, int size) {
    const TCachedIcon* icon = entry.Icon[size_t(size)];
    // An icon object alone is not enough; the entry must also mark that size as present.
    return icon && entry.Present[size_t(size)] ? icon->IconFile() : std::string();
}

}  // namespace

void TakeCachedIcons(TShortCutRecord& row, const TConnectionRec& connection, const TCachedIconList& icons) {
    if (row.IconKey.IsEmpty()) return;
    const int index = icons.IndexOfKey(RplConnKeyFromRec(row.IconKey, connection));
    if (index < 0) return;
    const TDBHeaderData& entry = icons.GetHeader(index);
    row.SmallIcon = IconFileOf(entry, kIconSmall);
    // The small image decides: without it the large one is not even looked up.
    if (row.SmallIcon.empty()) return;
    row.LargeIcon = IconFileOf(entry, kIconLarge);
    if (!row.LargeIcon.empty()) return;
    row.LargeIcon = row.SmallIcon;
    row.PendingImageIndex = entry.ImageIndex[kIconSmall];
    row.PendingIconKey = KeyToStr(row.IconKey);
}

}  // namespace kx
