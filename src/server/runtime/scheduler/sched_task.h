#pragma once
// The base of the scheduler's tasks: one task object runs one due scheduled
// task template on the scheduler's thread. It resolves the recipient
// groups (the template's addresses, its users, or the rows of its SQL
// statement), evaluates the message condition, builds the text mail and
// sends it through the server's SMTP settings.
#include <mutex>
#include <string>
#include <vector>

#include "common/expr/expr_evaluator.h"
#include "common/templates/schedules/sched_task_template.h"
#include "common/text/param_list.h"
#include "server/runtime/scheduler/sched_log.h"
#include "server/runtime/scheduler/service_db_list.h"

namespace kx {

class TPlatform;
struct TMHTInput;

// What a task needs of the worker that runs it.
class TSchedTaskHost {
public:
    virtual ~TSchedTaskHost() = default;
    virtual TSchedLog& Log() = 0;
    virtual const std::string& ServerName() const = 0;
    virtual const TServiceDbEntry& Entry() const = 0;
};

inline constexpr const char* kSchedProductServer = "Kartex4 - Server";
inline constexpr const char* kNoRecipients = "......... Napl. úloha nemá nastaveny příjemce";
inline constexpr const char* kNoSmtp = "......... Není nastaveno SMTP v Product.ini.";
inline constexpr const char* kMailFailed = "Selhalo odeslání emailu!";

// One mail of a task: the recipients text and, for a user of the mail
// list, his name and values.
struct TRecipientGroup {
    std::string Recipients;
    bool IsUser = false;
    std::string UserName;
    StringList Values;  // name=value
};

class TSchedulerTask {
public:
    TSchedulerTask(TSchedTaskHost& host, TPlatform& platform, TScheduledTaskTemplate& task, std::string name,
                   const std::string& className);
    virtual ~TSchedulerTask() = default;
    TSchedulerTask(const TSchedulerTask&) = delete;
    TSchedulerTask& operator=(const TSchedulerTask&) = delete;

    std::string GetStatus() const;
    void SetStatus(const std::string& text);
    bool HasRecipients() const;
    bool IsSmtpConfigured() const;
    // The groups in order; false when the message kind is 0 or the mail
    // list's statement failed (logged).
    bool ResolveRecipients(int solutionId, std::vector<TRecipientGroup>& groups);
    bool EvaluateCondition(const std::string& condition);
    // solutionId: of the template in a 4.x database, -1 in a 3.x one.
    virtual bool Execute(int solutionId) = 0;

protected:
    // The header lines, an empty line and the body. from: the sender's name.
    std::vector<std::string> TextMail(const std::string& from, const std::string& recipients,
                                      const std::string& subject, const std::string& body) const;
    std::string SenderName() const;
    // false with the SMTP error text.
    bool Send(const std::string& recipients, const std::vector<std::string>& lines, std::string& error) const;
    // The diagnostic lines after a failed mail (never the password).
    void LogSendFailure(const std::string& recipients, const std::string& error, bool withError);
    void LogSent(const std::string& recipients, bool dotted = true);
    // The headers of a page or report mail to the recipients.
    TMHTInput MailHeaders(const std::string& recipients) const;
    // The report's request: its stored template, then the values (without
    // location, extension and user).
    std::string ReportParams(int solutionId, const StringList& values) const;
    // The report as one MHT mail; raises its error text when it cannot be built.
    std::string ReportMail(int solutionId, const StringList& values, const std::string& recipients);
    // An MHT message as it stands.
    bool SendMht(const std::string& recipients, const std::string& mht, std::string& error) const;
    // A header text with a line break in it would make lines of its own:
    // such a group is logged and skipped.
    bool HeaderSafe(const std::string& recipients);

    TSchedTaskHost& host_;
    TPlatform& platform_;
    TScheduledTaskTemplate& task_;
    std::string name_;  // the template's name: the subject of its mails
    TExprEvaluator number_;
    TExprEvaluator general_;
    std::string smtpServer_, smtpPort_, mailFrom_, smtpUser_, smtpPassword_;

private:
    mutable std::mutex statusLock_;
    std::string status_;
};

// The body lines of a text: CR LF, CR or LF end a line.
std::vector<std::string> MailBodyLines(const std::string& text);
// "Sat, 19 Dec 2026 09:30:00 +0100" of now, local time.
std::string MailDateText();
// Values sorted by name, so that a longer name is replaced before a shorter
// one that begins it.
StringList SortedValues(StringList values);

}  // namespace kx
