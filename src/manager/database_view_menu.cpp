// The view submenu of the database list's pop-up menu: large icons, small
// icons, list and the hidden report item. The chosen style is kept for
// ProductSrv.ini, which the manager writes when it closes.
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QTreeWidget>

#include "common/language/language_manager.h"
#include "manager/database_list_view.h"
#include "manager/manager_window.h"

namespace kx::mngr {
namespace {

constexpr const char* kDbListStyleItems[] = {"miLargeIcons", "miSmallIcons", "miList", "miReport"};

}  // namespace

void TfrmManager::AddViewMenu() {
    miView_ = new QMenu(this);
    miView_->setObjectName("miView");
    miView_->menuAction()->setObjectName("miView");
    viewStyles_ = new QActionGroup(this);
    for (int style = lvsIcon; style <= lvsReport; ++style) {
        QAction* item = miView_->addAction(QString());
        item->setObjectName(kDbListStyleItems[style]);
        item->setCheckable(true);
        item->setData(style);
        item->setVisible(style != lvsReport);
        viewStyles_->addAction(item);
    }
    connect(viewStyles_, &QActionGroup::triggered, this,
            [this](QAction* item) { SetDatabaseListStyle(item->data().toInt()); });
    auto* line = new QAction(this);
    line->setSeparator(true);
    lvDatabases_->addAction(line);
    lvDatabases_->addAction(miView_->menuAction());
}

void TfrmManager::TranslateViewMenu() {
    const std::string captions[] = {LangConst("MNGR_VIEW_LARGEICONS", "Velké ikony"),
                                    LangConst("MNGR_VIEW_SMALLICONS", "Malé ikony"),
                                    LangConst("MNGR_VIEW_LIST", "Seznam"),
                                    LangConst("MNGR_VIEW_REPORT", "Podrobnosti")};
    miView_->setTitle(QString::fromStdString(LangConst("MNGR_VIEW", "Zobrazit")));
    const QList<QAction*> items = viewStyles_->actions();
    for (int style = lvsIcon; style <= lvsReport; ++style) items[style]->setText(QString::fromStdString(captions[style]));
}

void TfrmManager::SetDatabaseListStyle(int style) {
    if (style < lvsIcon || style > lvsReport) style = lvsIcon;
    // The report item is hidden: a stored report style opens as the list.
    const int shown = style == lvsReport ? lvsList : style;
    dbListView_->SetViewStyle(shown);
    viewStyles_->actions()[shown]->setChecked(true);
    settings_.DBListStyle = shown;
}

}  // namespace kx::mngr
