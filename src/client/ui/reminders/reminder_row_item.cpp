/*
 * Presents a reminder as a row of the manager's list and supplies the interval texts. Refresh
 * works out the flags for the user and the given time, and the texts, fonts and sort order then
 * rest on them, so a row needs a Refresh before it is sorted and again as time passes.
 */
#include "client/ui/reminders/reminder_row_item.h"

#include <QFont>
#include <QPalette>
#include <QTreeWidget>

#include "client/core/reminders/reminder_conditions.h"
#include "client/core/reminders/reminder_manager_texts.h"
#include "common/language/language_manager.h"

namespace kx {

void TReminderRowItem::Refresh(TDateTime now) {
    Flags = reminders4::GetReminderFlags(&Record, userName_, now);
    // A row that is not in a tree has no font to inherit and takes the default one.
    QFont font = treeWidget() ? treeWidget()->font() : QFont();
    font.setBold(Flags & reminders4::kReminderDue);
    font.setItalic(Flags & reminders4::kReminderWaiting);
    const bool sent = !(Flags & 2);
    for (int c = 0; c < kHeadColumnCount; ++c) {
        setText(c, QString::fromStdString(reminders4::ManagerColumnText(Record, Flags, c)));
        setFont(c, font);
        if (sent && treeWidget()) setForeground(c, treeWidget()->palette().color(QPalette::Highlight));
    }
}

bool TReminderRowItem::operator<(const QTreeWidgetItem& other) const {
    // The cast is unchecked: the tree may hold only rows of this class.
    const auto& o = static_cast<const TReminderRowItem&>(other);
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    return reminders4::CompareManagerRows(Record, Flags, o.Record, o.Flags, column) < 0;
}

QStringList ReminderIntervalTexts() {
    static const char* const kDefaults[] = {
        "5 minut",  "10 minut", "15 minut", "30 minut", "45 minut", "1 hodina", "90 minut",
        "2 hodiny", "4 hodiny", "8 hodin",  "12 hodin", "1 den",    "2 dny",    "3 dny",
        "4 dny",    "1 týden",  "2 týdny",  "1 měsíc",  "1 rok",
    };
    QStringList texts;
    // The position is part of the text's name: entry 5 is looked up as RM_AGAIN_5 and falls back
    // to "1 hodina". Moving an entry would pair it with another entry's translation.
    for (int i = 0; i < static_cast<int>(std::size(kDefaults)); ++i)
        texts << QString::fromStdString(LangConst("RM_AGAIN_" + std::to_string(i), kDefaults[i]));
    return texts;
}

}  // namespace kx
