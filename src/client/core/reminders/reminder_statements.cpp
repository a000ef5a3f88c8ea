/*
 * Builds the SQL text for postponing, marking, deleting and querying messages, and leaves running
 * it to the caller. From generation 4 on a row is addressed by message_id through the per-user
 * views, before that by both numbers of the key in the messages table. Values are pasted into the
 * text, so they go through the time and number helpers.
 */
#include "client/core/reminders/reminder_statements.h"

#include "common/text/time_utils.h"

namespace kx::reminder_sql {

namespace {

std::string Time(TDateTime value) { return "'" + DateTimeToIsoStr(kDefDateTimeFormat, value) + "'"; }
std::string Id(int64_t value) { return std::to_string(value); }

// A 4.x database lets a user's SQL reach only the messages sent to him or by
// him, through these views.
constexpr const char* kMessages4 = "v_messages";
constexpr const char* kHistory4 = "v_messages_history";

// "update" of one 4.x message with the given assignments.
std::string Update4(const std::string& assignments, int64_t messageId) {
    return std::string("update ") + kMessages4 + " set " + assignments + " where message_id=" + Id(messageId);
}

}  // namespace

std::string Postpone(int gen, const TRPL_KEY& key, TDateTime now, TDateTime newTime) {
    // A received time of now with a later deliver_at is the pair that GetReminderFlags reports as
    // waiting. Older databases get only received, moved to the new time.
    if (gen >= 4) return Update4("received=" + Time(now) + ", deliver_at=" + Time(newTime), key.ID);
    return "update messages set received=" + Time(newTime) + " where rpl_guid_db=" + Id(key.DbID) +
           " and rpl_guid_id=" + Id(key.ID);
}

std::string MarkRead(int gen, const TRPL_KEY& key, TDateTime now) {
    if (gen >= 4) return Update4("received=" + Time(now), key.ID);
    // Before generation 4 marking as read deletes the row, so nothing is left to mark unread.
    return "delete from messages where rpl_guid_db=" + Id(key.DbID) + " and rpl_guid_id=" + Id(key.ID);
}

std::string MarkShown(int messageId, TDateTime now, bool notYetReceived) {
    std::string sql = Update4("received=" + Time(now), messageId) + " ";
    // Keeps the first received time: a row that already has one is not matched.
    if (notYetReceived) sql += " and received is null";
    return sql;
}

std::string ManagerPostpone(int messageId, TDateTime newTime) {
    return Update4("received=null, deliver_at=" + Time(newTime), messageId);
}

std::string ManagerMarkUnread(int messageId) { return Update4("received=null", messageId); }

std::string ManagerMarkRead(int messageId, TDateTime now) { return Update4("received=" + Time(now), messageId); }

std::string ManagerRemove(int messageId) {
    return std::string("delete from ") + kMessages4 + " where message_id=" + Id(messageId);
}

std::string HistoryQuery(int messageId) {
    // DescribeHistory compares neighbouring rows, so it depends on this order.
    return std::string("select * from ") + kHistory4 + " where message_id=" + Id(messageId) + " order by MHID";
}

}  // namespace kx::reminder_sql
