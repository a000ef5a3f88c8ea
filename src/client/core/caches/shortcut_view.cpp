// How shortcuts are shown: their pictures in the list's two image lists and
// the visibility texts the main window keeps in the desktop file.
#include <algorithm>

#include "client/core/caches/shortcut_list.h"
#include "common/logging/kx_assert.h"
#include "common/text/base64.h"
#include "common/text/param_list.h"
#include "common/text/str_utils.h"

namespace kx {

namespace {

// Turns stored picture text into the bytes of an icon file. It raises instead of returning
// something empty, so callers must decode before they touch an image list.
std::string IconFile(const std::string& text) {
    std::string ico;
    if (!DecodeIcoPicture(text, ico)) throw EKxError("The shortcut icon is not an icon file");
    return ico;
}

// The comma goes in front of an entry once the text holds one already, so the result has no
// leading or trailing comma. Quoting matches the comma-and-quote splitting that SortedItems does
// on the way back.
void AddEntry(std::string& text, std::string_view entry) {
    if (!text.empty()) text += ",";
    text += QuoteStr(entry);
}

// The binary search needs items in ascending order, which SortedItems provides; an unsorted list
// would give wrong misses.
bool Contains(const StringList& sorted, const std::string& item) {
    return std::binary_search(sorted.begin(), sorted.end(), item);
}

StringList SortedItems(const std::string& text) {
    StringList items = SplitCommaQuoted(text);
    std::sort(items.begin(), items.end());
    return items;
}

}  // namespace

// Takes the raw bytes of an icon file and keeps them as Base64 text, whereas SetIcons takes text
// that is already encoded.
void TKX_ShortCut::SetIcon(std::string_view iconFile, bool small) {
    const std::string text = EncodeBase64Lines(iconFile);
    (small ? SmallIcon : LargeIcon) = text;
    // With no index yet there is no picture to replace; GetImageIndex adds both later from the
    // stored texts. An index from there implies that Group and its List were set at that time.
    if (ImageIndex >= 0) (small ? Group->List->SmallImages : Group->List->LargeImages).Replace(ImageIndex, std::string(iconFile));
    Changed();
}

void TKX_ShortCut::SetIcons(const std::string& smallText, const std::string& largeText) {
    // Equal texts end here, so Changed is not called for a setting that alters nothing.
    if (smallText == SmallIcon && largeText == LargeIcon) return;
    if (ImageIndex >= 0) {
        // Both decode before anything changes: a bad icon leaves the lists as they were.
        const std::string small = IconFile(smallText), large = IconFile(largeText);
        Group->List->SmallImages.Replace(ImageIndex, small);
        Group->List->LargeImages.Replace(ImageIndex, large);
    }
    SmallIcon = smallText;
    LargeIcon = largeText;
    Changed();
}

// The pictures enter the image lists at the first request, and the index is kept from then on.
// While a picture or the group's list is missing the answer is -1 and nothing is stored, so a
// later call tries again.
int TKX_ShortCut::GetImageIndex() {
    if (ImageIndex >= 0) return ImageIndex;
    if (SmallIcon.empty() || LargeIcon.empty() || !Group || !Group->List) return -1;
    // Both texts decode before the first Add. If the large one failed after the small one was
    // added, the two lists would differ in length from then on.
    const std::string small = IconFile(SmallIcon), large = IconFile(LargeIcon);
    TKX_ShortCutList& list = *Group->List;
    const int smallIndex = list.SmallImages.Add(small);
    const int largeIndex = list.LargeImages.Add(large);
    // A single ImageIndex addresses both lists, so the two additions must land at the same
    // position.
    KxAssert(smallIndex == largeIndex, "Assertion failed: the shortcut image lists differ in length");
    return ImageIndex = smallIndex;
}

// Builds the two texts that SetVisibility takes. With A shown and all its shortcuts visible, and B
// hidden with z visible and w not, the groups text names A and the items text names A\* and B\z.
// With no groups at all, both texts are "*".
void TKX_ShortCutList::GetVisibility(std::string& groupsText, std::string& itemsText) const {
    groupsText.clear();
    itemsText.clear();
    bool allGroups = true, allItems = true;
    for (const auto& g : Groups) {
        allGroups = allGroups && g->GetVisible();
        for (const auto& s : g->ShortCuts) allItems = allItems && s->GetVisible();
    }
    if (allGroups) groupsText = "*";
    else
        for (const auto& g : Groups)
            if (g->GetVisible()) AddEntry(groupsText, g->Caption);
    if (allItems) {
        itemsText = "*";
        return;
    }
    for (const auto& g : Groups) {
        // A group without shortcuts also counts as whole, since all_of is true for an empty range,
        // and is written with the \* form.
        const bool whole = std::all_of(g->ShortCuts.begin(), g->ShortCuts.end(), [](const auto& s) { return s->GetVisible(); });
        if (whole) {
            AddEntry(itemsText, g->Caption + "\\*");
            continue;
        }
        for (const auto& s : g->ShortCuts)
            if (s->GetVisible()) AddEntry(itemsText, g->Caption + "\\" + s->Caption);
    }
}

void TKX_ShortCutList::SetVisibility(const std::string& groupsText, const std::string& itemsText) {
    // The comparison is with the texts applied last, not with the current flags, so repeating a
    // call does no work.
    if (groupsText == LastGroupsShow && itemsText == LastItemsShow) return;
    LastGroupsShow = groupsText;
    LastItemsShow = itemsText;
    const StringList groups = SortedItems(groupsText), items = SortedItems(itemsText);
    for (const auto& g : Groups) {
        g->SetVisible(groupsText == "*" || Contains(groups, g->Caption));
        if (!g->GetVisible()) continue;  // shortcuts of hidden groups keep their flags
        for (const auto& s : g->ShortCuts)
            s->SetVisible(itemsText == "*" || Contains(items, g->Caption + "\\*") ||
                          Contains(items, g->Caption + "\\" + s->Caption));
    }
}

}  // namespace kx
