/*
 * Turns a reminder record and its flags byte into the Czech texts of the manager's list and
 * detail, and orders two rows by a column. The flags must come from GetReminderFlags for the same
 * record, since they choose the wording while the record supplies the names and times. Sorting
 * falls back on the column texts where a column is not compared by value.
 */
#include "client/core/reminders/reminder_manager_texts.h"

#include "client/core/reminders/reminder_times.h"

namespace kx::reminders4 {

namespace {

// Bit 1 is set only in the self kind, 7 (4 + 2 + 1), which carries bit 4 too. So IsSelf must be
// asked before IsOutgoing, or a reminder to oneself would count as sent.
bool IsSelf(TReminderFlags f) { return f & 1; }
bool IsOutgoing(TReminderFlags f) { return f & 4; }

template <class T>
int Order(const T& a, const T& b) {
    return a < b ? -1 : b < a ? 1 : 0;
}

}  // namespace

std::string MessageKindWord(TReminderFlags flags) {
    if (IsSelf(flags)) return "připomenutí";
    return IsOutgoing(flags) ? "odeslaná" : "příchozí";
}

std::string ManagerColumnText(const TReminderData& r, TReminderFlags flags, int column) {
    switch (column) {
        case 0:
            if (IsSelf(flags)) return "připomenutí ";
            return IsOutgoing(flags) ? "pro " + r.RecipientName : "od " + r.SenderName;
        case 1: return r.Subject;
        case 2:
            if (flags & kReminderWaiting) return "připomenout " + ReminderTimeText(r.DeliverAt);
            if (flags & kReminderDue)
                return "doručit neprodleně, odesláno " + (r.Sent != 0 ? ReminderTimeText(r.Sent) : "<nevyplněno>");
            return "přečteno " + ReminderTimeText(r.Received);
        case 3: return r.SenderName;
        case 4: return r.RecipientName;
        case 5: return ReminderTimeText(r.Sent);
        case 6: return ReminderTimeText(r.DeliverAt);
        case 7: return ReminderTimeText(r.Received);
        case 8: return std::to_string(r.Priority);
        case 9: return MessageKindWord(flags);
        default: return {};
    }
}

std::string ReceiveInfoText(const TReminderData& r, TReminderFlags flags) {
    if (flags & kReminderDue) return "Zpráva bude doručena neprodleně.";
    if (flags & kReminderWaiting) return "Zpráva bude doručena " + ReminderTimeText(r.DeliverAt) + ".";
    return "Zpráva byla doručena " + ReminderTimeText(r.Received) + ".";
}

int CompareManagerRows(const TReminderData& a, TReminderFlags fa, const TReminderData& b, TReminderFlags fb,
                       int column) {
    switch (column) {
        // As text, priority "10" would sort before "9" and dates by their locale form. A time of 0
        // comes before the set ones.
        case 5: return Order(a.Sent, b.Sent);
        case 6: return Order(a.DeliverAt, b.DeliverAt);
        case 7: return Order(a.Received, b.Received);
        case 8: return Order(a.Priority, b.Priority);
        default: return ManagerColumnText(a, fa, column).compare(ManagerColumnText(b, fb, column));
    }
}

}  // namespace kx::reminders4
