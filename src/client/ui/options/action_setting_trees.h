#pragma once
// The two trees of the action settings: the available items of a database's
// extended information grouped by kind (and by category, shortcut group or
// plug-in), and the chosen ones as a flat list in panel order. A node of
// either tree carries the same record, so a node copies across with it.
#include <QIcon>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/ui/connections/image_list.h"
#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {

class TKX_ExInfoList;
struct TKX_ExInfo;

struct TActionNode {
    bool Folder = false;
    std::string Caption;  // a category folder's name
    int ImageIndex = -1;  // into the window's images; 0 the folder
    int Kind = 0;
    // A leaf's item; a shortcut group's or plug-in's folder: what it groups.
    const void* Item = nullptr;
    TKX_ExInfo* Entry() const { return Folder ? nullptr : static_cast<TKX_ExInfo*>(const_cast<void*>(Item)); }
};

// Bits of the kinds a navigation page offers.
inline constexpr uint16_t kReportsMask = 1, kFiltersMask = 2, kNewMask = 4, kActionsMask = 112;
// The navigation's entry page holds the panels of all four.
inline constexpr uint16_t kNaviEntriesMask = kReportsMask | kFiltersMask | kNewMask | kActionsMask;

class TActionSettingTrees {
public:
    TActionSettingTrees(TVirtualStringTree& input, TVirtualStringTree& output);

    // Both trees and the images emptied; image 0 the folder.
    void Clear(const QIcon& folderIcon);
    // The kind's root folder refilled from the items of that kind; visible
    // items join the chosen list. imageOf gives an item's picture.
    void FillKind(int kind, TKX_ExInfoList& items, const std::function<QIcon(const TKX_ExInfo&)>& imageOf);
    // The kind filled again after its items changed: items chosen before stay
    // chosen at their places, new visible ones join at the end.
    void RefillKind(int kind, TKX_ExInfoList& items, const std::function<QIcon(const TKX_ExInfo&)>& imageOf);
    // The kind's root, then a folder per name of the "\"-separated path.
    PVirtualNode FolderOf(int kind, const std::string& path);
    // The folder standing for that group or plug-in below the kind's root.
    PVirtualNode GroupFolder(int kind, const void* group);

    // The chosen list in panel order (orders ascending, unplaced after, ties by name).
    void SortChosen();
    static bool ChosenBefore(const TKX_ExInfo& a, const TKX_ExInfo& b);
    void Add(PVirtualNode input);
    void Remove(PVirtualNode chosen);
    void RemoveAll();
    // Moves the chosen node one place up (-1) or down (+1).
    void Move(PVirtualNode chosen, int step);
    // Every item of the left tree visible exactly when chosen, at its place.
    void Post();

    TActionNode* Data(PVirtualNode node);
    const TImageList& Images() const { return images_; }
    std::string DisplayText(PVirtualNode node) const;
    bool Modified = false;

private:
    PVirtualNode AddNode(TVirtualStringTree& tree, PVirtualNode parent, TActionNode data);
    void DeleteNode(TVirtualStringTree& tree, PVirtualNode node);
    int ImageOf(const TKX_ExInfo& item, const std::function<QIcon(const TKX_ExInfo&)>& imageOf);
    PVirtualNode ChildFolder(PVirtualNode parent, int kind, const std::function<bool(const TActionNode&)>& match,
                             TActionNode made);
    std::vector<PVirtualNode> Chosen() const;
    void Forget(PVirtualNode node);

    TVirtualStringTree& input_;
    TVirtualStringTree& output_;
    TImageList images_{16};
    std::unordered_map<PVirtualNode, TActionNode> data_;
};

}  // namespace kx
