#include "client/ui/connections/reg_db_list_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "client/ui/connections/widget_helpers.h"
#include "common/language/language_manager.h"
#include "common/ui/model/component_model.h"

namespace kx {


TfrmRegDBList::TfrmRegDBList(QWidget* parent) : QDialog(parent) {
    setObjectName("frmRegDBList");
    setWindowTitle(ToQString(LangConst("TfrmRegDBList.Caption", "Registrace databází")));
    auto* main = new QVBoxLayout(this);
    lbPage_ = new QLabel;
    lbPage_->setObjectName("lbPage");
    main->addWidget(lbPage_);
    auto* serverRow = new QHBoxLayout;
    auto* serverCaption = new QLabel("Server:");
    serverCaption->setObjectName("lbServerT");
    lbServer_ = new QLabel;
    lbServer_->setObjectName("lbServer");
    serverRow->addWidget(serverCaption);
    serverRow->addWidget(lbServer_, 1);
    main->addLayout(serverRow);
    lvDBs_ = new QTreeWidget;
    lvDBs_->setObjectName("lvDBs");
    lvDBs_->setRootIsDecorated(false);
    lvDBs_->setHeaderLabels({ToQString(LangConst("TfrmRegDBList.colName", "Název")),
                             ToQString(LangConst("TfrmRegDBList.colDescription", "Popis")), "charset", "iscommon",
                             "name", "platform"});
    for (int column = 2; column <= 5; ++column) lvDBs_->setColumnHidden(column, true);
    lvDBs_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvDBs_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    lvDBs_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    lvDBs_->setSortingEnabled(true);
    lvDBs_->sortByColumn(0, Qt::AscendingOrder);
    main->addWidget(lvDBs_, 1);
    cbCreateShortcuts_ =
        new QCheckBox(ToQString(LangConst("TfrmRegDBList.cbCreateShortcuts.Caption", "Vytvořit zástupce")));
    cbCreateShortcuts_->setObjectName("cbCreateShortcuts");
    cbCreateShortcuts_->setChecked(true);
    cbNoMore_ = new QCheckBox(ToQString(LangConst("TfrmRegDBList.cbNoMore.Caption", "Příště se už neptat")));
    cbNoMore_->setObjectName("cbNoMore");
    // Without cbNoMore the list grows and cbCreateShortcuts moves down into its place.
    main->addWidget(cbCreateShortcuts_);
    main->addWidget(cbNoMore_);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = new QPushButton(ToQString(LangConst("MB_BOK", "&OK")));
    ok->setObjectName("btnOK");
    ok->setDefault(true);
    auto* cancel = new QPushButton(ToQString(LangConst("MB_BCANCEL", "&Cancel")));
    cancel->setObjectName("btnCancel");
    row->addWidget(ok);
    row->addWidget(cancel);
    main->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmRegDBList::Load(const std::string& server, const std::vector<TListedDatabase>& databases, bool withNames,
                         const std::string& pageCaption, bool showNoMore) {
    listed_ = databases;
    lbServer_->setText(ToQString(server));
    if (!pageCaption.empty()) lbPage_->setText(ToQString(pageCaption + " (" + server + ")"));
    lbPage_->setVisible(!pageCaption.empty());
    cbNoMore_->setVisible(showNoMore);
    for (size_t i = 0; i < databases.size(); ++i) {
        const TListedDatabase& db = databases[i];
        auto* item = new QTreeWidgetItem(lvDBs_);
        item->setText(0, ToQString(db.Alias.empty() ? "Databáze č. " + std::to_string(i) : db.Alias));
        item->setText(1, ToQString(db.Description));
        item->setText(2, ToQString(db.Charset));
        item->setText(3, ToQString(db.IsCommon));
        item->setText(4, ToQString(withNames ? db.Name : std::string()));
        item->setText(5, ToQString(db.Platform));
        item->setCheckState(0, Qt::Checked);
        for (int column = 0; column < 2; ++column) item->setToolTip(column, item->text(column));
    }
}

std::vector<TListedDatabase> TfrmRegDBList::Checked() const {
    std::vector<TListedDatabase> out;
    for (int i = 0; i < lvDBs_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lvDBs_->topLevelItem(i);
        if (item->checkState(0) != Qt::Checked) continue;
        TListedDatabase db;
        db.Alias = item->text(0).toStdString();
        db.Description = item->text(1).toStdString();
        db.Charset = item->text(2).toStdString();
        db.IsCommon = item->text(3).toStdString();
        db.Name = item->text(4).toStdString();
        db.Platform = item->text(5).toStdString();
        out.push_back(std::move(db));
    }
    return out;
}

void TfrmRegDBList::HideOptions() {
    cbCreateShortcuts_->hide();
    cbNoMore_->hide();
}

bool TfrmRegDBList::CreateShortcuts() const { return cbCreateShortcuts_->isChecked(); }
bool TfrmRegDBList::NoMore() const { return cbNoMore_->isVisible() && cbNoMore_->isChecked(); }

}  // namespace kx
