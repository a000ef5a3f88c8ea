#pragma once
// A row of the reminders manager's list: the message it shows, its texts
// and fonts by how it stands to the user, and its place in the sort order.
#include <QTreeWidgetItem>

#include <string>

#include "client/core/reminders/reminder_records.h"

namespace kx {

class TReminderRowItem : public QTreeWidgetItem {
public:
    TReminderRowItem(QTreeWidget* tree, const TReminderData& record, std::string userName)
        : QTreeWidgetItem(tree), Record(record), userName_(std::move(userName)) {}

    TReminderData Record;
    reminders4::TReminderFlags Flags = 0;

    // Texts, bold for due and italics for waiting messages, the sent ones
    // in the selection colour.
    void Refresh(TDateTime now);
    bool operator<(const QTreeWidgetItem& other) const override;

private:
    std::string userName_;
};

// The texts of the postponement intervals, in their fixed order.
QStringList ReminderIntervalTexts();

}  // namespace kx
