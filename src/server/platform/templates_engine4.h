#pragma once
// TTemplatesEngine4: the template store of 4.x databases, where templates
// belong to a solution (or the common solution 0), carry their header in
// columns of their own and are shown to a user unless his
// SECURITY_TEMPLATES row denies access. Only the header listing is here so
// far.
#include <ostream>
#include <string>

namespace kx {

class TIBDatabase;
class TIBTransaction;

class TTemplatesEngine4 {
public:
    void SetContext(TIBDatabase* database, TIBTransaction* transaction);
    // Parameters: SOL_ID (that solution and the common one; every solution
    // when missing), location, extensions, attrs (integers), for, special,
    // name, langid. Inside the caller's transaction; raises on failure.
    void GetTemplateHeaders(const std::string& params, std::ostream& out);

private:
    TIBDatabase* database_ = nullptr;
    TIBTransaction* transaction_ = nullptr;
};

}  // namespace kx
