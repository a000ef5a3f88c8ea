// The extended information's items that mirror the client's own shortcuts:
// one per shortcut of the shared shortcut list.
#include <algorithm>

#include "client/core/session/ex_info_list.h"
#include "client/core/caches/shortcut_list.h"
#include "common/language/language_manager.h"

namespace kx {

namespace {

// Needs ShortCut and Group to be set. It writes the name, description and picture afresh, so it
// serves a new item and a changed shortcut alike.
void DescribeShortCut(TKX_ExInfo& item) {
    const TKX_ShortCut& s = *item.ShortCut;
    item.Location = item.Name = s.Caption;
    item.Description = s.Hint.empty() ? LangFormat("ExInfo_SML_nodsc", {FormatArg(item.Group->Caption), FormatArg(s.Caption)},
                                                   "Zástupce %s\\%s nemá nastaven popis.")
                                      : s.Caption + "\r\n" + s.Hint;
    item.ImageIndex = item.ShortCut->GetImageIndex();
}

}  // namespace

// Matches by address and destroys the item, which the list owns, so pointers to it end here.
void TKX_ExInfoList::RemoveItem(const TKX_ExInfo* item) {
    std::erase_if(items_, [&](const auto& kept) { return kept.get() == item; });
}

TKX_ExInfo* TKX_ExInfoList::FindByShortCut(const TKX_ShortCut* shortCut) const {
    for (const auto& item : items_)
        if (item->Kind == eikSML && item->ShortCut == shortCut) return item.get();
    return nullptr;
}

void TKX_ExInfoList::AddShortCutItem(TKX_ShortCutGroup* group, TKX_ShortCut* shortCut) {
    auto item = std::make_unique<TKX_ExInfo>();
    item->Kind = eikSML;
    // Starts hidden with Order 0; during a load ApplyButtonOrder may show it later, while an item
    // added by SyncGroup stays hidden.
    item->Visible = false;
    item->Group = group;
    item->ShortCut = shortCut;
    TKX_ExInfo& added = AddItem(std::move(item));
    DescribeShortCut(added);
}

void TKX_ExInfoList::AddShortCutItems() {
    if (!ShortCuts) return;
    for (const auto& group : ShortCuts->Groups)
        for (const auto& shortCut : group->ShortCuts) AddShortCutItem(group.get(), shortCut.get());
}

// A single shortcut announces a change even when it has no item. Groups and the whole list work
// inside an update bracket, so a group with two known shortcuts and one new one counts three
// changes but announces one.
void TKX_ExInfoList::SyncShortcuts(TKX_ShortCutBase* node) {
    if (!Loaded || !node) return;
    if (auto* shortCut = dynamic_cast<TKX_ShortCut*>(node)) {
        if (TKX_ExInfo* item = FindByShortCut(shortCut)) DescribeShortCut(*item);
        Changed();
    } else if (auto* group = dynamic_cast<TKX_ShortCutGroup*>(node)) {
        BeginUpdate();
        SyncGroup(group);
        EndUpdate();
    } else if (auto* list = dynamic_cast<TKX_ShortCutList*>(node)) {
        BeginUpdate();
        const auto gone = [&](const TKX_ExInfo& i) {
            // The group is asked for its shortcut only once the list is known to still hold that
            // group, because a removed one may no longer exist.
            return list->IndexOf(i.Group) < 0 || i.Group->IndexOf(i.ShortCut) < 0;
        };
        // Collected first, since RemoveItem erases from the vector being walked.
        std::vector<const TKX_ExInfo*> stale;
        for (const auto& item : items_)
            if (item->Kind == eikSML && gone(*item)) stale.push_back(item.get());
        for (const TKX_ExInfo* item : stale) {
            RemoveItem(item);
            Changed();
        }
        // Groups go last to first, so new items of later groups are appended ahead of those of
        // earlier ones.
        for (int g = list->GetGroupCount() - 1; g >= 0; --g) SyncGroup(list->GetGroup(g));
        EndUpdate();
    } else {
        throw EKxError("SyncShortcuts: a node that is no shortcut, group or shortcut list");
    }
}

void TKX_ExInfoList::SyncGroup(TKX_ShortCutGroup* group) {
    std::vector<const TKX_ExInfo*> stale;
    for (const auto& item : items_)
        if (item->Kind == eikSML && item->Group == group && group->IndexOf(item->ShortCut) < 0) stale.push_back(item.get());
    for (const TKX_ExInfo* item : stale) {
        RemoveItem(item);
        Changed();
    }
    for (const auto& shortCut : group->ShortCuts) {
        if (FindByShortCut(shortCut.get())) {
            SyncShortcuts(shortCut.get());
        } else {
            AddShortCutItem(group, shortCut.get());
            Changed();
        }
    }
}

}  // namespace kx
