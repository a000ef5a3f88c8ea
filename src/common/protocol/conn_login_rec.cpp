/*
 * Resets a connection record to its member defaults and maps a platform name to its code; whole
 * names are compared, so an unlisted one such as "Firebird 3" gives Unknown.
 */
#include "common/protocol/conn_login_rec.h"

#include "common/text/text_case.h"

namespace kx {

void ClearConnectionRec(TConnLoginRec& rec) { rec = TConnLoginRec{}; }

TDbPlatform PlatformFromName(std::string_view name) {
    if (SameTextAscii(name, "InterBase 6")) return TDbPlatform::InterBase6;
    if (SameTextAscii(name, "Firebird") || SameTextAscii(name, "Firebird 2")) return TDbPlatform::Firebird;
    if (SameTextAscii(name, "MS SQL")) return TDbPlatform::MsSql;
    if (SameTextAscii(name, "mySQL")) return TDbPlatform::MySql;
    return TDbPlatform::Unknown;
}

}  // namespace kx
