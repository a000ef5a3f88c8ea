// The actions of the reminders manager: postponing, marking read or unread,
// deleting, writing and changing messages, reloading, the command of a
// message and the row conditions.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>

#include "client/core/net/oms_request.h"
#include "client/core/reminders/reminder_statements.h"
#include "client/core/reminders/reminder_times.h"
#include "client/core/session/open_databases.h"
#include "client/ui/reminders/reminder_row_item.h"
#include "client/ui/reminders/reminders_head_dialog.h"
#include "client/ui/reminders/reminders_manager.h"
#include "common/ui/controls/date_time_picker_ex.h"

namespace kx {

namespace {

using reminders4::kReminderDue;
using reminders4::kReminderWaiting;
constexpr reminders4::TReminderFlags kIncomingOrSelf = 2;

bool IsRead(reminders4::TReminderFlags flags) { return !(flags & (kReminderDue | kReminderWaiting)); }

}  // namespace

std::vector<QTreeWidgetItem*> TfrmReminders4::ActionRows() const {
    std::vector<QTreeWidgetItem*> rows;
    for (QTreeWidgetItem* item : vstItems->selectedItems()) rows.push_back(item);
    if (rows.empty() && vstItems->currentItem()) rows.push_back(vstItems->currentItem());
    return rows;
}

void TfrmReminders4::UpdateActions() {
    const auto rows = ActionRows();
    const int selected = static_cast<int>(vstItems->selectedItems().size());
    QTreeWidgetItem* focus = vstItems->currentItem();
    const auto flags = FlagsOf(focus);
    btnAgain->setEnabled(!Editing() && selected <= 1 && focus && IsRead(flags));
    cbAgain->setEnabled(btnAgain->isEnabled());
    // Read or unread: incoming messages and reminders only.
    bool all = !rows.empty();
    int read = 0;
    for (QTreeWidgetItem* item : rows) {
        const auto f = FlagsOf(item);
        if (!(f & kIncomingOrSelf)) all = false;
        if (IsRead(f)) ++read;
    }
    const bool one = selected <= 1;
    btnMarkReaded->setEnabled(!Editing() && (one ? focus && (flags & kIncomingOrSelf) : all));
    readChecked_ = one ? focus && IsRead(flags) : read * 2 > static_cast<int>(rows.size());
    {
        const QSignalBlocker shown(btnMarkReaded);  // showing the state is no press
        btnMarkReaded->setChecked(readChecked_);
    }
    btnNew->setEnabled(!Editing() && Connection);
    btnPost->setEnabled(Editing());
    btnCancel->setEnabled(Editing());
    btnRefresh->setEnabled(!Editing() && Connection && PendingCount == 0);
    const bool ownSolution = GetSolId() > 0;
    bool canOpen = false;
    if (Connection && ownSolution && !rows.empty()) {
        const TReminderData& r = RecordOf(focus ? focus : rows.front());
        canOpen = (!r.Command.empty() && r.CommandSolId == GetSolId()) ||
                  (Editing() && cbDestSolution->currentData().toInt() == GetSolId() && !edActionOMS->text().isEmpty());
    }
    btnOpen->setEnabled(canOpen);
}

void TfrmReminders4::Again() {
    if (!btnAgain->isEnabled()) return;
    const TDateTime when = PostponedTime(cbAgain->currentIndex(), Now());
    if (when <= 0) return;
    for (QTreeWidgetItem* item : ActionRows()) {
        if (!(FlagsOf(item) & kIncomingOrSelf)) continue;
        TReminderData& r = RecordOf(item);
        SendSql(reminder_sql::ManagerPostpone(static_cast<int>(r.Key.ID), when));
        r.DeliverAt = when;
        r.Received = 0;
        ApplyToCache(r);
        ShowRow(item);
    }
    ShowDetail();
    BroadcastChange();
}

void TfrmReminders4::MarkReaded() {
    if (!btnMarkReaded->isEnabled()) return;
    // Shown checked: the rows become unread.
    const bool wasChecked = readChecked_;
    const TDateTime now = Now();
    for (QTreeWidgetItem* item : ActionRows()) {
        if (!(FlagsOf(item) & kIncomingOrSelf)) continue;
        TReminderData& r = RecordOf(item);
        const int id = static_cast<int>(r.Key.ID);
        r.Received = wasChecked ? 0 : now;
        SendSql(wasChecked ? reminder_sql::ManagerMarkUnread(id) : reminder_sql::ManagerMarkRead(id, now));
        ApplyToCache(r);
        ShowRow(item);
    }
    ShowDetail();
    BroadcastChange();
}

void TfrmReminders4::Remove() {
    if (Editing()) {
        Cancel();
        return;
    }
    const auto rows = ActionRows();
    if (rows.empty()) return;
    const int first = vstItems->indexOfTopLevelItem(rows.front());
    QTreeWidgetItem* before = first > 0 ? vstItems->topLevelItem(first - 1) : nullptr;
    for (QTreeWidgetItem* item : rows) {
        if (item == before) before = nullptr;
        const TReminderData& r = RecordOf(item);
        SendSql(reminder_sql::ManagerRemove(static_cast<int>(r.Key.ID)));
        if (OpenDatabase) {
            const int index = OpenDatabase->IndexOfReminder(r.Key);
            if (index >= 0) OpenDatabase->DeleteReminder(index);
        }
        if (focused_ == item) focused_ = nullptr;
        delete item;
    }
    BroadcastChange();
    QTreeWidgetItem* focus = before ? before : vstItems->topLevelItem(0);
    if (focus) {
        vstItems->setCurrentItem(focus);
        focus->setSelected(true);
    }
    ShowDetail();
}

void TfrmReminders4::New() {
    if (Editing() || !Connection) return;
    vstItems->clearSelection();
    TReminderData r;
    r.SenderName = r.RecipientName = UserName();
    r.Sent = r.DeliverAt = Now();
    QTreeWidgetItem* item = AddRow(r);
    vstItems->setCurrentItem(item);
    item->setSelected(true);
    new_ = true;
    LockEditors(false);
    UpdateActions();
}

void TfrmReminders4::Post() {
    if (!Editing() || !focused_) return;
    TReminderData& r = RecordOf(focused_);
    r.Subject = edSubject->text().toStdString();
    r.DeliverAt = dtpDeliverAt->DateTime();
    r.Body = mBody->toPlainText().toStdString();
    r.RecipientName = edUsers->currentText().toStdString();
    r.CommandSolId = cbDestSolution->currentIndex() >= 0 ? cbDestSolution->currentData().toInt() : -1;
    r.Command = edActionOMS->text().toStdString();
    if (new_) {
        new_ = false;
        if (OpenDatabase) {
            OpenDatabase->InsertMessage(r);
            OpenDatabase->AddReminder(r);
        }
    } else {
        changed_ = false;
        if (OpenDatabase) OpenDatabase->UpdateMessage(r);
    }
    SendList();
    UpdateActions();
}

void TfrmReminders4::Cancel() {
    if (!Editing() || !focused_) return;
    if (changed_) {
        changed_ = false;
        RecordOf(focused_) = focusedCopy_;
        ShowRow(focused_);
        ShowDetail();
    } else {
        new_ = false;
        QTreeWidgetItem* item = focused_;
        focused_ = nullptr;
        delete item;
        ShowDetail();
    }
}

void TfrmReminders4::Refresh() {
    if (!btnRefresh->isEnabled()) return;
    SendList();
}

void TfrmReminders4::Open() {
    if (!btnOpen->isEnabled()) return;
    std::string command;
    const bool ownSelected = cbDestSolution->currentData().toInt() == GetSolId();
    if (Editing() && ownSelected && !edActionOMS->text().isEmpty()) {
        command = edActionOMS->text().toStdString();
    } else {
        const TReminderData& r = RecordOf(vstItems->currentItem() ? vstItems->currentItem() : ActionRows().front());
        if (r.CommandSolId == GetSolId()) command = r.Command;
    }
    if (command.empty()) return;
    const size_t blank = command.find(' ');
    auto request = std::make_unique<TOMS_Request>(command.substr(0, blank));
    request->SetParamsText(blank == std::string::npos ? std::string() : command.substr(blank + 1));
    ExecuteRequest(request);
}

void TfrmReminders4::TreeOptions() {
    const bool confirmed = TfrmRemindersHead::Execute(vstItems, Conditions, this);
    btnTreeOptions->setChecked(!Conditions.empty());
    if (!confirmed) return;
    for (int i = 0; i < vstItems->topLevelItemCount(); ++i) {
        auto* item = static_cast<TReminderRowItem*>(vstItems->topLevelItem(i));
        const std::string kind = item->text(kHeadMsgKind).toStdString();
        item->setHidden(!Conditions.empty() && !RowMatches(Conditions, item->Record, kind));
    }
    if (!Conditions.empty()) vstItems->clearSelection();
}

}  // namespace kx
