// TPlatform::Login: opening the database and checking that it is ours.
#include "server/platform/platform.h"
#include "server/platform/templates/templates_engine4.h"

#include <cctype>

#include "common/text/text_case.h"
#include "server/db/db_errors.h"
#include "server/platform/server_account.h"

namespace kx {

namespace {

// The role that holds the rights on the tables the server's commands keep;
// only the server's own login holds it (server_account.h).
const char kServerRole[] = "KXSERVER";

// The bracket is left open on purpose: LoginCheckVersion appends the version it found and the
// closing bracket.
const char kVersionConflict[] = "Database version conflict [expected: 3.0.1.9, 4.0.0.x , found: ";

bool IsAcceptedVersion(const std::string& v) {
    return v == "3.0.1.8" || v == "3.0.1.9" || v.rfind("4.0.0.", 0) == 0;
}

std::string Trim(const std::string& s) {
    size_t start = s.find_first_not_of(" \t\r\n");
    size_t end = s.find_last_not_of(" \t\r\n");
    return start == std::string::npos ? std::string() : s.substr(start, end - start + 1);
}

// The step label, CR LF and the provider's message (when there is one).
std::string StepFailure(const std::string& step, TIBDatabase& database) {
    std::string provider = database.GetLastError();
    return provider.empty() ? step : step + "\r\n" + provider;
}

}  // namespace

std::string PlatformDatabaseName(const std::string& database) {
    // "C:\data\x.fdb" names a local file of a Windows server: reach it through
    // the server on this machine. Other names (paths, host:path) stay.
    bool drivePath = database.size() > 2 && std::isalpha(static_cast<unsigned char>(database[0])) &&
                     database[1] == ':' && (database[2] == '\\' || database[2] == '/');
    // The search starts behind the drive's own colon. A further colon, as in "C:/a:b", leaves the
    // name as it is.
    if (drivePath && database.find(':', 2) == std::string::npos) return "localhost:" + database;
    return database;
}

// Checks the arguments, resets what the previous login left, opens the database and hands over to
// one of the two version checks. errorText holds the label of the current step while this runs, so
// success must be read from the returned value, not from an empty text.
bool TPlatform::Login(const std::string& alias, const std::string& database,
                      const std::string& userName, const std::string& password,
                      const std::string& role, const std::string& charSet, std::string& errorText,
                      std::string& dbVersion, std::string& dbType, bool commonDatabase,
                      const std::string& serverVersion) {
    // Reset before the first check, so a failed login does not keep the level of an earlier one.
    AdminLevel = -1;
    Alias = alias;
    errorText.clear();
    dbType.clear();
    DBType.clear();
    if (alias.empty() && database.empty()) {
        errorText = "Login - Empty database";
        return false;
    }
    if (userName.empty()) {
        errorText = "Login - Empty username";
        return false;
    }
    if (password.empty()) {
        errorText = "Login - Empty password";
        return false;
    }
    ServerVersion = serverVersion;
    try {
        errorText = "login.initFB";
        // What works on the connection is closed before the connection itself.
        Query->Close();
        CloseHistory();
        HistoryMissing = false;
        Database->Close();
        // Without this an earlier login's settings would carry over, since the role and the
        // character set are only written when they are not empty.
        Database->Params.clear();
        Database->SetDatabaseName(PlatformDatabaseName(database));
        Database->SetParamValue("user_name", userName);
        if (!charSet.empty()) Database->SetParamValue("lc_ctype", charSet);
        Database->SetParamValue("password", password);
        // Must be stored before OpenWithRole, which reads the account lookup's arguments and the
        // KX_USER value from it.
        LoginArgs_ = {alias, database, userName, password, charSet, serverVersion};
        CloseSideSql();

        errorText = "login.OpenFB";
        OpenWithRole(role);
        errorText = "login.ConnectedFB";
        if (!Database->GetConnected()) {
            errorText = StepFailure(errorText, *Database);
            return false;
        }
        errorText = "login.CheckInternalVersion";
        if (CheckServerKind && !ReadServerKind()) {
            Database->Close();
            errorText = "This database does not belong to current server platform.";
            return false;
        }
        // A common database skips the version test: any version is accepted, and dbType stays
        // empty.
        if (commonDatabase) return LoginCommonDatabase(errorText, dbVersion);
        return LoginCheckVersion(errorText, dbVersion, dbType);
    } catch (const std::exception& e) {
        errorText = OneLineError(ExceptionClassName(e) + "> " + e.what());
        return false;
    }
}

void TPlatform::OpenWithRole(const std::string& role) {
    ActsForUser_ = false;
    ActingRole_.clear();
    // On this path one login is enough: the client's role is used as given, and no server account
    // is looked for.
    if (WithoutServerRole) {
        if (!ClientSqlRole.empty()) Database->SetParamValue("sql_role_name", ClientSqlRole);
        Database->Open();
        LoginRole_ = ClientSqlRole;
        return;
    }
    // The user's own login first: it checks his password and tells the role
    // he holds (Firebird drops one he does not hold without a word).
    if (!role.empty()) Database->SetParamValue("sql_role_name", role);
    Database->Open();
    // No error is set here; Login tests the connection next and reports the provider's message.
    if (!Database->GetConnected()) return;
    const TAttachmentFacts own = ReadAttachmentFacts();
    const TServerAccount account =
        own.knowsActingUser ? ServerAccountFor(LoginArgs_.database, LoginArgs_.userName, LoginArgs_.password)
                            : TServerAccount{};
    // The account is empty when the database has no KX_USER function as well as when no login is
    // known for it. Both cases stay on the user's own attachment.
    if (account.empty()) return OpenAsUserWithServerRole(own.role);
    // User, password and role take effect only when the database is opened, so changing them needs
    // a new attachment.
    Database->Close();
    Database->SetParamValue("user_name", account.user);
    Database->SetParamValue("password", account.password);
    Database->SetParamValue("sql_role_name", kServerRole);
    Database->Open();
    // A role that is not granted is dropped silently on opening, so the role in force is read
    // back. Without this test the missing rights would show only in later commands.
    if (ReadAttachmentFacts().role != kServerRole) {
        Database->Close();
        throw EDatabaseError(std::string("The role ") + kServerRole + " is not granted to " + account.user +
                             "; upgrade the database with the setup program.");
    }
    ActsForUser_ = true;
    // NONE is Firebird's word for no role. A user holding SALES gets "SALES" in both fields; one
    // without a role gets an empty ActingRole_ and KXSERVER as LoginRole_.
    ActingRole_ = own.role == "NONE" ? std::string() : own.role;
    LoginRole_ = ActingRole_.empty() ? std::string(kServerRole) : ActingRole_;
    // Session variables belong to the attachment and vanish with it, so they are set after the
    // last Open. An empty role is stored as null.
    SetSessionContext("KX_USER", AsciiUpperCase(LoginArgs_.userName));
    SetSessionContext("KX_ROLE", ActingRole_);
}

void TPlatform::OpenAsUserWithServerRole(const std::string& heldRole) {
    // A database from before the server had a login of its own, or one on a
    // database server for which the list holds no SYSDBA login: the user's
    // attachment takes the server's role (or keeps the one he holds).
    LoginRole_ = heldRole;
    // A role the user holds is kept, and the open attachment with it. An empty role, left when the
    // facts could not be read, is treated like NONE and leads to a second open, still with the
    // user's own name and password.
    if (heldRole != "NONE" && !heldRole.empty()) return;
    LoginRole_ = kServerRole;
    Database->Close();
    Database->SetParamValue("sql_role_name", kServerRole);
    Database->Open();
}

// Never reports a failure: if the transaction or a query fails, the facts read so far are
// returned, and the callers treat an empty role as unknown.
TPlatform::TAttachmentFacts TPlatform::ReadAttachmentFacts() {
    TAttachmentFacts facts;
    std::string ignored;
    if (!BeginOwnTransaction(ignored)) return facts;
    try {
        // The role is read first, so it survives if the second query fails.
        facts.role = Trim(SelectFirstValue("select current_role from rdb$database"));
        facts.knowsActingUser =
            SelectFirstValue("select count(*) from rdb$functions where rdb$function_name = 'KX_USER'") != "0";
    } catch (const EDBError&) {
    }
    Commit(ignored);
    return facts;
}

// On the server's own login CURRENT_USER would name that account, not the person working, so SQL
// built from this text asks KX_USER() instead.
std::string TPlatform::ActingUserSql() const { return ActsForUser_ ? "KX_USER()" : "CURRENT_USER"; }

std::string TPlatform::LoginUserName() const { return AsciiUpperCase(LoginArgs_.userName); }

bool TPlatform::LoginCommonDatabase(std::string& errorText, std::string& dbVersion) {
    errorText = "login.CommnonDB";
    DBType.clear();
    DBVersion.clear();
    bool result = false;
    try {
        result = BeginOwnTransaction(errorText);
        if (result) {
            std::string version;
            try {
                // The version is only informative here, so a missing table is no error. A failed
                // statement does not end a Firebird transaction, and the second table can be tried
                // in the same one.
                version = SelectFirstValue("select dbversion from dbversion");
            } catch (const EDBError&) {
            }
            if (version.empty()) {
                try {
                    version = SelectFirstValue("select * from verzedatabaze");
                } catch (const EDBError&) {
                }
            }
            // When neither table gives a value, the version is "?" and the login still succeeds.
            DBVersion = version.empty() ? "?" : version;
            dbVersion = DBVersion;
            std::string commitError;
            Commit(commitError);
        }
        errorText = "CommonDatabase.OK";
    } catch (const std::exception& e) {
        result = false;
        errorText = OneLineError("CommonDatabase.dbversion " + ExceptionClassName(e) + "> " +
                                 e.what());
    }
    ParseDBVersion(DBVersion, DBVersionMajor, DBVersionMinor, DBVersionRelease, DBVersionBuild);
    return result;
}

bool TPlatform::LoginCheckVersion(std::string& errorText, std::string& dbVersion,
                                  std::string& dbType) {
    errorText = "login.StartTR";
    if (!BeginOwnTransaction(errorText)) {
        errorText = StepFailure(errorText, *Database);
        return false;
    }
    bool accepted = false;
    std::string failure;
    try {
        Query->Close();
        Query->SetSQL("select * from dbversion");
        Query->Prepare();
        Query->ExecQuery();
        // An empty table leaves "?", which is not accepted, so the message then ends with "found:
        // ?]".
        std::string version = "?";
        if (!Query->Eof()) {
            version = Trim(Query->FieldByName("dbversion").GetAsString());
            // The column is optional; asking for its index first avoids an error on databases
            // without it, and DBType then stays empty.
            if (Query->GetFieldIndex("DBTYPE") >= 0)
                DBType = Trim(Query->FieldByName("DBTYPE").GetAsString());
        }
        Query->Close();
        if (!IsAcceptedVersion(version)) {
            failure = kVersionConflict + version + "]";
            DBType.clear();
        } else {
            // From here on the login succeeds even if a later step throws: the message is then
            // only added to errorText.
            accepted = true;
            DBVersion = version;
            ParseDBVersion(DBVersion, DBVersionMajor, DBVersionMinor, DBVersionRelease,
                           DBVersionBuild);
            dbVersion = DBVersion;
            dbType = DBType;
            GetHistoryTransaction();
            // The engine gets plain pointers to objects this class owns, and it needs DBVersion,
            // set above. The acting user's text depends on ActsForUser_, which OpenWithRole has
            // already settled.
            TemplatesEngine_->SetContext(ServerKind, DBVersion, Database.get(), Transaction.get());
            TemplatesEngine_->SetActingUserSql(ActingUserSql());
        }
    } catch (const std::exception& e) {
        failure = OneLineError(ExceptionClassName(e) + "> " + e.what());
    }
    std::string commitError;
    // The separator is a backslash and the letter n, not a line break, so the text stays on one
    // line.
    if (!Commit(commitError)) failure += (failure.empty() ? "" : "\\n") + OneLineError(commitError);
    if (!accepted) {
        // A database that is not ours is not kept open.
        Query->Close();
        Database->Close();
        errorText = failure;
        return false;
    }
    if (!failure.empty()) errorText += "\\n" + failure;
    return true;
}

}  // namespace kx
