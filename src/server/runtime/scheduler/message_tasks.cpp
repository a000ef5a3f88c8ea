// Filter, script and message tasks: each computes a message and mails it.
#include <filesystem>
#include <sstream>

#include "common/logging/errors.h"
#include "common/templates/template_header.h"
#include "common/text/str_utils.h"
#include "server/platform/platform.h"
#include "server/runtime/scheduler/sched_tasks.h"
#include "common/files/folders.h"
#include "server/runtime/commands/reports/inline_sheet.h"
#include "server/runtime/services/dbs_script_runs.h"
#include "server/runtime/services/mht_builder.h"

namespace kx {

namespace {

// Lists a user's values as NAME=value lines, the group's own first and then USER_NAME and
// EMAIL_TO. With withDollar each name gets a leading dollar sign, so "DEPT=5" becomes "$DEPT=5".
// TFilterTask passes the dollar form to the process template and uses the plain form to fill the
// condition, the recipients and the message.
StringList UserValues(const TRecipientGroup& group, bool withDollar) {
    StringList values;
    for (const std::string& v : group.Values) values.push_back((withDollar ? "$" : "") + v);
    values.push_back(std::string(withDollar ? "$" : "") + "USER_NAME=" + group.UserName);
    values.push_back(std::string(withDollar ? "$" : "") + "EMAIL_TO=" + TrimWhiteSpace(group.Recipients));
    return values;
}

std::string TaskQuoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

// ---- TFilterTask ------------------------------------------------------------

bool TFilterTask::Execute(int solutionId) {
    // The filter is loaded and computed anew for each recipient group, because a user's own values
    // are among its parameters and may change the sheet, the condition and the mail. An exception
    // for one group ends the whole run, and later groups get nothing.
    std::vector<TRecipientGroup> groups;
    if (!ResolveRecipients(solutionId, groups)) return false;
    const int kind = task_.GetMessageKind();
    if (groups.empty() && kind >= 1 && kind <= 3) host_.Log().LogInfo(kNoRecipients);
    // Stays false when no group gets as far as its condition; otherwise it holds the outcome of
    // the last group that did.
    bool result = false;
    for (const TRecipientGroup& group : groups) {
        // A copy, because the variables in it are filled in below while the group stays as
        // resolved.
        std::string recipients = group.Recipients;
        if (recipients.empty()) host_.Log().LogInfo(kNoRecipients);
        if (!IsSmtpConfigured()) host_.Log().LogInfo(kNoSmtp);
        if (recipients.empty() || !IsSmtpConfigured()) {
            // HasRecipients looks at the task's own recipient text, not at this group. When that
            // text is set, a mail was plainly expected and the task fails; otherwise the group is
            // just passed over.
            if (HasRecipients()) throw EKxError(std::string(kMailFailed) + " Není nastaveno SMTP v Product.ini.");
            continue;
        }
        StringList params = {"SOL_ID=" + std::to_string(solutionId)};
        if (group.IsUser)
            for (const std::string& v : UserValues(group, true)) params.push_back(v);
        const TTemplateStorage storage = task_.GetTaskStorage();
        std::ostringstream filter;
        std::string error, lastUpdate;
        if (!platform_.GetTemplate(BuildTemplateParams(storage, 4, solutionId), filter, error, lastUpdate))
            throw EKxError("Šablona " + TaskQuoted(storage.Location) + " nebyla nalezena.\\n" + error);
        std::ostringstream sheet;
        std::string sheetName, valuesText, warning;
        if (!platform_.GetInlineObjectsSheet(filter.str(), JoinCommaQuoted(params), {}, {}, sheetName, valuesText,
                                             sheet, error, warning))
            throw EKxError("Process template " + TaskQuoted(storage.Location) + " failed.\\n" + error);
        // The sheet's computed values come back as parameter text and become the variables for the
        // condition, the recipients and the body.
        StringList values = ParseParamsText(valuesText);
        if (group.IsUser)
            for (const std::string& v : UserValues(group, false)) values.push_back(v);
        // The sort is stable and the user's values were appended last, so where both sides have
        // the same name the computed one stays in front.
        values = SortedValues(std::move(values));
        const std::string condition = FillScriptVariables(task_.GetCondition(), values);
        recipients = FillScriptVariables(recipients, values);
        // Variables are already filled in when the condition is evaluated. No condition means that
        // the mail goes out; a condition that is not met sends nothing and still counts as
        // success.
        result = condition.empty() || EvaluateCondition(condition)
                     ? SendMessage(solutionId, recipients, sheet.str(), values)
                     : true;
    }
    return result;
}

// Sends one mail in the form chosen by the message kind: 1 is the task's text, 2 the computed
// sheet as a page, 3 a report. A kind out of range or a line break in a header value gives false,
// while a mail that fails to go out throws.
bool TFilterTask::SendMessage(int solutionId, const std::string& recipients, const std::string& sheet,
                              const StringList& values) {
    const int kind = task_.GetMessageKind();
    if (kind < 1 || kind > 3) return false;
    if (!HeaderSafe(recipients)) return false;
    std::string error;
    bool sent = false;
    if (kind == 1) {
        std::string body = task_.GetMessageText();
        // A text without a dollar sign has nothing to fill in and is sent unchanged.
        if (body.find('$') != std::string::npos) body = FillScriptVariables(body, values);
        sent = Send(recipients, TextMail(SenderName(), recipients, name_, body), error);
    } else if (kind == 2) {
        const std::string xsl = (std::filesystem::path(GetAppRootFolder()) / "Templates" / "TreeGrid.xsl").string();
        const TMHTInput headers = MailHeaders(recipients);
        std::string mht;
        // The page is built with the mail headers already in it, so SendMht only has to split it
        // into lines.
        if (!TreeGridPage(sheet, xsl, mht, error, &headers)) throw EKxError(error);
        sent = SendMht(recipients, mht, error);
    } else {
        sent = SendMht(recipients, ReportMail(solutionId, values, recipients), error);
    }
    if (!sent) {
        // The SMTP error line is left out of the log for kind 2.
        LogSendFailure(recipients, error, kind != 2);
        throw EKxError(kMailFailed);
    }
    LogSent(recipients);
    return true;
}

// ---- TDBScriptTask ----------------------------------------------------------

void TDBScriptTask::Fail(const std::string& error) {
    // The status carries the error for whoever watches the task; the log line mentions an
    // exception only when there is a text for it.
    SetStatus("[DBS " + name_ + "] CHYBA " + error);
    if (error.empty()) host_.Log().LogError("......... DBS CHYBA: Provedení skriptu selhalo");
    else host_.Log().LogError("......... DBS CHYBA: Provedení skriptu selhalo, vyjímka " + error);
}

// Sends a mail that the script itself asks for. A failure is logged, shown in the status and
// returned as false instead of thrown, so it does not break into the running script.
bool TDBScriptTask::SendMessage(const std::string& text, const std::string& recipients) {
    if (!HeaderSafe(recipients)) return false;
    SetStatus("[DBS " + name_ + "] Odeslání emailu " + recipients);
    std::string error;
    if (!Send(recipients, TextMail(SenderName(), recipients, name_, text), error)) {
        LogSendFailure(recipients, error, true);
        SetStatus("[DBS " + name_ + "] CHYBA " + kMailFailed);
        return false;
    }
    LogSent(recipients);
    return true;
}

bool TDBScriptTask::Execute(int solutionId) {
    // Semicolons become commas, so "a;b" is passed on as "a,b".
    std::string recipients = ReplaceAll(task_.GetRecipients(), ";", ",");
    if (recipients.empty()) host_.Log().LogInfo(kNoRecipients);
    if (!IsSmtpConfigured()) host_.Log().LogInfo(kNoSmtp);
    const std::string params = BuildTemplateParams(task_.GetTaskStorage(), 6, solutionId);
    TPlatform::TDbsScriptHooks hooks;
    std::string results, error;
    // The script has work to do besides the mail, so it runs even when no mail can be sent. It
    // then gets no mail hook and its results are not used.
    if (!(IsSmtpConfigured() && HasRecipients())) {
        SetStatus("[DBS " + name_ + "] Zpracování ");
        if (platform_.ExecuteDbsScript(params, {}, false, results, error, hooks)) SetStatus({});
        else Fail(error);
        if (HasRecipients())
            host_.Log().LogError(
                "......... DBS: Skript byl proveden OK, Selhalo odeslání emailu! Není nastaveno SMTP v Product.ini.");
        return true;
    }
    host_.Log().LogInfo("......... DBS: Provedení skriptu a výpočet zprávy");
    // Set only on the path where SMTP is configured. The outcome of SendMessage is dropped, and
    // the script gets an empty string either way.
    hooks.Mail = [this](const TPlatform::TDbsScriptMail& mail) {
        SendMessage(mail.Body, mail.Recipients);
        return std::string();
    };
    if (!platform_.ExecuteDbsScript(params, {}, true, results, error, hooks)) {
        Fail(error);
        return false;
    }
    host_.Log().LogInfo("........... DBS: Skript byl proveden OK");
    // The script's results serve as variables, so the condition and the recipients can be filled
    // in only after the run.
    const StringList values = SortedValues(ParseParamsText(results));
    const std::string condition = FillScriptVariables(task_.GetCondition(), values);
    recipients = FillScriptVariables(recipients, values);
    // A condition that is not met is a normal end: the script has done its work and only the mail
    // is left out.
    if (!condition.empty() && !EvaluateCondition(condition)) {
        host_.Log().LogInfo("........... DBS: Skript byl proveden OK, neodesílat zprávu (" + condition + ")");
        return true;
    }
    host_.Log().LogInfo("........... DBS: Skript byl proveden OK, odesílání zprávy ...");
    const int kind = task_.GetMessageKind();
    // This task mails kinds 1 and 3. Another kind, or a line break in a header value, ends the run
    // without a mail but as a success, since the script has already run.
    if ((kind != 1 && kind != 3) || !HeaderSafe(recipients)) return true;
    bool sent = false;
    if (kind == 1) {
        std::string body = task_.GetMessageText();
        if (body.find('$') != std::string::npos) body = FillScriptVariables(body, values);
        SetStatus("[DBS " + name_ + "] Odeslání emailu " + recipients);
        sent = Send(recipients, TextMail(SenderName(), recipients, name_, body), error);
    } else {
        // The report can take a while, so the status first shows its parameters and turns to the
        // mail once the report is ready.
        SetStatus("[DBS " + name_ + "] Sestava " + ReportParams(solutionId, values));
        const std::string mht = ReportMail(solutionId, values, recipients);
        SetStatus("[DBS " + name_ + "] Odeslání emailu " + recipients);
        sent = SendMht(recipients, mht, error);
    }
    if (!sent) {
        LogSendFailure(recipients, error, true);
        SetStatus("[DBS " + name_ + "] CHYBA " + kMailFailed);
        // The final mail belongs to the task itself, so its failure is thrown, unlike that of a
        // mail sent through the hook.
        throw EKxError(kMailFailed);
    }
    LogSent(recipients);
    return true;
}

// ---- TMessageTask -----------------------------------------------------------

bool TMessageTask::Execute(int solutionId) {
    std::vector<TRecipientGroup> groups;
    if (!ResolveRecipients(solutionId, groups)) return false;
    const int kind = task_.GetMessageKind();
    if (groups.empty() && kind >= 1 && kind <= 3) host_.Log().LogInfo(kNoRecipients);
    // Starts as true, so an empty group list or groups that are passed over leave the task
    // successful. TFilterTask starts from false.
    bool result = true;
    for (const TRecipientGroup& group : groups) {
        if (group.Recipients.empty()) host_.Log().LogInfo(kNoRecipients);
        if (!IsSmtpConfigured()) host_.Log().LogInfo(kNoSmtp);
        if (group.Recipients.empty() || !IsSmtpConfigured()) continue;
        // HeaderSafe has logged the reason already; the group counts as failed and the next one is
        // still tried.
        if (!HeaderSafe(group.Recipients)) {
            result = false;
            continue;
        }
        std::string error;
        if (kind == 3) {
            // Only a user group hands values to the report. A plain recipient list gets the report
            // with its stored parameters alone.
            StringList values = group.IsUser ? group.Values : StringList{};
            if (group.IsUser) {
                values.push_back("USER_NAME=" + group.UserName);
                values.push_back("EMAIL_TO=" + TrimWhiteSpace(group.Recipients));
            }
            if (!SendMht(group.Recipients, ReportMail(solutionId, values, group.Recipients), error)) {
                LogSendFailure(group.Recipients, error, true);
                // A report that cannot be mailed stops the remaining groups, whereas a failed text
                // mail below lets them go on.
                throw EKxError(kMailFailed);
            }
            LogSent(group.Recipients);
            continue;
        }
        // Kind 3 is dealt with above, so whatever is left and is not a plain text is passed over
        // without touching the result.
        if (kind != 1) continue;
        if (Send(group.Recipients, TextMail(SenderName(), group.Recipients, name_, task_.GetMessageText()), error)) {
            LogSent(group.Recipients);
            continue;
        }
        // The failure counts, and the next group still gets its mail.
        result = false;
        host_.Log().LogError("......... Odeslání selhalo (" + smtpServer_ + ":" + smtpPort_ + ")");
        host_.Log().LogError("......... " + error);
    }
    return result;
}

}  // namespace kx
