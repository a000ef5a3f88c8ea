#pragma once
// TTemplatesEngine4: the template store of 4.x databases, where templates
// belong to a solution (or the common solution 0), carry their header in
// columns of their own and are shown to a user unless his
// SECURITY_TEMPLATES row or his group's denies access (R_ACCESS other than
// 1). The platform owns one engine and sets its context at login. Every
// operation runs in the caller's transaction and raises on SQL failures; the
// platform turns them into its error texts.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace kx {

class TIBDatabase;
class TIBTransaction;

// Who wrote a stored template last.
struct TTemplateWriter {
    bool ByAdministrator = true;  // also the setup, and when there is no such template
    std::string UserName;         // empty for the setup
};

class TTemplatesEngine4 {
public:
    void SetContext(uint8_t serverKind, const std::string& dbVersion, TIBDatabase* database,
                    TIBTransaction* transaction);
    // The SQL naming the user the connection acts for (TPlatform::ActingUserSql).
    void SetActingUserSql(std::string sql) { actingUser_ = std::move(sql); }
    // Whether the logged user is an administrator (system templates are his).
    void SetAdminCheck(std::function<bool()> isAdmin) { isAdmin_ = std::move(isAdmin); }

    bool TemplateExists(int64_t solID, const std::string& name, const std::string& extension);
    // Who last wrote the template GetTemplate reads: an administrator
    // (SYSDBA, the owner, a holder of DBADMIN or RDB$ADMIN), the setup (no
    // name) or someone else, whose own text its SQL is.
    TTemplateWriter TemplateWriter(int64_t solID, const std::string& location, const std::string& extension);
    // From the solution, else the common one; "Template not found." else.
    bool GetTemplate(int64_t solID, const std::string& location, std::string& errorText, std::string& lastUpdate,
                     std::ostream& out, const std::string& extension);
    // Parameters: SOL_ID (that solution and the common one; every solution
    // when missing), location, extensions, attrs (integers), for, special,
    // name, langid.
    void GetTemplateHeaders(const std::string& params, std::ostream& out);
    // A document that is no template: false, empty text. asNew: the location
    // must be free in the solution.
    bool SaveTemplate(bool asNew, int64_t solID, std::string& errorText, const std::string& source,
                      const std::string& attr, const std::string& location);
    // true also when there is no such template.
    bool DeleteTemplate(int64_t solID, const std::string& location, std::string& errorText,
                        const std::string& extension);
    // Copies into newSolID under a free name derived from newLocation.
    bool DuplicateTemplate(int64_t solID, int64_t newSolID, const std::string& location,
                           const std::string& extension, std::string& newLocation, std::string& errorText);

    // Previews (templates_engine4_previews.cpp).
    void GetObjectPreviewLocation(int64_t solID, const std::string& langID, std::string& location,
                                  int64_t objectID);
    bool GetObjectPreviewHeaders(int64_t solID, const std::string& langID, std::string& errorText,
                                 std::ostream& out, int64_t objectID);

private:
    struct TStoredRow;
    // The row of the solution (not the common one), with the user's access.
    bool FindOwnRow(int64_t solID, const std::string& location, const std::string& extension, TStoredRow& row);
    // Access denied unless the user may write that row: his template rights
    // allow it, a system template is an administrator's, and stored SQL
    // (queries, setup scripts) only the one who wrote it last rewrites,
    // else an administrator.
    void RequireWritable(const TStoredRow& row);
    bool IsAdmin() const { return isAdmin_ && isAdmin_(); }

    uint8_t serverKind_ = 0;
    std::string dbVersion_;
    std::string actingUser_ = "CURRENT_USER";
    TIBDatabase* database_ = nullptr;
    TIBTransaction* transaction_ = nullptr;
    std::function<bool()> isAdmin_;
};

}  // namespace kx
