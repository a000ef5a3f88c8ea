#include "client/ui/pickers/places_bar.h"

namespace kx {
namespace {

constexpr int kKindRole = Qt::UserRole;
constexpr int kGroupRole = Qt::UserRole + 1;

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
    header->setFlags(Qt::ItemIsEnabled);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    header->setData(kGroupRole, groups_);
    return groups_++;
}

void TOutlookBar::AddItem(int group, const std::string& caption, const QIcon& image, int placeKind) {
    if (groups_ == 0) AddGroup({});
    if (group < 0 || group >= groups_) group = groups_ - 1;
    // After the last row of its group.
    int at = count();
    for (int i = 0; i < count(); ++i)
        if (item(i)->data(kGroupRole).toInt() > group) {
            at = i;
            break;
        }
    auto* row = new QListWidgetItem(image, QString::fromStdString(caption));
    row->setData(kKindRole, placeKind);
    row->setData(kGroupRole, group);
    insertItem(at, row);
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
    setViewMode(small ? QListView::ListMode : QListView::IconMode);
    setFlow(QListView::TopToBottom);
    setWrapping(false);
    setMovement(QListView::Static);
    setIconSize(small ? QSize(16, 16) : QSize(32, 32));
    setSpacing(small ? 5 : 8);
}

}  // namespace kx
