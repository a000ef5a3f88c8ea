// Requests of the session that carry documents: relation links, security
// copies, messages, SQL texts, database scripts and client log packages; and
// the chosen themes as requests take them.
#include "client/core/connections/connection_rec.h"
#include "client/core/session/open_databases.h"
#include "client/core/session/session_rows.h"
#include "common/files/version_info.h"
#include "common/text/quoted_pair.h"

namespace kx {

void TKartexOpenDatabase::LinkObjectsRelations(const TRPL_KEYS* froms, const TRPL_KEY& to, const TRPL_KEY& relation) {
    if (!froms) return;
    SendStream(LinkRowsDataSet(*froms, to, relation), "linkObjectsRelations", "");
}

void TKartexOpenDatabase::CopySecurityRights(const std::string& params, const TRPL_KEY& from, const TRPL_KEYS& tos) {
    std::string document;
    try {
        document = CopySecurityDocument(from, tos);
    } catch (const EKxError&) {
        return;  // no document, nothing to send
    }
    SendStream(document, "copySecurityRights", params);
}

void TKartexOpenDatabase::InsertMessage(TReminderData& reminder) {
    const std::string rows = MessageDataSet(reminder, Generation());
    SendStream(rows, "sqlExecParams", MessageStatement(reminder, Generation(), true));
}

void TKartexOpenDatabase::UpdateMessage(TReminderData& reminder) {
    const std::string rows = MessageDataSet(reminder, Generation());
    SendStream(rows, "sqlExecParams", MessageStatement(reminder, Generation(), false));
}

int TKartexOpenDatabase::SendSqlTxt(TBaseDataCMM& sender, const std::string& text) {
    if (text.empty()) return -1;
    sender.SendStream(text, "sqlTxt", "");
    return 0;
}

int TKartexOpenDatabase::ExecuteDbsScript(TBaseDataCMM& sender, const TTemplateStorage& storage,
                                          const std::string& script, const std::string& params) {
    if (!script.empty())
        sender.SendStream(script, "executeDbsScript", params);
    else  // the server runs the stored script
        sender.SendStream(" ", "executeDbsScript", BuildTemplateParams(storage, tkDBSetup, -1) + "," + params);
    return 0;
}

void TKartexOpenDatabase::SendClientLogPackage() {
    if (!SendClientLogs || !ClientLogPacker || !Connection) return;
    if (VersionStrToInt(Connection->ServerVersion.str()) < VersionStrToInt("4.0.6.26")) return;
    std::string stamp = DbInfo.ClientLogsStamp;
    const std::string package = ClientLogPacker(DbInfo.ClientLogsStamp, stamp);
    if (package.empty()) return;
    DbInfo.ClientLogsStamp = stamp;
    SendStream(package, "setClientLogs",
               QuotedPair("clogs=" + stamp) + "," + QuotedPair("cversion=" + ClientVersionText) + "," +
                   QuotedPair("cdate=" + ClientDateText));
}

std::string TKartexOpenDatabase::WriteCheckedThemeKeys() const {
    TRPL_KEYS keys;
    for (const TThemeData& theme : Themes.Themes())
        if (theme.Selected) keys.push_back(theme.Key);
    return KeyRowsDataSet(keys, true);
}

std::string TKartexOpenDatabase::CheckedThemesText(const std::string& noneText, const std::string& allText,
                                                   int maxNames) const {
    const int chosen = Themes.CheckedThemeCount();
    if (chosen == Themes.ThemeCount()) return allText;
    if (chosen == 0) return noneText;
    std::string text;
    int taken = 0;
    for (const TThemeData& theme : Themes.Themes()) {
        if (!theme.Selected) continue;
        if (maxNames > 0 && taken == maxNames) return text + ", ...";
        text += (taken++ ? ", " : "") + theme.Name;
    }
    return text;
}

}  // namespace kx
