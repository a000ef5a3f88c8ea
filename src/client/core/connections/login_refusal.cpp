/*
 * Turns a server's login refusal into an explanation by looking for known fragments in its text.
 * LoginRefusalText walks a constant table that ties each fragment to a language id and a Czech
 * text, and hands both to LangConst. An unknown reason gives an empty result, which tells the
 * caller that there is no explanation to show.
 */
#include "client/core/connections/login_refusal.h"

#include <string_view>

#include "common/language/language_manager.h"

namespace kx {
namespace {

struct TKnownRefusal {
    std::string_view Pattern;  // a part of the server's text
    const char* LangId;
    const char* Text;
};

constexpr TKnownRefusal kKnownRefusals[] = {
    {"Your user name and password are not defined", "STR_LOGIN_BADPASSWORD",
     "Server přihlášení odmítl: uživatelské jméno nebo heslo není správné. Zkontrolujte je (záleží na velkých a "
     "malých písmenech) a zadejte je znovu; nepodaří-li se to, požádejte správce databáze o nastavení přístupu."},
    {"Invalid alias or don't defined databaze platform", "STR_LOGIN_UNKNOWNDB",
     "Server přihlášení odmítl: databázi tohoto názvu nezná. Zkontrolujte název databáze ve spojení nebo požádejte "
     "správce serveru, aby ji zařadil do seznamu databází serveru."},
    {"names no user for this database", "STR_LOGIN_NOSERVERUSER",
     "Server přihlášení odmítl: v seznamu databází serveru nemá tato databáze zadaného uživatele. Požádejte správce "
     "serveru, aby ho doplnil."},
    {"cannot read its database list", "STR_LOGIN_UNREADABLELIST",
     "Server přihlášení odmítl: nemůže přečíst svůj seznam databází. Požádejte správce serveru, aby seznam opravil "
     "nebo mu jeho čtení umožnil; důvod je zapsán v logu serveru."},
};

}  // namespace

std::string LoginRefusalText(const std::string& reason) {
    // The match is case-sensitive and may lie anywhere in the reason, so text around the fragment
    // does no harm. The first matching entry wins; a new pattern that overlaps another must stand
    // before the more general one.
    for (const TKnownRefusal& known : kKnownRefusals)
        if (reason.find(known.Pattern) != std::string::npos) return LangConst(known.LangId, known.Text);
    return {};
}

}  // namespace kx
