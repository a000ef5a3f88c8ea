// Users of a database: their SECURITY_USERS rows and their accounts on the
// database server. An account statement runs last, so that a refused one
// leaves no row; an account made for a transaction that then fails is
// dropped again.
#include <algorithm>
#include <ostream>
#include <vector>

#include "common/files/password_form.h"
#include "common/logging/errors.h"
#include "common/records/dataset_writer.h"
#include "common/text/text_case.h"
#include "common/xml/xml_document.h"
#include "server/db/ib_database.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/sql/record_batch.h"
#include "server/platform/security/security_admin.h"

namespace kx {
namespace {

// A failed account call fails the operation with the provider's text.
void CheckAccountCall(TPlatform& p, bool ok) {
    if (ok) return;
    const std::string error = p.GetDatabase()->GetLastError();
    throw EKxError(error.empty() ? "UNSPECIFIED_ERROR" : error);
}

// The password of a row: the stored-password form turned back; never empty.
std::string RowPassword(const XmlNode& row) {
    std::string password = UnscrambleText(RowText(row, "PASSWORD"));
    if (password.empty()) throw EKxError("Empty password");
    return password;
}

bool HasAccount(TPlatform& p, const std::string& name) {
    TIBDatabaseInfo info(p.GetDatabase());
    for (const std::string& account : info.GetUserNames())
        if (SameTextUser(account, name)) return true;
    return false;
}

// The condition on SECURITY_USERS that picks a user (4.x keeps groups there too).
std::string UserRowCondition(TPlatform& p) {
    return p.Is4x() ? "USER_NAME = :U and FLAG_GROUP = 0" : "USER_NAME = :U";
}

void WriteUserNames(std::ostream& out, const std::vector<std::string>& names) {
    TDataSetWriter w(out);
    w.BeginDocument();
    for (const std::string& name : names) {
        w.BeginRow();
        w.WriteStringField("USER_NAME", name);
        w.EndRow();
    }
    w.EndDocument();
}

// The one row of a user document; false with the list error.
bool LoadUserRow(std::string_view input, XmlDocument& document, XmlNode& row, std::string& errorText) {
    if (!LoadDataSetRows(input, document)) {
        errorText = kInvalidRecordList;
        return false;
    }
    row = document.root().child("R");
    if (row) return true;
    errorText = kInvalidRecordList;
    return false;
}

}  // namespace

bool TPlatform::GetAvailableUsers(std::ostream& out, const std::string& /*params*/, std::string& errorText) {
    const std::string sql = std::string("select USER_NAME from SECURITY_USERS") +
                            (Is4x() ? " where FLAG_GROUP = 0" : "") + " order by USER_NAME";
    return SelectToStream(*this, sql, out, false, errorText);
}

bool TPlatform::AddUser(std::string_view input, std::ostream& out, std::string& errorText, std::string& userName) {
    errorText.clear();
    userName.clear();
    if (!RequireAdmin(*this, errorText)) return false;
    XmlDocument document;
    XmlNode row;
    if (!LoadUserRow(input, document, row, errorText)) return false;
    bool accountMade = false;
    std::string name;
    const bool ok = RunInOwnTransaction(*this, errorText, false, [&] {
        name = RowUserName(row);
        const std::string password = RowPassword(row);
        ExecBound(*this,
                  Is4x() ? "insert into SECURITY_USERS (USER_NAME, FLAG_GROUP) values (:U, 0)"
                         : "insert into SECURITY_USERS (USER_NAME) values (:U)",
                  {{"U", name}});
        CheckAccountCall(*this, GetDatabase()->AddUser(name, password, "", "", ""));
        accountMade = true;
        return true;
    });
    if (!ok) {
        if (accountMade) GetDatabase()->DeleteUser(name, "", "", "", "");
        return false;
    }
    userName = name;
    WriteUserNames(out, {name});
    return true;
}

bool TPlatform::UpdateUser(std::string_view input, std::ostream& out, std::string& errorText,
                           std::string& userName) {
    errorText.clear();
    userName.clear();
    if (!RequireAdmin(*this, errorText)) return false;
    XmlDocument document;
    XmlNode row;
    if (!LoadUserRow(input, document, row, errorText)) return false;
    std::string name;
    const bool ok = RunInOwnTransaction(*this, errorText, true, [&] {
        name = RowUserName(row);
        const std::string password = RowPassword(row);
        bool found = false;
        ForEachRow(
            *this, "select USER_NAME from SECURITY_USERS where " + UserRowCondition(*this),
            [&](TIBSQL&) { found = true; }, [&](TIBSQL& q) { BindTexts(q, {{"U", name}}); });
        if (!found) throw EKxError(kNoMatchingRecord);
        // A user whose account went missing gets one again.
        CheckAccountCall(*this, HasAccount(*this, name)
                                    ? GetDatabase()->ModifyUser(name, password, "", "", "")
                                    : GetDatabase()->AddUser(name, password, "", "", ""));
        return true;
    });
    if (!ok) return false;
    userName = name;
    WriteUserNames(out, {name});
    return true;
}

bool TPlatform::DeleteUsers(std::string_view input, std::ostream& out, int& count, std::string& errorText) {
    errorText.clear();
    count = 0;
    if (!RequireAdmin(*this, errorText)) return false;
    XmlDocument document;
    if (!LoadDataSetRows(input, document)) {
        errorText = kInvalidRecordList;
        return false;
    }
    std::vector<std::string> removed, accounts;
    const bool ok = RunInOwnTransaction(*this, errorText, false, [&] {
        for (const XmlNode& row : document.root().children("R")) {
            const std::string name = RowUserName(row);
            // Entries that come with the database stay, and so do their accounts.
            int64_t system = 0;
            ForEachRow(
                *this, "select coalesce(SYSTEM_FLAG, 0) from SECURITY_USERS where " + UserRowCondition(*this),
                [&](TIBSQL& q) { system = std::max<int64_t>(system, q.Fields(0).GetAsInt64()); },
                [&](TIBSQL& q) { BindTexts(q, {{"U", name}}); });
            if (system != 0) continue;
            const bool hadRow =
                ExecBound(*this, "delete from SECURITY_USERS where " + UserRowCondition(*this), {{"U", name}}) > 0;
            if (!Is4x()) ExecBound(*this, "delete from SECURITY_MEMBERS where USER_NAME = :U", {{"U", name}});
            // A user whose row went missing still loses his account.
            const bool hasAccount = HasAccount(*this, name);
            if (hasAccount) accounts.push_back(name);
            if (hadRow || hasAccount) removed.push_back(name);
        }
        // The account calls last, so that a refused row change drops none.
        for (const std::string& name : accounts)
            CheckAccountCall(*this, GetDatabase()->DeleteUser(name, "", "", "", ""));
        return true;
    });
    if (!ok) return false;
    count = static_cast<int>(removed.size());
    WriteUserNames(out, removed);
    return true;
}

}  // namespace kx
