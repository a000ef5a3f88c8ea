#pragma once
// The login the server's own statements attach with: SYSDBA, the one
// account the schema grants the server's role KXSERVER to. A clerk who
// attaches to the database server with his own login takes no role that
// reads or writes the kept tables; the server names the user it acts for in
// its session context, which the schema's rights rules honour only under
// that role.
#include <string>

namespace kx {

struct TServerAccount {
    std::string user, password;
    bool empty() const { return user.empty(); }
};

// The server's login for the database: the user's own when he is SYSDBA
// (his password was given), the embedded engine's without a password, else
// the SYSDBA login of an entry of the server's database list for the same
// database; empty when the list holds none.
TServerAccount ServerAccountFor(const std::string& database, const std::string& userName,
                                const std::string& password);

}  // namespace kx
