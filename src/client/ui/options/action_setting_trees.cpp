/*
 * Items of the extended information become leaves under kind folders in the input tree, and the
 * visible ones are copied as a flat list into the output tree. Both trees share one map from node
 * to record, so each node made or deleted here has to pass through AddNode or DeleteNode to keep
 * the map in step. A chosen item stays in the input tree as a disabled leaf, which is how a second
 * Add is refused. Edits touch only the trees until Post writes visibility and order back to the
 * items.
 */
#include "client/ui/options/action_setting_trees.h"

#include <QString>

#include <algorithm>

#include "client/core/caches/shortcut_list.h"
#include "client/core/plugins/plugin_cache.h"
#include "client/core/session/ex_info_list.h"
#include "common/language/language_manager.h"

namespace kx {
namespace {

// Comparing as QString ignores case for accented letters too, which a bytewise comparison of the
// UTF-8 text would not.
int ActionNameOrder(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive);
}

// The folder a leaf of that item goes into: its group's, its plug-in's or
// its category's.
const void* ActionItemGroup(const TKX_ExInfo& item) {
    if (item.Kind == eikSML) return item.Group;
    if (item.Kind == eikPLG) return item.Event ? item.Event->Owner : nullptr;
    return nullptr;
}

std::string KindRootCaption(int kind) {
    switch (kind) {
        case eikRPT: return LangConst("STR_EXINFO_RPT", "Sestavy");
        case eikFLT: return LangConst("STR_EXINFO_FLT", "Filtry");
        case eikIFM: return LangConst("STR_EXINFO_IFM", "Formuláře");
        case eikVTQ: return LangConst("STR_EXINFO_VTQ", "Pohledy");
        case eikACT: return LangConst("STR_EXINFO_ACT", "Akce");
        case eikSML: return LangConst("STR_EXINFO_SML", "Zástupci");
        case eikPLG: return LangConst("STR_EXINFO_PLG", "Doplňky");
        case eikQRY: return LangConst("STR_EXINFO_QRY", "Dotazy");
        case eikMZP: return LangConst("STR_EXINFO_MZP", "Moduly");
        case eikUPD: return LangConst("STR_EXINFO_UPD", "Aktualizace");
        default: return {};
    }
}

}  // namespace

TActionSettingTrees::TActionSettingTrees(TVirtualStringTree& input, TVirtualStringTree& output)
    : input_(input), output_(output) {}

// The pointer leads into the map: it survives the adding of other nodes, but not the deletion of
// its own.
TActionNode* TActionSettingTrees::Data(PVirtualNode node) {
    const auto it = data_.find(node);
    return it == data_.end() ? nullptr : &it->second;
}

PVirtualNode TActionSettingTrees::AddNode(TVirtualStringTree& tree, PVirtualNode parent, TActionNode data) {
    PVirtualNode node = tree.AddChild(parent);
    data_[node] = std::move(data);
    return node;
}

// Children are forgotten first, since deleting a node takes its subtree along and their records
// would otherwise stay under dead keys.
void TActionSettingTrees::Forget(PVirtualNode node) {
    for (auto& child : node->Children) Forget(child.get());
    data_.erase(node);
}

void TActionSettingTrees::DeleteNode(TVirtualStringTree& tree, PVirtualNode node) {
    Forget(node);
    tree.DeleteNode(node);
}

void TActionSettingTrees::Clear(const QIcon& folderIcon) {
    input_.Clear();
    output_.Clear();
    data_.clear();
    // The folder picture has to be the first one added, because ChildFolder gives its folders
    // index 0.
    images_ = TImageList(16);
    images_.Add(folderIcon);
    Modified = false;
}

// The result is an index into images_, not the item's own ImageIndex; -1 means no picture.
int TActionSettingTrees::ImageOf(const TKX_ExInfo& item, const std::function<QIcon(const TKX_ExInfo&)>& imageOf) {
    if (item.ImageIndex < 0 || !imageOf) return -1;
    const QIcon icon = imageOf(item);
    return icon.isNull() ? -1 : images_.Add(icon);
}

// Only direct children of the parent are searched, and `made` is used only when none of them
// matches. Repeated calls with the same key thus return the same folder.
PVirtualNode TActionSettingTrees::ChildFolder(PVirtualNode parent, int kind,
                                              const std::function<bool(const TActionNode&)>& match, TActionNode made) {
    for (PVirtualNode child = input_.GetFirstChild(parent); child; child = input_.GetNextSibling(child))
        if (const TActionNode* d = Data(child); d && d->Folder && d->Kind == kind && match(*d)) return child;
    made.Folder = true;
    made.Kind = kind;
    made.ImageIndex = 0;
    return AddNode(input_, parent, std::move(made));
}

// For "A\B" the loop goes from the kind's root to folder A and then to B inside it, creating what
// is not there yet. An empty path returns the root, and a trailing "\" adds no folder.
PVirtualNode TActionSettingTrees::FolderOf(int kind, const std::string& path) {
    PVirtualNode folder = ChildFolder(nullptr, kind, [](const TActionNode& d) { return d.Item == nullptr; }, {});
    size_t start = 0;
    while (start < path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos) end = path.size();
        const std::string name = path.substr(start, end - start);
        TActionNode made;
        made.Caption = name;
        folder = ChildFolder(folder, kind, [&name](const TActionNode& d) { return d.Caption == name; }, made);
        start = end + 1;
    }
    return folder;
}

PVirtualNode TActionSettingTrees::GroupFolder(int kind, const void* group) {
    TActionNode made;
    // The group's address serves as the folder's identity, so two groups with equal captions still
    // get separate folders.
    made.Item = group;
    return ChildFolder(FolderOf(kind, {}), kind, [group](const TActionNode& d) { return d.Item == group; }, made);
}

void TActionSettingTrees::FillKind(int kind, TKX_ExInfoList& items,
                                   const std::function<QIcon(const TKX_ExInfo&)>& imageOf) {
    // Only the input side is emptied here. Chosen nodes of the kind have to be gone from the
    // output tree beforehand, as after Clear or in RefillKind, or they would appear twice.
    PVirtualNode root = FolderOf(kind, {});
    while (PVirtualNode child = input_.GetFirstChild(root)) DeleteNode(input_, child);
    for (int i = 0; i < items.GetCount(); ++i) {
        TKX_ExInfo& item = items.GetItem(i);
        if (item.Kind != kind) continue;
        // Shortcuts and plug-in items go below their group's folder, templates below their
        // category path, and the others directly below the root.
        const bool grouped = kind == eikSML || kind == eikPLG;
        PVirtualNode parent = grouped ? GroupFolder(kind, ActionItemGroup(item))
                                      : FolderOf(kind, item.IsTemplate() ? item.Cathegory : std::string());
        TActionNode leaf;
        leaf.Kind = kind;
        // The node borrows the item's address and does not keep the item alive, so the kind has to
        // be filled again when its items are replaced.
        leaf.Item = &item;
        leaf.ImageIndex = ImageOf(item, imageOf);
        PVirtualNode node = AddNode(input_, parent, leaf);
        // Add sets Modified even during a fill, so the caller has to set the flag back afterwards.
        if (item.Visible) Add(node);
    }
    input_.SetExpanded(root, true);
}

void TActionSettingTrees::RefillKind(int kind, TKX_ExInfoList& items,
                                     const std::function<QIcon(const TKX_ExInfo&)>& imageOf) {
    // Addresses of the chosen items of all kinds are noted in list order, and the nodes of this
    // kind are then removed. The old addresses are only compared from here on, never followed,
    // because an item may have left the list.
    std::vector<const void*> before;
    for (PVirtualNode n : Chosen()) {
        before.push_back(Data(n)->Item);
        if (Data(n)->Kind == kind) DeleteNode(output_, n);
    }
    std::vector<bool> wasVisible;
    for (int i = 0; i < items.GetCount(); ++i) {
        TKX_ExInfo& item = items.GetItem(i);
        wasVisible.push_back(item.Visible);
        // Visible is raised for a while, so that FillKind puts the earlier chosen items back into
        // the output tree, including those not yet posted.
        if (item.Kind == kind && std::find(before.begin(), before.end(), &item) != before.end()) item.Visible = true;
    }
    FillKind(kind, items, imageOf);
    // The flags are restored by position, which needs the list to stay unchanged since they were
    // noted. Until Post, the choice lives in the output tree alone.
    for (int i = 0; i < items.GetCount(); ++i) items.GetItem(i).Visible = wasVisible[i];
    std::unordered_map<PVirtualNode, size_t> place;
    for (PVirtualNode n : Chosen()) {
        const auto at = std::find(before.begin(), before.end(), Data(n)->Item);
        // With three items noted before, the old ones keep places 0 to 2 and a newcomer gets 3,
        // behind them all.
        place[n] = at == before.end() ? before.size() : static_cast<size_t>(at - before.begin());
    }
    output_.SortChildren(nullptr, [&place](PVirtualNode a, PVirtualNode b) { return place[a] < place[b]; });
}

// The nodes are gathered into a list first, so that callers can delete them while looping.
std::vector<PVirtualNode> TActionSettingTrees::Chosen() const {
    std::vector<PVirtualNode> nodes;
    for (PVirtualNode n = output_.GetFirstChild(nullptr); n; n = output_.GetNextSibling(n)) nodes.push_back(n);
    return nodes;
}

// Order 0 means unplaced: orders 2, 0 and 1 sort as 1, 2, 0. Equal orders, and two unplaced items,
// are decided by display name.
bool TActionSettingTrees::ChosenBefore(const TKX_ExInfo& a, const TKX_ExInfo& b) {
    if (a.Order > 0 || b.Order > 0) {
        if (a.Order == 0) return false;
        if (b.Order != 0 && a.Order != b.Order) return a.Order < b.Order;
        if (b.Order != 0) return ActionNameOrder(a.GetDisplayName(), b.GetDisplayName()) < 0;
        return true;
    }
    return ActionNameOrder(a.GetDisplayName(), b.GetDisplayName()) < 0;
}

void TActionSettingTrees::SortChosen() {
    output_.SortChildren(nullptr, [this](PVirtualNode a, PVirtualNode b) {
        const TKX_ExInfo* ia = Data(a) ? Data(a)->Entry() : nullptr;
        const TKX_ExInfo* ib = Data(b) ? Data(b)->Entry() : nullptr;
        return ia && ib && ChosenBefore(*ia, *ib);
    });
}

void TActionSettingTrees::Add(PVirtualNode input) {
    const TActionNode* source = Data(input);
    if (!source || source->Folder || input_.IsDisabled(input)) return;
    AddNode(output_, nullptr, *source);
    // A chosen leaf is deselected and disabled; Remove and RemoveAll enable it again.
    input_.SetSelected(input, false);
    input_.SetDisabled(input, true);
    Modified = true;
}

void TActionSettingTrees::Remove(PVirtualNode chosen) {
    const TActionNode* d = Data(chosen);
    if (!d) return;
    // The matching leaf has to be found before DeleteNode, which erases the record d points to.
    for (PVirtualNode n = input_.GetFirst(); n; n = input_.GetNext(n))
        if (const TActionNode* in = Data(n); in && !in->Folder && in->Kind == d->Kind && in->Item == d->Item) {
            input_.SetDisabled(n, false);
            break;
        }
    DeleteNode(output_, chosen);
    Modified = true;
}

void TActionSettingTrees::RemoveAll() {
    for (PVirtualNode n : Chosen()) DeleteNode(output_, n);
    for (PVirtualNode n = input_.GetFirst(); n; n = input_.GetNext(n)) input_.SetDisabled(n, false);
    Modified = true;
}

void TActionSettingTrees::Move(PVirtualNode chosen, int step) {
    std::vector<PVirtualNode> nodes = Chosen();
    const auto at = std::find(nodes.begin(), nodes.end(), chosen);
    if (at == nodes.end()) return;
    const auto to = at + step;
    if (to < nodes.begin() || to >= nodes.end()) return;
    std::iter_swap(at, to);
    // The tree is reordered only through a comparison, so the swapped sequence becomes a rank per
    // node. Moving the last of a, b, c by -1 gives a, c, b with the ranks 0, 1, 2.
    std::unordered_map<PVirtualNode, size_t> place;
    for (size_t i = 0; i < nodes.size(); ++i) place[nodes[i]] = i;
    output_.SortChildren(nullptr, [&place](PVirtualNode a, PVirtualNode b) { return place[a] < place[b]; });
    output_.SetFocusedNode(chosen);
    Modified = true;
}

// Only items present in the input tree are written, so kinds not filled keep their settings.
void TActionSettingTrees::Post() {
    const std::vector<PVirtualNode> chosen = Chosen();
    for (PVirtualNode n = input_.GetFirst(); n; n = input_.GetNext(n)) {
        const TActionNode* d = Data(n);
        TKX_ExInfo* item = d ? d->Entry() : nullptr;
        if (!item) continue;
        const auto at = std::find_if(chosen.begin(), chosen.end(), [&](PVirtualNode c) { return Data(c)->Item == item; });
        item->SetVisible(at != chosen.end());
        // Places count from 1, because ChosenBefore takes 0 as unplaced: the first chosen node
        // gets order 1. An item not chosen keeps its old order and is merely hidden.
        if (at != chosen.end()) item->SetOrder(static_cast<int>(at - chosen.begin()) + 1);
    }
}

std::string TActionSettingTrees::DisplayText(PVirtualNode node) const {
    const auto it = data_.find(node);
    if (it == data_.end()) return {};
    const TActionNode& d = it->second;
    if (!d.Folder) return d.Entry() ? d.Entry()->GetDisplayName() : std::string();
    if (d.Item && d.Kind == eikSML) return static_cast<const TKX_ShortCutGroup*>(d.Item)->Caption;
    if (d.Item && d.Kind == eikPLG) return static_cast<const TPlugInItem*>(d.Item)->Name;
    // A folder without caption right below the tree's root is a kind's root and shows the kind's
    // name; deeper folders show their caption even when it is empty.
    if (!d.Caption.empty() || node->Parent != input_.RootNode()) return d.Caption;
    return KindRootCaption(d.Kind);
}

}  // namespace kx
