/*
 * Keeps groups and places as rows of one flat list and tells them apart by item data: a row with a
 * kind value is a place, a row without one is a group header. Headers and places both carry their
 * group number. Numbers count up from 0 and rows stand in group order, which AddItem keeps up and
 * uses to find where a new place goes. The other methods scan the rows, so nothing beside them has
 * to be kept in step except the group counter.
 */
#include "client/ui/pickers/places_bar.h"

namespace kx {
namespace {

constexpr int kKindRole = Qt::UserRole;
constexpr int kGroupRole = Qt::UserRole + 1;
constexpr int kTagRole = Qt::UserRole + 2;
constexpr int kSecondKindRole = Qt::UserRole + 3;

}  // namespace

TOutlookBar::TOutlookBar(QWidget* parent) : QListWidget(parent) {
    setObjectName("obPlaces");
    setSelectionMode(QAbstractItemView::SingleSelection);
    SetSmallIcons(false);
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (OnItemClick && item->data(kKindRole).isValid()) OnItemClick(item->data(kKindRole).toInt());
    });
}

int TOutlookBar::AddGroup(const std::string& caption) {
    auto* header = new QListWidgetItem(QString::fromStdString(caption), this);
    // Enabled but not selectable, so a click on a caption does not select it.
    header->setFlags(Qt::ItemIsEnabled);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    header->setData(kGroupRole, groups_);
    return groups_++;
}

QListWidgetItem* TOutlookBar::AddItem(int group, const std::string& caption, const QIcon& image, int placeKind,
                                      int tag, const std::string& hint, int secondKind) {
    // A place added before any group gets a group with an empty caption; an unknown group number
    // falls to the last group.
    if (groups_ == 0) AddGroup({});
    if (group < 0 || group >= groups_) group = groups_ - 1;
    // After the last row of its group.
    int at = count();
    // With the rows header 0, place, header 1, place, a new place of group 0 stops at index 2,
    // before header 1; one of group 1 finds no later group and goes to the end.
    for (int i = 0; i < count(); ++i)
        if (item(i)->data(kGroupRole).toInt() > group) {
            at = i;
            break;
        }
    // Made without a parent list, which would append it at once; insertItem sets its position.
    auto* row = new QListWidgetItem(image, QString::fromStdString(caption));
    row->setData(kKindRole, placeKind);
    row->setData(kGroupRole, group);
    row->setData(kTagRole, tag);
    row->setData(kSecondKindRole, secondKind);
    if (!hint.empty()) row->setToolTip(QString::fromStdString(hint));
    insertItem(at, row);
    return row;
}

std::vector<QListWidgetItem*> TOutlookBar::Items() const {
    std::vector<QListWidgetItem*> rows;
    for (int i = 0; i < count(); ++i)
        if (item(i)->data(kKindRole).isValid()) rows.push_back(item(i));
    return rows;
}

// Null gives -1, but a header gives 0, since it has no kind value; test the role's validity to
// tell a header from a place.
int TOutlookBar::ItemKind(const QListWidgetItem* item) { return item ? item->data(kKindRole).toInt() : -1; }
int TOutlookBar::ItemGroup(const QListWidgetItem* item) { return item ? item->data(kGroupRole).toInt() : -1; }
int TOutlookBar::ItemTag(const QListWidgetItem* item) { return item ? item->data(kTagRole).toInt() : 0; }
int TOutlookBar::ItemSecondKind(const QListWidgetItem* item) {
    return item ? item->data(kSecondKindRole).toInt() : 0;
}

std::string TOutlookBar::GroupCaption(int group) const {
    for (int i = 0; i < count(); ++i)
        if (!item(i)->data(kKindRole).isValid() && item(i)->data(kGroupRole).toInt() == group)
            return item(i)->text().toStdString();
    return {};
}

void TOutlookBar::SetItemVisible(QListWidgetItem* row, bool visible) {
    row->setHidden(!visible);
    const int group = ItemGroup(row);
    bool any = false;
    QListWidgetItem* header = nullptr;
    for (int i = 0; i < count(); ++i) {
        QListWidgetItem* r = item(i);
        if (r->data(kGroupRole).toInt() != group) continue;
        if (!r->data(kKindRole).isValid())
            header = r;
        else
            any = any || !r->isHidden();
    }
    if (header) header->setHidden(!any);
}

// Deletes the rows, so item pointers handed out before are dead afterwards, and group numbers
// start from 0 again.
void TOutlookBar::Clear() {
    clear();
    groups_ = 0;
}

int TOutlookBar::ItemCount() const {
    int items = 0;
    for (int i = 0; i < count(); ++i) items += item(i)->data(kKindRole).isValid();
    return items;
}

bool TOutlookBar::SelectKind(int placeKind) {
    QListWidgetItem* found = nullptr;
    int foundGroup = -1;
    for (int i = 0; i < count(); ++i) {
        QListWidgetItem* row = item(i);
        const int group = row->data(kGroupRole).toInt();
        // The strict comparison keeps the first match within a group while a later group still
        // wins: matches in groups 0, 2 and 2 give the first one of group 2.
        if (row->data(kKindRole).isValid() && row->data(kKindRole).toInt() == placeKind && group > foundGroup) {
            found = row;
            foundGroup = group;
        }
    }
    if (!found) return false;
    setCurrentItem(found);
    return true;
}

int TOutlookBar::SelectedKind() const {
    const QListWidgetItem* row = currentItem();
    return row && row->data(kKindRole).isValid() ? row->data(kKindRole).toInt() : -1;
}

void TOutlookBar::SetSmallIcons(bool small) {
    small_ = small;
    // Icon mode by default flows left to right, wraps and lets items be moved; the calls below
    // hold both modes to one fixed column.
    setViewMode(small ? QListView::ListMode : QListView::IconMode);
    setFlow(QListView::TopToBottom);
    setWrapping(false);
    setMovement(QListView::Static);
    setIconSize(small ? QSize(16, 16) : QSize(32, 32));
    setSpacing(small ? 5 : 8);
}

}  // namespace kx
