// The activity page's filter menus: the server log by type; the client
// journals by period (which reloads the logs), by type, by subtype or by
// user. Filtering hides rows; it reads nothing again.
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include "common/language/language_manager.h"
#include "manager/activity_names.h"
#include "manager/manager_window.h"

namespace kx::mngr {
namespace {

enum TFilterKind { kFilterAll, kFilterType, kFilterSubType, kFilterUser };

QAction* FilterItem(QMenu* menu, QActionGroup* group, const QString& name, TFilterKind kind, const QVariant& value) {
    auto* item = menu->addAction(QString());
    item->setObjectName(name);
    item->setCheckable(true);
    item->setProperty("filterKind", static_cast<int>(kind));
    item->setProperty("filterValue", value);
    group->addAction(item);
    return item;
}

bool Shows(const QAction* filter, const QTreeWidgetItem* row) {
    const QVariant value = filter->property("filterValue");
    switch (filter->property("filterKind").toInt()) {
        case kFilterType: return row->data(0, kTypeRole).toInt() == value.toInt();
        case kFilterSubType: return row->data(0, kSubTypeRole).toInt() == value.toInt();
        case kFilterUser: return row->data(0, kUserRole).toString() == value.toString();
        default: return true;
    }
}

void ApplyFilter(QTreeWidget* view, const QAction* filter) {
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = view->topLevelItem(i);
        row->setHidden(!Shows(filter, row));
    }
}

void PopUpOn(QTreeWidget* view, QMenu* menu) {
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view, &QWidget::customContextMenuRequested, menu,
                     [view, menu](const QPoint& at) { menu->popup(view->viewport()->mapToGlobal(at)); });
}

}  // namespace

void TfrmManager::BuildActivityMenus() {
    pmSrv_ = new QMenu(this);
    pmSrv_->setObjectName("pmSrv");
    auto* srvGroup = new QActionGroup(pmSrv_);
    FilterItem(pmSrv_, srvGroup, "miSrvAll", kFilterAll, {});
    for (int type = 0; type <= 3; ++type)
        FilterItem(pmSrv_, srvGroup, "miSrvType" + QString::number(type), kFilterType, type);
    connect(srvGroup, &QActionGroup::triggered, this, &TfrmManager::ChooseServerLogFilter);
    PopUpOn(vstSrv_, pmSrv_);

    pmJournal_ = new QMenu(this);
    pmJournal_->setObjectName("pmJournal");
    auto* periods = new QActionGroup(pmJournal_);
    for (int period = 0; period <= 3; ++period) {
        QAction* item = FilterItem(pmJournal_, periods, "miPeriod" + QString::number(period), kFilterAll, {});
        connect(item, &QAction::triggered, this, [this, period] { ChooseJournalPeriod(period); });
    }
    pmJournal_->addSeparator();
    journalFilter_ = new QActionGroup(pmJournal_);
    FilterItem(pmJournal_, journalFilter_, "miJournalAll", kFilterAll, {});
    miUsers_ = pmJournal_->addMenu(QString());
    miUsers_->setObjectName("miUsers");
    miUsers_->menuAction()->setCheckable(true);
    miUsers_->setEnabled(false);
    pmJournal_->addSeparator();
    for (int type = 0; type <= 3; ++type)
        FilterItem(pmJournal_, journalFilter_, "miJournalType" + QString::number(type), kFilterType, type);
    pmJournal_->addSeparator();
    for (int sub = 1; sub <= 9; ++sub)
        FilterItem(pmJournal_, journalFilter_, "miJournalSub" + QString::number(sub), kFilterSubType, sub);
    connect(journalFilter_, &QActionGroup::triggered, this, &TfrmManager::ChooseJournalFilter);
    PopUpOn(vstActions_, pmJournal_);
    TickDefaultFilters();
}

void TfrmManager::TranslateActivityMenus() {
    const QString all = QString::fromStdString(LangConst("MNGR_ALLTYPES", "Všechny typy"));
    pmSrv_->findChild<QAction*>("miSrvAll")->setText(all);
    pmJournal_->findChild<QAction*>("miJournalAll")->setText(all);
    for (int type = 0; type <= 3; ++type) {
        const QString name = QString::fromStdString(LogTypeName(type));
        pmSrv_->findChild<QAction*>("miSrvType" + QString::number(type))->setText(name);
        pmJournal_->findChild<QAction*>("miJournalType" + QString::number(type))->setText(name);
    }
    for (int sub = 1; sub <= 9; ++sub)
        pmJournal_->findChild<QAction*>("miJournalSub" + QString::number(sub))
            ->setText(QString::fromStdString(JournalSubTypeName(sub)));
    const std::string periods[] = {LangConst("MNGR_PERIOD_TODAY", "Dnes"), LangConst("MNGR_PERIOD_WEEK", "Poslední týden"),
                                   LangConst("MNGR_PERIOD_MONTH", "Poslední měsíc"), LangConst("MNGR_PERIOD_ALL", "Vše")};
    for (int period = 0; period <= 3; ++period)
        pmJournal_->findChild<QAction*>("miPeriod" + QString::number(period))
            ->setText(QString::fromStdString(periods[period]));
    miUsers_->setTitle(QString::fromStdString(LangConst("MNGR_USERS", "Uživatelé")));
}

void TfrmManager::TickDefaultFilters() {
    journalPeriod_ = 0;
    pmJournal_->findChild<QAction*>("miPeriod0")->setChecked(true);
    pmSrv_->findChild<QAction*>("miSrvAll")->setChecked(true);
    pmJournal_->findChild<QAction*>("miJournalAll")->setChecked(true);
}

void TfrmManager::ChooseServerLogFilter(QAction* filter) {
    if (!filter) filter = pmSrv_->findChild<QAction*>("miSrvAll");
    reSrvLog_->clear();
    filter->setChecked(true);
    ApplyFilter(vstSrv_, filter);
}

void TfrmManager::ChooseJournalFilter(QAction* filter) {
    if (!filter) filter = pmJournal_->findChild<QAction*>("miJournalAll");
    reCliLog_->clear();
    filter->setChecked(true);
    miUsers_->menuAction()->setChecked(filter->property("filterKind").toInt() == kFilterUser);
    ApplyFilter(vstActions_, filter);
}

void TfrmManager::ChooseJournalPeriod(int period) {
    journalPeriod_ = period;
    pmJournal_->findChild<QAction*>("miPeriod" + QString::number(period))->setChecked(true);
    LoadActivityLogs();
}

void TfrmManager::ClearJournalUsers() {
    for (QAction* user : miUsers_->actions()) {
        journalFilter_->removeAction(user);
        delete user;
    }
    miUsers_->setEnabled(false);
    miUsers_->menuAction()->setChecked(false);
}

void TfrmManager::AddJournalUser(const std::string& user) {
    const QString name = QString::fromStdString(user);
    QAction* item = FilterItem(miUsers_, journalFilter_, "miUser_" + name, kFilterUser, name);
    item->setText(name);
    miUsers_->setEnabled(true);
}

}  // namespace kx::mngr
