// The connection on which SQL text sent by a client runs.
#include "server/platform/platform.h"

#include "common/text/param_list.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/templates/stored_templates3.h"
#include "server/platform/templates/templates_engine4.h"

namespace kx {

TPlatform* TPlatform::ClientSqlPlatform(std::string& errorText) {
    if (!Is4x() || WithoutServerRole || IsUserAdmin()) return this;
    // A connection lost in an outage or to a replaced file is opened again.
    if (!ClientSql_ || !ClientSql_->GetDatabase()->GetConnected()) {
        ClientSql_.reset();
        auto sql = std::make_unique<TPlatform>(Client);
        sql->WithoutServerRole = true;
        sql->CheckServerKind = CheckServerKind;
        sql->ClientUFD = ClientUFD;
        std::string version, type, error;
        const TLoginArgs& a = LoginArgs_;
        if (!sql->Login(a.alias, a.database, a.userName, a.password, {}, a.charSet, error, version, type, false,
                        a.serverVersion)) {
            errorText = error.empty() ? std::string("Login failed") : error;
            return nullptr;
        }
        ClientSql_ = std::move(sql);
    }
    // Inside the client's explicit transaction its SQL keeps one transaction
    // of its own until this platform's commit or rollback ends both.
    if (!TransactionID.empty() && InTransaction() && !ClientSql_->InTransaction()) ClientSql_->StartTransaction();
    return ClientSql_.get();
}

TPlatform* TPlatform::TemplateSqlPlatform(const std::string& params, const std::string& extension,
                                          std::string& errorText) {
    if (!Is4x() || WithoutServerRole || IsUserAdmin()) return this;
    const StringList list = ParseParamsText(params);
    const std::string named = TrimmedParam(list, "extension");
    bool byAdministrator = true;
    if (!RunInOwnTransaction(*this, errorText, true, [&] {
            byAdministrator = TemplatesEngine().WrittenByAdministrator(
                SolutionParam(list, "SOL_ID", 0), TrimmedParam(list, "location"), named.empty() ? extension : named);
            return true;
        }))
        return nullptr;
    return byAdministrator ? this : ClientSqlPlatform(errorText);
}

}  // namespace kx
