#include "client/ui/connections/errors_list_form.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "client/ui/connections/empty_text_tree.h"
#include "client/ui/connections/widget_helpers.h"
#include "common/language/language_manager.h"

namespace kx {

using namespace conn_ui;


TfrmErrorsList::TfrmErrorsList(QWidget* parent) : QWidget(parent) {
    setObjectName("frmErrorsList");
    setWindowTitle(Q(LangConst("TfrmErrorsList.Caption", "Chyby")));
    auto* layout = new QVBoxLayout(this);
    auto* split = new QSplitter(Qt::Vertical);
    split->setObjectName("sContents");
    vstList_ = new TEmptyTextTree;
    vstList_->setObjectName("vstList");
    vstList_->setRootIsDecorated(false);
    vstList_->setHeaderLabels({Q(LangConst("TfrmErrorsList.colConnection", "Spojení")),
                               Q(LangConst("TfrmErrorsList.colMessage", "Zpráva")),
                               Q(LangConst("TfrmErrorsList.colCommand", "Příkaz")),
                               Q(LangConst("TfrmErrorsList.colAnswer", "Odpověď"))});
    vstList_->setColumnHidden(2, true);
    vstList_->setColumnHidden(3, true);
    vstList_->header()->setStretchLastSection(false);
    vstList_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    mDetail_ = new QPlainTextEdit;
    mDetail_->setObjectName("mDetail");
    mDetail_->setReadOnly(true);
    mDetail_->setMinimumHeight(101);
    split->addWidget(vstList_);
    split->addWidget(mDetail_);
    layout->addWidget(split);
    acClear_ = new QAction(Q(LangConst("TfrmErrorsList.acClear.Caption", "Vymazat")), this);
    acClear_->setObjectName("acClear");
    acClear_->setEnabled(false);
    vstList_->setContextMenuPolicy(Qt::ActionsContextMenu);
    vstList_->addAction(acClear_);
    auto* acEscape = new QAction(this);
    acEscape->setObjectName("acEscape");
    acEscape->setShortcut(Qt::Key_Escape);
    addAction(acEscape);
    connect(acEscape, &QAction::triggered, this, &QWidget::close);
    connect(acClear_, &QAction::triggered, this, &TfrmErrorsList::Clear);
    connect(vstList_, &QTreeWidget::currentItemChanged, this, &TfrmErrorsList::ShowDetail);
}

void TfrmErrorsList::AddError(uint8_t kind, const std::string& connection, const std::string& answer,
                              const std::string& command, const std::string& message) {
    if (Closing || QCoreApplication::closingDown()) return;
    const TErrorData& row = rows_.Add(kind, connection, answer, command, message);
    if (vstList_->topLevelItemCount() >= static_cast<int>(TErrorsListRows::kMaxRows))
        delete vstList_->takeTopLevelItem(vstList_->topLevelItemCount() - 1);
    auto* item = new QTreeWidgetItem;
    item->setText(0, Q(row.Connection));
    item->setText(1, Q(row.MessageOneLine));
    item->setText(2, Q(row.Command));
    item->setText(3, Q(row.Answer));
    QString hint;
    for (int column = 0; column < 4; ++column)
        hint += vstList_->headerItem()->text(column) + ": " + item->text(column) + "\r\n";
    for (int column = 0; column < 4; ++column) item->setToolTip(column, hint.trimmed());
    vstList_->insertTopLevelItem(0, item);
    vstList_->setCurrentItem(item);
    acClear_->setEnabled(true);
}

void TfrmErrorsList::ShowDetail() {
    const int index = vstList_->currentItem() ? vstList_->indexOfTopLevelItem(vstList_->currentItem()) : -1;
    mDetail_->setPlainText(index < 0 ? QString() : Q(ErrorDetailText(rows_.Row(static_cast<size_t>(index)))));
}

void TfrmErrorsList::Clear() {
    rows_.Clear();
    vstList_->clear();
    mDetail_->clear();
    acClear_->setEnabled(false);
}

}  // namespace kx
