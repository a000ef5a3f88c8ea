/*
 * Runs stored scripts and turns the variables they leave behind into a condition result and a
 * message text. RunDbsScriptMsg takes the condition out of the parameters, runs the rest through
 * the platform, sorts the returned name=value lines and fills both texts from them. The hooks
 * passed with the run let a script send mail; SendScriptMail reads the SMTP settings at the moment
 * of sending.
 */
#include "server/runtime/services/dbs_script_runs.h"

#include <algorithm>
#include <vector>

#include "common/files/password_form.h"
#include "common/text/text_case.h"
#include "server/runtime/server_settings.h"
#include "server/runtime/services/smtp_mail.h"

namespace kx {

namespace {

// A line without '=' is all name: find gives npos and substr then takes the whole line.
std::string NameOf(const std::string& line) { return line.substr(0, line.find('=')); }

void ReplaceEvery(std::string& text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted value, so a value that contains its own "$name" is
    // not replaced again and the loop ends.
    for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
}

// The body's lines as the mail carries them.
std::vector<std::string> BodyLines(const std::string& body) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The text behind the last line break counts as a line even when it is empty: "a\n" gives "a"
    // and "".
    for (size_t end = body.find('\n');; end = body.find('\n', start)) {
        std::string line = body.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

// Returns the error text; an empty string means that the mail went out.
std::string SendScriptMail(const TPlatform::TDbsScriptMail& mail) {
    const TServerIniSettings& smtp = ServerSettings().Ini;
    if (smtp.SmtpServer.empty() || smtp.MailFrom.empty()) return "Není nastaveno SMTP v Product.ini.";
    if (SplitRecipients(mail.Recipients).empty()) return "MAIL_TO has no recipients";
    // The empty last element ends the headers; the lines added after it are the body.
    std::vector<std::string> data = {"From: " + smtp.MailFrom, "To: " + mail.Recipients, "Subject: " + mail.Subject,
                                     "MIME-Version: 1.0", "Content-Type: text/plain; charset=utf-8", ""};
    for (std::string& line : BodyLines(mail.Body)) data.push_back(std::move(line));
    std::string error;
    const std::string host = smtp.SmtpServer + (smtp.SmtpPort.empty() ? "" : ":" + smtp.SmtpPort);
    if (SendSmtpMail(smtp.MailFrom, mail.Recipients, host, data, smtp.SmtpUserName,
                     UnscrambleText(smtp.SmtpPassword), error))
        return {};
    return error.empty() ? "Selhalo odeslání emailu!" : error;
}

}  // namespace

TPlatform::TDbsScriptHooks ServerDbsScriptHooks() {
    TPlatform::TDbsScriptHooks hooks;
    hooks.Mail = SendScriptMail;
    return hooks;
}

std::string FillScriptVariables(std::string text, StringList sortedVariables) {
    // With A=1 and AB=2, "$AB" becomes "2"; from the front, A would turn it into "1B".
    for (auto it = sortedVariables.rbegin(); it != sortedVariables.rend(); ++it) {
        const std::string name = NameOf(*it);
        if (name.empty()) continue;
        // The extra 1 skips the '='; a line that is a bare name gives an empty value.
        ReplaceEvery(text, "$" + name, it->substr(name.size() + (it->size() > name.size() ? 1 : 0)));
    }
    return text;
}

TDbsScriptMsgResult RunDbsScriptMsg(TPlatform& platform, const std::string& params, const std::string& message) {
    TDbsScriptMsgResult result;
    StringList list = ParseParamsText(params);
    const std::string condition = ParamValue(list, "condition");
    if (const int i = IndexOfParam(list, "condition"); i >= 0) list.erase(list.begin() + i);
    std::string variables;
    if (!platform.ExecuteDbsScript(JoinCommaQuoted(list), {}, true, variables, result.Error, ServerDbsScriptHooks()))
        return result;
    result.Ok = true;
    StringList sorted = ParseParamsText(variables);
    // Lines with equal names keep their order, so the backward walk of FillScriptVariables uses
    // the last of them. The order ignores ASCII case, the replacement does not.
    std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
        return AsciiLowerCase(NameOf(a)) < AsciiLowerCase(NameOf(b));
    });
    if (!condition.empty())
        result.Condition = platform.EvaluateCondition(FillScriptVariables(condition, sorted)) ? "1" : "0";
    result.Message = message.empty() ? " " : FillScriptVariables(message, sorted);
    return result;
}

}  // namespace kx
