/*
 * Gives the scheduler's tasks their common ground: who gets a mail, how it is put together, how it
 * is sent and what is logged about it. A task first resolves its recipient groups, then checks the
 * header values, builds text lines or a finished MHT page, and passes them to Send, through which
 * both forms go out. The SMTP settings are read once, when the task is constructed. Failures are
 * mostly handed back as false with an error text, but a report that cannot be built throws. The
 * status text is shared under a lock.
 */
#include "server/runtime/scheduler/sched_task.h"

#include <algorithm>
#include <ctime>

#include "common/expr/expression_evaluation.h"
#include "common/files/password_form.h"
#include "common/text/str_utils.h"
#include "server/platform/platform.h"
#include "server/platform/sql/object_sql.h"
#include "common/logging/errors.h"
#include "common/templates/template_header.h"
#include "server/runtime/commands/reports/report_mht.h"
#include "server/runtime/server_settings.h"
#include "server/runtime/services/mht_builder.h"
#include "server/runtime/services/smtp_mail.h"

namespace kx {

namespace {

bool TaskHasBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// Without an equals sign find gives npos and the whole line is the name: "DEPT=5" and "DEPT" both
// give "DEPT".
std::string TaskValueName(const std::string& line) { return line.substr(0, line.find('=')); }

}  // namespace

// Splits at CR, LF or CRLF and keeps empty lines. The rest after the last break is always added,
// so an empty text gives one empty line and "a\r\nb\n" gives "a", "b" and "".
std::vector<std::string> MailBodyLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            // Steps over the LF of a CRLF pair, which would otherwise add an empty line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    lines.push_back(line);
    return lines;
}

std::string MailDateText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Day and month names come from fixed tables, so the mail's date stays English under any
    // locale.
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The offset in minutes east of UTC. The sign is printed apart and labs is used for both
    // parts: 7200 seconds give 120 and "+0200", -12600 seconds give -210 and "-0330".
    const long offset = local.tm_gmtoff / 60;
    char text[64];
    std::snprintf(text, sizeof text, "%s, %d %s %d %02d:%02d:%02d %c%02ld%02ld", kDays[local.tm_wday], local.tm_mday,
                  kMonths[local.tm_mon], local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec,
                  offset < 0 ? '-' : '+', std::labs(offset) / 60, std::labs(offset) % 60);
    return text;
}

StringList SortedValues(StringList values) {
    // Compares names only, and being stable leaves lines with the same name in the order they came
    // in.
    std::stable_sort(values.begin(), values.end(),
                     [](const std::string& a, const std::string& b) { return TaskValueName(a) < TaskValueName(b); });
    return values;
}

TSchedulerTask::TSchedulerTask(TSchedTaskHost& host, TPlatform& platform, TScheduledTaskTemplate& task,
                               std::string name, const std::string& className)
    : host_(host), platform_(platform), task_(task), name_(std::move(name)), number_(TExprEvaluator::Number(".")),
      general_(TExprEvaluator::General()) {
    // Copied once, so a later change of the settings does not reach a task that already exists.
    // The password is kept in its stored form until Send needs it.
    const TServerIniSettings& ini = ServerSettings().Ini;
    smtpServer_ = ini.SmtpServer;
    smtpPort_ = ini.SmtpPort;
    mailFrom_ = ini.MailFrom;
    smtpUser_ = ini.SmtpUserName;
    smtpPassword_ = ini.SmtpPassword;
    status_ = "Allocated " + className + (name_.empty() ? "" : ", template " + name_);
}

std::string TSchedulerTask::GetStatus() const {
    // The copy is made while the lock is held, so a reader on another thread never meets a
    // half-written text.
    std::lock_guard guard(statusLock_);
    return status_;
}

void TSchedulerTask::SetStatus(const std::string& text) {
    std::lock_guard guard(statusLock_);
    status_ = text;
}

bool TSchedulerTask::HasRecipients() const {
    // Message kind 0 means no message at all, so recipients entered for it do not count; nor does
    // a text of white space.
    return task_.GetMessageKind() != 0 && !TrimWhiteSpace(task_.GetRecipients()).empty();
}

// The user name and password are not required here, only the server and the sender.
bool TSchedulerTask::IsSmtpConfigured() const { return !smtpServer_.empty() && !mailFrom_.empty(); }

// Fills groups by the type of the task's list: 0 is the task's own recipient text as one group, 1
// the listed users, and anything else the rows of the list's SQL statement. False means that there
// is no message or the statement failed; true may still come with no groups, or with a group whose
// recipients are empty, and callers have to check both.
bool TSchedulerTask::ResolveRecipients(int solutionId, std::vector<TRecipientGroup>& groups) {
    groups.clear();
    if (task_.GetMessageKind() == 0) return false;
    task_.GetMailList();
    TUserMailList& list = task_.MailList();
    if (list.ListType == 0) {
        groups.push_back({ReplaceAll(task_.GetRecipients(), ";", ","), false, {}, {}});
        return true;
    }
    if (list.ListType == 1) {
        for (const TUserMailItem& user : list.Items) groups.push_back({user.GetEmails(), true, user.UserName, {}});
        return true;
    }
    // The list's statement is the task's writer's SQL text: it runs with his rights.
    std::string error;
    TPlatform* writers = platform_.TemplateSqlPlatform(BuildTemplateParamsEx(name_, {}, tkSchedTask, solutionId),
                                                       "sht", error);
    // A null platform skips the statement and leads to the same log line below, with the error set
    // by the call above.
    const bool ok = writers != nullptr && RunInOwnTransaction(*writers, error, true, [&] {
        TPlatformSQL sql(*writers, list.SQL);
        // The statement may name the solution either way; a spelling that it does not use is
        // passed over.
        for (const char* name : {"SOL_ID", "$SOL_ID"})
            if (TIBXSQLVAR* p = sql.FindParam(name)) p->SetAsInteger(solutionId);
        sql.ExecQuery();
        while (!sql.Eof()) {
            const int userField = sql.GetFieldIndex("USER_NAME"), mailField = sql.GetFieldIndex("EMAIL_TO");
            // Both columns are needed to form a group. A result without them ends the loop and
            // gives no groups, though the call itself succeeds.
            if (userField < 0 || mailField < 0) break;
            TRecipientGroup group;
            group.IsUser = true;
            group.UserName = FieldText(sql, userField);
            group.Recipients = FieldText(sql, mailField);
            // A row without a user name or without an address is left out.
            if (!group.UserName.empty() && !group.Recipients.empty()) {
                for (int i = 0; i < sql.FieldCount(); ++i) {
                    if (i == userField || i == mailField) continue;
                    // The remaining columns become the user's values: a column DEPT holding 5 is
                    // stored as "DEPT=5" and can later be used as a variable.
                    group.Values.push_back(sql.Fields(i).GetName() + "=" + FieldText(sql, i));
                }
                groups.push_back(std::move(group));
            }
            sql.Next();
        }
        sql.Close();
        return true;
    });
    if (!ok) host_.Log().LogError("SCHEDULER " + error);
    return ok;
}

bool TSchedulerTask::EvaluateCondition(const std::string& condition) {
    // The namespace is needed, because inside the class the plain name finds this one-argument
    // method and hides the free function.
    return kx::EvaluateCondition(number_, general_, condition);
}

std::string TSchedulerTask::SenderName() const { return host_.ServerName() + " - " + host_.Entry().Alias; }

std::vector<std::string> TSchedulerTask::TextMail(const std::string& from, const std::string& recipients,
                                                  const std::string& subject, const std::string& body) const {
    // The texts are UTF-8 in memory and go out as they are.
    std::vector<std::string> lines = {"From: " + from + "<" + mailFrom_ + ">",
                                      "To: " + recipients,
                                      "Date: " + MailDateText(),
                                      "Subject: " + subject,
                                      "X-mailer: " + host_.ServerName(),
                                      "Content-Type: text/plain; charset=\"utf-8\"",
                                      ""};
    // The empty line that closes the list above ends the headers; everything from here on is body.
    for (std::string& line : MailBodyLines(body)) lines.push_back(std::move(line));
    return lines;
}

// Checks the four texts that go into mail headers: the recipients, the task's name, the alias and
// the server name. A line break in one of them would start a new header line. Callers run this
// before they build the mail, and a refusal is logged here, with the breaks turned into blanks so
// that it stays one log line.
bool TSchedulerTask::HeaderSafe(const std::string& recipients) {
    if (!TaskHasBreak(recipients) && !TaskHasBreak(name_) && !TaskHasBreak(host_.Entry().Alias) &&
        !TaskHasBreak(host_.ServerName()))
        return true;
    host_.Log().LogError("......... Příjemce nebo název úlohy obsahuje konec řádku, e-mail nebyl odeslán: " +
                         ReplaceAll(ReplaceAll(recipients, "\r", " "), "\n", " "));
    return false;
}

bool TSchedulerTask::Send(const std::string& recipients, const std::vector<std::string>& lines,
                          std::string& error) const {
    // The password is turned into its plain form only for this call.
    return SendSmtpMail(mailFrom_, recipients, smtpServer_ + ":" + smtpPort_, lines, smtpUser_,
                        UnscrambleText(smtpPassword_), error);
}

void TSchedulerTask::LogSendFailure(const std::string& recipients, const std::string& error, bool withError) {
    // Written as information; the error itself is raised or logged by the caller. The password is
    // not among the lines.
    TSchedLog& log = host_.Log();
    log.LogInfo("Failed email send with params:");
    log.LogInfo(" MailFrom=" + mailFrom_);
    log.LogInfo(" Recipients=" + recipients);
    log.LogInfo(" Server=" + smtpServer_ + ":" + smtpPort_);
    log.LogInfo(" UserName=" + smtpUser_);
    if (withError) log.LogInfo(" SMTP error message=" + error);
}

TMHTInput TSchedulerTask::MailHeaders(const std::string& recipients) const {
    TMHTInput headers;
    headers.subject = name_;
    headers.recipient = recipients;
    headers.senderName = SenderName();
    headers.senderAddress = mailFrom_;
    return headers;
}

std::string TSchedulerTask::ReportParams(int solutionId, const StringList& values) const {
    std::string params = BuildTemplateParams(task_.GetReportStorage(), 1, solutionId);
    StringList rest;
    for (const std::string& v : values) {
        const std::string name = TaskValueName(v);
        // Values under these three names are held back from the report: of "location=x" and
        // "DEPT=5" only the second is appended.
        if (name != "location" && name != "extension" && name != "user") rest.push_back(v);
    }
    // The comma is added only when something follows it.
    if (!rest.empty()) params += "," + JoinCommaQuoted(rest);
    return params;
}

std::string TSchedulerTask::ReportMail(int solutionId, const StringList& values, const std::string& recipients) {
    const TMHTInput headers = MailHeaders(recipients);
    std::string mht, error;
    // Unlike Send, a failure here throws, so callers get a complete page or none.
    if (!InlineReportAsMHT(platform_, ReportParams(solutionId, values), nullptr, mht, error, &headers))
        throw EKxError(error);
    return mht;
}

bool TSchedulerTask::SendMht(const std::string& recipients, const std::string& mht, std::string& error) const {
    std::vector<std::string> lines;
    size_t start = 0;
    // Cuts the page at CRLF into the lines that Send expects. The piece after the last break is
    // added too, so "a\r\nb" gives "a" and "b", and a page ending in CRLF gives a last empty line.
    // A lone LF stays inside its line.
    for (size_t end = mht.find("\r\n");; end = mht.find("\r\n", start)) {
        lines.push_back(mht.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return Send(recipients, lines, error);
}

// The leading dots set the line under its task in the log; the reminder task asks for it without
// them.
void TSchedulerTask::LogSent(const std::string& recipients, bool dotted) {
    host_.Log().LogInfo(std::string(dotted ? "......... " : "") + "email odeslán " + recipients);
}

}  // namespace kx
