#include "server/runtime/services/www_notify.h"

#include "common/text/text_case.h"
#include "common/xml/xml_cdata.h"
#include "common/xml/xml_document.h"
#include "server/db/db_errors.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "common/files/www_versions.h"

namespace kx {
namespace {

constexpr const char* kErrorHeading = "Došlo k chybě při WWW přístupu: \r\n";

TVersionsInfo LoadVersions(const std::string& document) {
    TVersionsInfo info;
    if (!document.empty()) info.LoadFromXML(XmlDocument::LoadMemory(document, "version document").root());
    return info;
}

// Whether the old document lacks the product's latest version.
bool IsNews(const TVersionsInfo& old, const TProductInfo& product, const TProductVersion& latest) {
    const TProductInfo* before = old.FindProduct(product.pid);
    const TProductVersion* previous = before ? before->GetLatestVersion() : nullptr;
    return !previous || CompareProductVersion(latest, previous->id, true) != 0;
}

// Users only, never groups: by name, as members of the group of that name,
// or all of them for an empty name.
std::vector<std::string> Recipients(TPlatform& p, const std::string& name) {
    std::vector<std::string> recipients;
    const auto add = [&](TIBSQL& q) { recipients.push_back(q.Fields(0).GetAsTrimString()); };
    if (name.empty()) {
        ForEachRow(p, "select USER_NAME from SECURITY_USERS where FLAG_GROUP = 0 order by USER_NAME", add);
        return recipients;
    }
    ForEachRow(
        p,
        "select USER_NAME from SECURITY_USERS where FLAG_GROUP = 0 and (USER_NAME = :UNAME or GROUP_NAME = :NAME) "
        "order by USER_NAME",
        add, [&](TIBSQL& q) {
            q.ParamByName("UNAME").SetAsString(UpperCaseUser(name));
            q.ParamByName("NAME").SetAsString(name);
        });
    return recipients;
}

void Send(TPlatform& p, const std::string& name, const std::string& body) {
    const std::vector<std::string> recipients = Recipients(p, name);
    TPlatformSQL insert(p,
                        "insert into MESSAGES (SUBJECT, USER_NAME_FROM, USER_NAME_TO, PRIORITY, SENT, BODY, "
                        "READ_OVER) values (:SUBJECT, " + p.ActingUserSql() +
                            ", :RECIPIENT, 3, current_timestamp, :BODY, 2)");
    for (const std::string& recipient : recipients) {
        insert.ParamByName("SUBJECT").SetAsString(kUpdateNoticeSubject);
        insert.ParamByName("RECIPIENT").SetAsString(recipient);
        insert.ParamByName("BODY").SetAsString(body);
        insert.ExecQuery();
        insert.Close();
    }
}

}  // namespace

std::optional<std::string> UpdateNoticeBody(const std::string& oldDocument, const std::string& newDocument,
                                            std::string& error) {
    if (!error.empty()) {
        std::string body = kErrorHeading + error;
        error.clear();
        return body;
    }
    if (newDocument.find("<WWW_ERROR") != std::string::npos) {
        const XmlDocument doc = XmlDocument::LoadMemory(newDocument, "version document");
        std::string text;
        GetCDataText(doc.root().child("WWW_ERROR"), text);
        return kErrorHeading + text;
    }
    const TVersionsInfo old = LoadVersions(oldDocument), fresh = LoadVersions(newDocument);
    if (fresh.products.empty()) return std::nullopt;
    std::string body = "Dostupné verze: \r\n";
    for (const TProductInfo& product : fresh.products) {
        const TProductVersion* latest = product.GetLatestVersion();
        if (latest && IsNews(old, product, *latest)) body += "   " + product.id + " " + latest->id + ",\r\n";
    }
    return body;
}

bool NotifyUsers(TPlatform& platform, const std::string& oldDocument, const std::string& newDocument,
                 std::string& error, const std::string& name) {
    TOwnTransaction transaction(platform);
    bool ok = false;
    try {
        if (const auto body = UpdateNoticeBody(oldDocument, newDocument, error)) Send(platform, name, *body);
        ok = true;
    } catch (const std::exception& e) {
        error = OneLineError(e.what());
    }
    return transaction.FinishRead(ok, error);
}

}  // namespace kx
