// Forwarding of unread reminders by mail, and the check of the downloaded
// version list against the one a database keeps.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "server/platform/platform.h"
#include "server/platform/sql/object_sql.h"
#include "server/runtime/scheduler/sched_tasks.h"
#include "server/runtime/services/www_notify.h"

namespace kx {

namespace {

// Reads the same row that SaveVersionInfo writes; the three key values have to agree in both
// places.
constexpr const char* kVersionListSql =
    "select data_binary from conf_solution where sol_id = 0 and section = 'UPDATES' and name = 'UPDATES'";

// A message copied out of the query, so that mailing needs no open cursor. Id is kept for the mark
// written after sending.
struct TReminder {
    std::string Id, From, Subject, Body;
};

std::string ReminderRule() { return std::string(40, '_'); }

}  // namespace

// ---- TSendRemindersTask -----------------------------------------------------

bool TSendRemindersTask::Execute(int) {
    // Loads the list that the loop walks, so it has to come first. ForwardTo logs its own
    // failures, and the task reports success whatever happened to a single user.
    task_.GetMailList();
    for (const TUserMailItem& user : task_.MailList().Items) ForwardTo(user);
    return true;
}

void TSendRemindersTask::ForwardTo(const TUserMailItem& user) {
    // "notSent" leaves out the messages already forwarded to this user.
    std::string sql = "select m.MESSAGE_ID, m.USER_NAME_FROM, m.SUBJECT, m.BODY from MESSAGES m";
    // The mail type chooses the messages: 2 takes all of the user's messages, other types only
    // unread ones, and 1 also drops those with a mark. The mark's NAME is the message id as text,
    // hence the cast: message 17 is left out once a REMINDER_FWD row named "17" exists for the
    // user.
    if (user.MailType == 1)
        sql += " left outer join CONF_USER c on c.USER_NAME = m.USER_NAME_TO and c.SECTION = 'REMINDER_FWD'"
               " and c.NAME = cast(m.MESSAGE_ID as varchar(40))";
    sql += " where m.USER_NAME_TO = :USER_NAME";
    if (user.MailType != 2) sql += " and m.RECEIVED is null";
    // After the outer join a null NAME means that no mark was found. Without this condition the
    // join would filter nothing.
    if (user.MailType == 1) sql += " and c.NAME is null";
    sql += " order by m.MESSAGE_ID";
    std::vector<TReminder> reminders;
    std::string error;
    // The rows are gathered in memory and the transaction ends before the first mail, so a slow
    // mail server does not hold it open.
    const bool read = RunInOwnTransaction(platform_, error, true, [&] {
        ForEachRow(
            platform_, sql,
            [&](TIBSQL& q) {
                reminders.push_back({FieldText(q, 0), FieldText(q, 1), FieldText(q, 2), q.Fields(3).GetAsString()});
            },
            [&](TIBSQL& q) { q.ParamByName("USER_NAME").SetAsString(user.UserName); });
        return true;
    });
    if (!read) {
        host_.Log().LogError("SCHEDULER " + error);
        return;
    }
    // Nothing to forward means no mail, not an empty overview.
    if (reminders.empty()) return;
    const std::string& alias = host_.Entry().Alias;
    std::string body = "Přehled nepřečtených připomenutí\r\n  z databáze " +
                       (alias.empty() ? host_.Entry().Name : alias) + "\r\n" + ReminderRule() + "\r\n";
    // All messages go into one mail, each closed by a rule of forty underscores; the message line
    // is left out when the body is empty.
    for (const TReminder& r : reminders) {
        body += r.Subject + "\r\nOdesílatel: " + r.From + "\r\n";
        if (!r.Body.empty()) body += "Zpráva: " + r.Body + "\r\n";
        body += " \r\n" + ReminderRule() + "\r\n";
    }
    bool sent = false;
    // Each address gets a mail of its own, and a failure at one does not stop the others. A single
    // success is enough for the messages to count as forwarded.
    for (const TEmailItem& email : user.Emails) {
        if (!HeaderSafe(email.Address)) continue;
        std::vector<std::string> lines =
            TextMail(host_.ServerName(), email.Address, std::string(kSchedProductServer) + " reminders", body);
        if (Send(email.Address, lines, error)) {
            LogSent(email.Address, false);
            sent = true;
        } else {
            host_.Log().LogError("......... Odeslání selhalo (" + smtpServer_ + ":" + smtpPort_ + ")");
            host_.Log().LogError("......... " + error);
        }
    }
    // Without a mark the messages stay eligible, so the next run tries them again.
    if (!sent) return;
    // Marks only for messages that went out, under the recipient; a mark
    // already there stays.
    const bool marked = RunInOwnTransaction(platform_, error, false, [&] {
        for (const TReminder& r : reminders) {
            // Caught for each message, so one refused insert does not keep the remaining marks
            // from being tried.
            try {
                ExecBound(platform_,
                          "insert into CONF_USER (USER_NAME, SECTION, NAME, DATA) values (:U, 'REMINDER_FWD', :N, '1')",
                          {{"U", user.UserName}, {"N", r.Id}});
            } catch (const std::exception&) {
            }
        }
        return true;
    });
    if (!marked) host_.Log().LogError("SCHEDULER " + error);
}

// ---- TCheckUpdatesTask ------------------------------------------------------

bool SendVersionReminder(TPlatform& platform, const std::string& stored, const std::string& fresh,
                         std::string& errorText, const std::string& remindTo) {
    return NotifyUsers(platform, stored, fresh, errorText, UpperCaseUser(remindTo));
}

// Updates the row and inserts it only when the update touched nothing, both inside one
// transaction. The first run thus creates the row and later runs replace its content.
void SaveVersionInfo(TPlatform& platform, const std::string& fresh) {
    std::string error;
    RunInOwnTransaction(platform, error, false, [&] {
        const int64_t updated = ExecBound(platform,
                                          "update conf_solution set data_binary = :V, data = 1 where sol_id = 0 and "
                                          "section = 'UPDATES' and name = 'UPDATES'",
                                          {{"V", fresh}});
        if (updated == 0)
            ExecBound(platform,
                      "insert into conf_solution (sol_id, section, name, data, data_binary) "
                      "values (0, 'UPDATES', 'UPDATES', 1, :V)",
                      {{"V", fresh}});
        return true;
    });
}

bool TCheckUpdatesTask::Execute(int) {
    std::string www, service, remindTo;
    task_.GetCheckWWW(www, service, remindTo);
    // The name is appended directly, so dataFolder_ has to end with a path separator.
    std::ifstream in(dataFolder_ + "versions.xml", std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    // A list that has not been downloaded yet is logged but is no failure of the task.
    if (!in || in.bad()) {
        host_.Log().LogError("......... new versions was not checked yet. " + dataFolder_);
        return true;
    }
    const std::string fresh = text.str();
    std::string stored;
    std::string error;
    RunInOwnTransaction(platform_, error, true, [&] {
        stored = SelectText(platform_, kVersionListSql);
        return true;
    });
    // Both sides trimmed: white space around the file never counts as news.
    if (TrimWhiteSpace(stored) == TrimWhiteSpace(fresh)) return true;
    // The users are told first and the list is stored afterwards. If the notice fails, the old
    // list stays in the database, so the next run sees the same difference and tries again.
    if (!SendVersionReminder(platform_, stored, fresh, error, remindTo)) {
        host_.Log().LogError("......... sendVersionInfoReminder failed: " + error);
        return false;
    }
    SaveVersionInfo(platform_, fresh);
    return true;
}

}  // namespace kx
