// The message lists of the data box window: received messages and those to
// send with check boxes, the sent messages without; what a row shows, and
// which rows the filter boxes let through (a hidden row is not processed).
#include <QHeaderView>
#include <QMenu>
#include <QStandardItemModel>

#include "common/language/language_manager.h"
#include "plugins/mailvault/ui/mailvault_vx_view.h"
#include "plugins/mailvault/ui/mailvault_window.h"

namespace mailvault {
namespace {

bool Stored(const TVXMessage& m) { return m.ObjectKey.SolID != 0 || m.ObjectKey.ID != 0; }

std::string ShowText(const TVXMessage& m) {
    return m.Files.empty() ? kx::LangConst("STR_BT_SHOW_ENVELOP", "Obálka") : kx::LangConst("STR_BT_SHOW_MESSAGE", "Zpráva");
}

std::string Annotation(const TVXMessage& m) {
    return m.dmAnnotation().empty() ? kx::LangConst("STR_EMPTY", "(prázdné)") : m.dmAnnotation();
}

// The state mark of column 0: accepted, read.
std::string StateMark(const TVXMessage& m) {
    if (m.dmMessageStatus() == 5 || m.dmMessageStatus() == 6) return kx::LangConst("STR_STATE_ACCEPTED", "přijato");
    if (m.dmMessageStatus() == 7) return kx::LangConst("STR_STATE_READ", "přečteno");
    return {};
}

QList<QStandardItem*> MessageCells(bool outbox, bool in, const TVXMessage& m) {
    const std::string stored = Stored(m) ? kx::LangConst("STR_STATE_STORED", "uloženo") : std::string();
    if (outbox)
        return {ReadOnlyCell(Annotation(m)), ReadOnlyCell(DateTimeText(m.dmDeliveryTime())), ReadOnlyCell(DateTimeText(m.dmAcceptanceTime())),
                ReadOnlyCell({}), ReadOnlyCell(ShowText(m)), ReadOnlyCell(stored)};
    const std::string who = in ? m.dmSender() : (m.dmRecipient().empty() ? m.dbIDRecipient() : m.dmRecipient());
    return {ReadOnlyCell(Annotation(m)), ReadOnlyCell(who), ReadOnlyCell(DateTimeText(m.dmDeliveryTime())), ReadOnlyCell(ShowText(m)),
            ReadOnlyCell(in ? stored : std::string()), ReadOnlyCell(m.dmType())};
}

}  // namespace

QStandardItem* ReadOnlyCell(const std::string& text) {
    auto* item = new QStandardItem(QString::fromStdString(text));
    item->setEditable(false);
    return item;
}

void TfrmMailvault::FillMessageList(QTreeView* list, const std::vector<std::unique_ptr<TVXMessage>>& messages) {
    auto* model = static_cast<QStandardItemModel*>(list->model());
    const bool outbox = list == vstOutbox;
    model->clear();
    if (outbox)
        model->setHorizontalHeaderLabels({QString::fromStdString(kx::LangConst("STR_COL_ANNOTATION", "Věc")),
                                          QString::fromStdString(kx::LangConst("STR_COL_DELIVERY", "Dodáno")),
                                          QString::fromStdString(kx::LangConst("STR_COL_ACCEPTANCE", "Doručeno")),
                                          {}, {}, {}});
    else
        model->setHorizontalHeaderLabels(
            {QString::fromStdString(kx::LangConst("STR_COL_ANNOTATION", "Věc")),
             QString::fromStdString(list == vstMessageIn ? kx::LangConst("STR_COL_SENDER", "Odesílatel")
                                                         : kx::LangConst("STR_COL_RECIPIENT", "Příjemce")),
             QString::fromStdString(kx::LangConst("STR_COL_DELIVERY", "Dodáno")), {}, {},
             QString::fromStdString(kx::LangConst("STR_COL_TYPE", "Typ"))});
    for (const auto& m : messages) {
        QList<QStandardItem*> cells = MessageCells(outbox, list == vstMessageIn, *m);
        const std::string mark = StateMark(*m);
        if (!mark.empty()) cells[0]->setToolTip(QString::fromStdString(mark));
        cells[0]->setCheckable(!outbox);
        model->appendRow(cells);
    }
    if (outbox) list->setColumnHidden(3, true);
    if (list == vstMessageIn) ShowMessageReceiveClick();
    if (outbox) ShowMessageOutboxClick();
    if (list == vstMessageOut) {
        // A message that cannot be sent is not offered; its lines stay unshown.
        for (int row = 0; row < model->rowCount(); ++row) {
            TVXMessage& m = *messages[static_cast<size_t>(row)];
            std::vector<std::string> errors;
            const bool shown = m.CheckBeforeSend(&errors) && MessageRowShown(list, m);
            m.Checked = m.Checked && shown;
            list->setRowHidden(row, {}, !shown);
            model->item(row, 0)->setCheckState(m.Checked ? Qt::Checked : Qt::Unchecked);
        }
    }
}

const std::vector<std::unique_ptr<TVXMessage>>& TfrmMailvault::MessagesOf(const QTreeView* list) const {
    return list == vstMessageIn ? ReceivedList : list == vstMessageOut ? OutgoingList : SentList;
}

bool TfrmMailvault::MessageRowShown(QTreeView* list, const TVXMessage& m) const {
    const int64_t status = m.dmMessageStatus();
    if (list == vstOutbox) {
        if (status == 0) return true;
        const bool candidate = (status == 4 && FilterBoxes[2]->isChecked()) ||
                               ((status == 5 || status == 6) && FilterBoxes[3]->isChecked()) ||
                               (status >= 7 && FilterBoxes[4]->isChecked());
        return candidate && (!Stored(m) || FilterBoxes[5]->isChecked());
    }
    return status < 7 || (FilterBoxes[0]->isChecked() && (FilterBoxes[1]->isChecked() || !Stored(m)));
}

void TfrmMailvault::ShowMessageReceiveClick() {
    FilterBoxes[1]->setEnabled(FilterBoxes[0]->isChecked());
    auto* model = static_cast<QStandardItemModel*>(vstMessageIn->model());
    for (int row = 0; row < model->rowCount() && row < static_cast<int>(ReceivedList.size()); ++row) {
        TVXMessage& m = *ReceivedList[static_cast<size_t>(row)];
        const bool shown = MessageRowShown(vstMessageIn, m);
        m.Checked = m.Checked && shown;
        vstMessageIn->setRowHidden(row, {}, !shown);
        model->item(row, 0)->setCheckState(m.Checked ? Qt::Checked : Qt::Unchecked);
    }
}

void TfrmMailvault::ShowMessageOutboxClick() {
    FilterBoxes[5]->setEnabled(FilterBoxes[2]->isChecked() || FilterBoxes[3]->isChecked() ||
                               FilterBoxes[4]->isChecked());
    for (int row = 0; row < vstOutbox->model()->rowCount() && row < static_cast<int>(SentList.size()); ++row) {
        TVXMessage& m = *SentList[static_cast<size_t>(row)];
        m.Checked = MessageRowShown(vstOutbox, m);
        vstOutbox->setRowHidden(row, {}, !m.Checked);
    }
}

void TfrmMailvault::MessageChecked(QTreeView* list, int row, bool checked) {
    const auto& messages = MessagesOf(list);
    if (row >= 0 && row < static_cast<int>(messages.size())) messages[static_cast<size_t>(row)]->Checked = checked;
}

void TfrmMailvault::SelectAllRows(QTreeView* list, int how) {
    auto* model = static_cast<QStandardItemModel*>(list->model());
    for (int row = 0; row < model->rowCount(); ++row) {
        QStandardItem* item = model->item(row, 0);
        const bool now = item->checkState() == Qt::Checked;
        item->setCheckState((how < 0 ? !now : how > 0) ? Qt::Checked : Qt::Unchecked);
    }
}

int TfrmMailvault::CheckedRows(QTreeView* list, bool checked) const {
    int n = 0;
    for (const auto& m : MessagesOf(list)) n += m->Checked == checked;
    return n;
}

void TfrmMailvault::ShowMessageView(QTreeView* list, int row) {
    const auto& messages = MessagesOf(list);
    if (row < 0 || row >= static_cast<int>(messages.size())) return;
    TVXMessage& message = *messages[static_cast<size_t>(row)];
    TfrmVXView view(this);
    view.Execute(message, !message.Files.empty());
}

void TfrmMailvault::ConnectMessageLists() {
    // The cell "Zpráva" or "Obálka" opens the message view window on its row.
    for (QTreeView* list : {vstMessageIn, vstMessageOut, vstOutbox})
        connect(list, &QTreeView::clicked, this, [this, list](const QModelIndex& index) {
            if (index.column() == (list == vstOutbox ? 4 : 3)) ShowMessageView(list, index.row());
        });
    for (QTreeView* list : {vstMessageIn, vstMessageOut}) {
        auto* model = static_cast<QStandardItemModel*>(list->model());
        connect(model, &QStandardItemModel::itemChanged, this, [this, list](QStandardItem* item) {
            if (item->column() == 0) MessageChecked(list, item->row(), item->checkState() == Qt::Checked);
        });
        // pmSelect: tick, untick or invert every row of the list it was opened on.
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& at) {
            QMenu pmSelect(this);
            pmSelect.setObjectName("pmSelect");
            pmSelect.addAction(QString::fromStdString(kx::LangConst("acSelectAll", "Označit vše")),
                               [this, list] { SelectAllRows(list, 1); });
            pmSelect.addAction(QString::fromStdString(kx::LangConst("acSelectNone", "Zrušit označení")),
                               [this, list] { SelectAllRows(list, 0); });
            pmSelect.addAction(QString::fromStdString(kx::LangConst("acInvert", "Obrátit označení")),
                               [this, list] { SelectAllRows(list, -1); });
            pmSelect.exec(list->viewport()->mapToGlobal(at));
        });
    }
    for (size_t i : {0, 1}) connect(FilterBoxes[i], &QCheckBox::clicked, this, &TfrmMailvault::ShowMessageReceiveClick);
    for (size_t i : {2, 3, 4, 5}) connect(FilterBoxes[i], &QCheckBox::clicked, this, &TfrmMailvault::ShowMessageOutboxClick);
}

}  // namespace mailvault
