#include "manager/database_list_view.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QListView>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>
#include <numeric>

namespace kx::mngr {
namespace {

constexpr int kDbListLargeIcon = 32;
constexpr int kDbListSmallIcon = 16;
// Room for a large icon and two lines of its alias beneath it.
constexpr QSize kDbListLargeCell(104, 72);

}  // namespace

TDatabaseListView::TDatabaseListView(QTreeWidget* report, QWidget* parent)
    : QStackedWidget(parent), report_(report), icons_(new QListView) {
    setObjectName(report->objectName() + "Styles");
    icons_->setObjectName(report->objectName() + "Icons");
    icons_->setModel(report->model());
    QItemSelectionModel* own = icons_->selectionModel();
    icons_->setSelectionModel(report->selectionModel());
    delete own;
    icons_->setSelectionMode(report->selectionMode());
    icons_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    icons_->setUniformItemSizes(true);
    icons_->setContextMenuPolicy(report->contextMenuPolicy());
    icons_->addActions(report->actions());
    addWidget(icons_);
    addWidget(report_);
    SetViewStyle(lvsReport);
}

void TDatabaseListView::SetViewStyle(int style) {
    style_ = style >= lvsIcon && style <= lvsReport ? style : lvsIcon;
    const bool hadFocus = Shown()->hasFocus();
    if (style_ == lvsReport) {
        setCurrentWidget(report_);
    } else {
        // The view mode resets flow, wrapping and movement: it goes first.
        icons_->setViewMode(style_ == lvsIcon ? QListView::IconMode : QListView::ListMode);
        icons_->setFlow(style_ == lvsList ? QListView::TopToBottom : QListView::LeftToRight);
        icons_->setWrapping(true);
        icons_->setMovement(QListView::Static);
        icons_->setResizeMode(QListView::Adjust);
        icons_->setWordWrap(style_ == lvsIcon);
        icons_->setIconSize(style_ == lvsIcon ? QSize(kDbListLargeIcon, kDbListLargeIcon) : QSize(kDbListSmallIcon, kDbListSmallIcon));
        icons_->setGridSize(style_ == lvsIcon ? kDbListLargeCell : QSize());
        icons_->setSpacing(style_ == lvsIcon ? 0 : 2);
        setCurrentWidget(icons_);
        icons_->doItemsLayout();
    }
    if (hadFocus) Shown()->setFocus();
}

QAbstractItemView* TDatabaseListView::Shown() const {
    return style_ == lvsReport ? static_cast<QAbstractItemView*>(report_) : icons_;
}

std::vector<size_t> AliasOrder(const std::vector<QString>& aliases) {
    std::vector<size_t> order(aliases.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&aliases](size_t a, size_t b) {
        return QString::compare(aliases[a], aliases[b], Qt::CaseInsensitive) < 0;
    });
    return order;
}

QIcon DatabaseIcon(bool common) {
    if (!QApplication::style()) return {};
    return QApplication::style()->standardIcon(common ? QStyle::SP_DriveNetIcon : QStyle::SP_DriveHDIcon);
}

}  // namespace kx::mngr
