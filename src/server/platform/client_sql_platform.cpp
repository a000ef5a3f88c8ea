// The connections on which SQL text that a client sent or a user stored runs.
#include "server/platform/platform.h"

#include <optional>

#include "common/protocol/embedded_firebird.h"
#include "common/text/param_list.h"
#include "common/text/text_case.h"
#include "server/db/ib_sql.h"
#include "server/platform/sql/object_sql.h"
#include "server/db/db_errors.h"
#include "server/platform/sql/user_sql_guard.h"
#include "server/platform/templates/stored_templates3.h"
#include "server/platform/templates/templates_engine4.h"

namespace kx {

namespace {

// The embedded engine takes any password; a database server checks it.
constexpr const char* kEmbeddedPassword = "embedded";

}  // namespace

std::unique_ptr<TPlatform> TPlatform::OpenRoleLess(const std::string& userName, const std::string& password,
                                                   const std::string& role, std::string& errorText) {
    auto sql = std::make_unique<TPlatform>(Client);
    sql->WithoutServerRole = true;
    sql->GuardsUserSql_ = true;
    sql->ClientSqlRole = role;
    sql->CheckServerKind = CheckServerKind;
    sql->ClientUFD = ClientUFD;
    std::string version, type, error;
    const TLoginArgs& a = LoginArgs_;
    if (!sql->Login(a.alias, a.database, userName, password, {}, a.charSet, error, version, type, false,
                    a.serverVersion)) {
        errorText = error.empty() ? std::string("Login failed") : error;
        return nullptr;
    }
    return sql;
}

TPlatform* TPlatform::JoinExplicitTransaction(TPlatform& p) {
    // Inside the client's explicit transaction its SQL keeps one transaction
    // of its own until this platform's commit or rollback ends both.
    if (!TransactionID.empty() && InTransaction() && !p.InTransaction()) p.StartTransaction();
    return &p;
}

TPlatform* TPlatform::ClientSqlPlatform(std::string& errorText) {
    if (!Is4x() || WithoutServerRole || IsUserAdmin()) return this;
    // A connection lost in an outage or to a replaced file is opened again.
    if (!ClientSql_ || !ClientSql_->GetDatabase()->GetConnected()) {
        ClientSql_.reset();
        // A designer's SQL keeps his rights on the definition tables.
        const std::string role = AsciiUpperCase(LoginRole_) == "DESIGN" ? "DESIGN_SQL" : "";
        ClientSql_ = OpenRoleLess(LoginArgs_.userName, LoginArgs_.password, role, errorText);
        if (!ClientSql_) return nullptr;
    }
    return JoinExplicitTransaction(*ClientSql_);
}

void TPlatform::GuardUserSql(const std::string& sql) const {
    if (!GuardsUserSql_) return;
    const std::string refusal = UserSqlRefusal(sql);
    if (!refusal.empty()) throw EDBError(refusal);
}

TPlatform* TPlatform::WriterSqlPlatform(const std::string& userName, std::string& errorText) {
    // One writer's connection at a time; a lost one is opened again.
    if (WriterSql_ && (!WriterSql_->GetDatabase()->GetConnected() ||
                       !SameTextAscii(WriterSql_->LoginArgs_.userName, userName)))
        WriterSql_.reset();
    if (!WriterSql_) {
        if (!IsEmbeddedDatabase(LoginArgs_.database)) {
            errorText = "Šablonu naposledy uložil uživatel " + userName +
                        " a její SQL se spouští s jeho právy; na databázovém serveru je server převzít nemůže. "
                        "Šablonu musí znovu uložit správce.";
            return nullptr;
        }
        WriterSql_ = OpenRoleLess(userName, kEmbeddedPassword, {}, errorText);
        if (!WriterSql_) return nullptr;
    }
    return JoinExplicitTransaction(*WriterSql_);
}

TPlatform* TPlatform::TemplateSqlPlatform(const std::string& params, const std::string& extension,
                                          std::string& errorText) {
    if (!Is4x() || WithoutServerRole) return this;
    const StringList list = ParseParamsText(params);
    const std::string named = TrimmedParam(list, "extension");
    TTemplateWriter writer;
    if (!RunInOwnTransaction(*this, errorText, true, [&] {
            writer = TemplatesEngine().TemplateWriter(SolutionParam(list, "SOL_ID", 0), TrimmedParam(list, "location"),
                                                      named.empty() ? extension : named);
            return true;
        }))
        return nullptr;
    if (writer.ByAdministrator) return this;
    if (SameTextAscii(writer.UserName, LoginArgs_.userName)) return ClientSqlPlatform(errorText);
    return WriterSqlPlatform(writer.UserName, errorText);
}

}  // namespace kx
