#include "client/core/reminders/reminder_statements.h"

#include "common/text/time_utils.h"

namespace kx::reminder_sql {

namespace {

std::string Time(TDateTime value) { return "'" + DateTimeToIsoStr(kDefDateTimeFormat, value) + "'"; }
std::string Id(int64_t value) { return std::to_string(value); }

}  // namespace

std::string Postpone(int gen, const TRPL_KEY& key, TDateTime now, TDateTime newTime) {
    if (gen >= 4)
        return "update messages set received=" + Time(now) + ", deliver_at=" + Time(newTime) +
               " where message_id=" + Id(key.ID);
    return "update messages set received=" + Time(newTime) + " where rpl_guid_db=" + Id(key.DbID) +
           " and rpl_guid_id=" + Id(key.ID);
}

std::string MarkRead(int gen, const TRPL_KEY& key, TDateTime now) {
    if (gen >= 4) return "update messages set received=" + Time(now) + " where message_id=" + Id(key.ID);
    return "delete from messages where rpl_guid_db=" + Id(key.DbID) + " and rpl_guid_id=" + Id(key.ID);
}

std::string MarkShown(int messageId, TDateTime now, bool notYetReceived) {
    std::string sql = "update messages set received=" + Time(now) + " where message_id=" + Id(messageId) + " ";
    if (notYetReceived) sql += " and received is null";
    return sql;
}

std::string ManagerPostpone(int messageId, TDateTime newTime) {
    return "update messages set received=null, deliver_at=" + Time(newTime) + " where message_id=" + Id(messageId);
}

std::string ManagerMarkUnread(int messageId) {
    return "update messages set received=null where message_id=" + Id(messageId);
}

std::string ManagerMarkRead(int messageId, TDateTime now) {
    return "update messages set received=" + Time(now) + " where message_id=" + Id(messageId);
}

std::string ManagerRemove(int messageId) { return "delete from messages where message_id=" + Id(messageId); }

std::string HistoryQuery(int messageId) {
    return "select * from messages_history where message_id=" + Id(messageId) + " order by MHID";
}

}  // namespace kx::reminder_sql
