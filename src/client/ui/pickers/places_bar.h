#pragma once
// The places bar at the left of a picker: groups of items, each with a
// caption, a picture and the place kind it shows (the item's tag). The main
// window's places provider fills it; the picker selects, shows and keeps
// its size and icon layout.
#include <QIcon>
#include <QListWidget>
#include <functional>
#include <string>
#include <vector>

namespace kx {

class TOutlookBar : public QListWidget {
    Q_OBJECT
public:
    explicit TOutlookBar(QWidget* parent = nullptr);

    // A new group (its caption is a header row); its index.
    int AddGroup(const std::string& caption);
    // tag: the 1-based number of a universal view (0 for other places);
    // secondKind: a further row kind of the second list the place shows (0: none).
    QListWidgetItem* AddItem(int group, const std::string& caption, const QIcon& image, int placeKind, int tag = 0,
                             const std::string& hint = {}, int secondKind = 0);
    // The place rows (group headers left out), in bar order.
    std::vector<QListWidgetItem*> Items() const;
    static int ItemKind(const QListWidgetItem* item);
    static int ItemGroup(const QListWidgetItem* item);
    static int ItemTag(const QListWidgetItem* item);
    static int ItemSecondKind(const QListWidgetItem* item);
    // Hides or shows a place; a group whose places are all hidden hides its header.
    void SetItemVisible(QListWidgetItem* item, bool visible);
    std::string GroupCaption(int group) const;
    int GroupCount() const { return groups_; }
    // Removes every group and place.
    void Clear();
    int ItemCount() const;
    // Selects the item of that kind: in the last group holding it, that
    // group's first such item. False when no item has it.
    bool SelectKind(int placeKind);
    // The kind of the selected item; -1 when none is selected.
    int SelectedKind() const;
    // Icons at the left of the captions (small, 16 px) or above them (large, 32 px).
    void SetSmallIcons(bool small);
    bool SmallIcons() const { return small_; }

    // An item was clicked: its place kind.
    std::function<void(int placeKind)> OnItemClick;

private:
    int groups_ = 0;
    bool small_ = false;
};

}  // namespace kx
